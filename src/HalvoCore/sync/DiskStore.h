#pragma once

#include "model/Records.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace halvo::DiskStore {

// Writes the library as JSON, atomically. Validates it first; when the file exists it is read,
// decoded and validated (any failure fails the write and leaves the file alone), and an equal
// library is not written again. Otherwise the old bytes go to path + ".previous", then the new
// JSON to path, each through a temporary file (path + ".tmp-" + 8 hex digits) and a rename, while
// holding an exclusive flock on the folder. Returns whether it wrote.
// Throws HalvoError, DecodingError or SyncStoreError::database.
bool write(const Library &library, const QString &path);
// The same with the library's canonical bytes at hand (`bytes` is Codec::encode(library), as
// SyncDatabase::readEncoded gives), so that they are not encoded again.
bool write(const Library &library, const QString &path, std::string_view bytes);

// Removes what writes of the file at path stopped midway left beside it (its temporary files and
// the staged previous copy), unless a write of that folder is running. Nothing else is touched.
void removeStale(const QString &path);

// A missing file reads as the empty library; otherwise decoded and validated.
Library read(const QString &path);

// The bytes of a file, or nothing when it does not exist. Throws SyncStoreError::database when
// it exists but cannot be read.
std::optional<std::string> readBytes(const QString &path);

} // namespace halvo::DiskStore

#pragma once

#include "model/Records.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halvo::DiskStore {

// What changes whenever a file is written: an outside edit always moves the change time.
struct FileStamp {
    long long size = 0, inode = 0, device = 0, modified = 0, changed = 0; // times in ns
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
// The stamp of the file at path (a symbolic link's target), or nothing when there is none.
std::optional<FileStamp> stampOf(const QString &path);

// The steps of a write of a library file, in order: `locking` before the folder's lock is asked
// for, `waiting` when another holds it (and the write waits for it), `unlocked` once it is given
// back. The local store's compatibility write adds `checked` (the copy was checked and the bytes
// to come recorded) and `recorded` (the copy written was recorded).
enum class Step { locking, waiting, locked, checked, previousKept, placed, recorded, unlocked };
// Test seam: runs on the calling thread at every step that thread reaches (of writes, and of the
// checks that wait for a folder's lock), until replaced; none is set unless a test sets one.
void setStepHook(std::function<void(Step)> hook);
void reached(Step step);

// An exclusive lock (flock) on a folder. Every write of a library file in it holds it, so that an
// open never removes the temporary files of a write still running (in this process or another),
// and the local store holds it from checking its compatibility copy to recording what it wrote.
// Not held when the folder cannot be opened, or, without `wait`, while another holds it.
class FolderLock {
public:
    explicit FolderLock(const QString &folder, bool wait = true);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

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

// What a caller knows of the file: it held the valid library bytes of SHA-256 `hash` when it
// had the stamp `stamp` (checked so that any later write changes the stamp); `bytesHash` is the
// SHA-256 of the bytes to write.
struct Held {
    FileStamp stamp;
    std::string hash;
    std::string bytesHash;
};
struct Written {
    bool wrote = false;
    // The stamp of the file written, when it is known to hold exactly the bytes: any later write
    // changes it.
    std::optional<FileStamp> stamp;
};
// write(library, path, bytes), where a file still showing `held`'s stamp is not read again:
// kept as the previous copy as it is, or, holding the same bytes, not written. With `locked`, the
// caller's held lock on the file's folder, no other is taken.
Written write(const Library &library, const QString &path, std::string_view bytes, const Held *held,
              const FolderLock *locked = nullptr);

// A missing file reads as the empty library; otherwise decoded and validated.
Library read(const QString &path);

// The bytes of a file, or nothing when it does not exist. Throws SyncStoreError::database when
// it exists but cannot be read.
std::optional<std::string> readBytes(const QString &path);

} // namespace halvo::DiskStore

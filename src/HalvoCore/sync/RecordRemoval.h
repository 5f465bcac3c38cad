#pragma once

#include "sync/SyncTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace halvo {

// A planned deletion of one record with everything below it, checked again when applied.
struct RecordRemoval {
    SyncRecord record;
    std::string title; // display name in the chosen language
    std::map<std::string, std::int64_t> counts; // kind -> records, the record itself included
    std::string fingerprint; // SHA-256 of the subtree's records
    bool english = false;

    // None when no record has the id or it is the library root. Throws when the library
    // cannot be flattened.
    static std::optional<RecordRemoval> plan(const Library &library, const Uuid &id, bool english);

    // Plans again; SyncStoreError::concurrentEdit when the record is gone or its subtree
    // changed, or its project or parent cannot be found; HalvoError::invalidBackup for a kind
    // that cannot be removed or a result that does not validate.
    Library applying(const Library &library) const;
};

} // namespace halvo

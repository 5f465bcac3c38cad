#pragma once

// Internal to the sync layer: the fields of one stored operation text as read, for readers that
// keep them in their own form.

#include "sync/SyncTypes.h"

#include <optional>
#include <string_view>
#include <vector>

namespace halvo::syncop {

struct StoredFields {
    Uuid id, deviceID, recordID, projectID;
    std::optional<Uuid> parentID;
    std::string_view kind, path; // valid until the next read on this thread
    std::vector<Uuid> parents; // ascending, unique
    SyncValue value;
    // With `deferStrings`, a string value is left in `stringValue` (value stays null): reading
    // it into a SyncValue later cannot fail.
    bool valueIsString = false;
    std::string_view stringValue; // valid until the next read on this thread
};

// Reads `json` with the rules of SyncOperation::decodeStored, into `out`. Throws DecodingError
// with the same message for the same text.
void readStored(std::string_view json, StoredFields &out, bool deferStrings = false);

} // namespace halvo::syncop

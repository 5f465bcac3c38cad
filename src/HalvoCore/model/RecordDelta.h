#pragma once

#include "Records.h"

namespace halvo::RecordDelta {

// Reverts inside `current` only the changes that lead from `before` to `after`, keeping every
// change made since. Three-way over the JSON trees, array elements matched by "id". Throws
// DecodingError, or HalvoError::invalidBackup when the result is no valid library.
Library undo(const Library &before, const Library &after, const Library &current);

} // namespace halvo::RecordDelta

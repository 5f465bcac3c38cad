#pragma once

// Internal to the store: the check of a pulled operation's value against its field.

#include "sync/SyncTypes.h"

namespace halvo::syncdb {

// Whether a value can be the value of its field: set on an otherwise valid record of the
// operation's kind, the record still decodes and the library validates. Order paths and
// "@deleted" are left to the format check (true).
bool fitsItsField(const SyncOperation &op);

} // namespace halvo::syncdb

#pragma once

// Internal to the sync layer: the projection of one account's stored log, read from the store's
// rows straight into a compact operation form instead of SyncOperation objects.

#include "sync/SyncTypes.h"

#include <string>

namespace halvo {

namespace sqlite {
class Connection;
}

namespace storedlog {

// Equal to SyncGraph::project of the account's operations in log order. A stored text that
// SyncOperation::decodeStored refuses throws SyncStoreError::archiveMismatch, at the same row.
SyncProjection project(sqlite::Connection &db, const std::string &account);

} // namespace storedlog

} // namespace halvo

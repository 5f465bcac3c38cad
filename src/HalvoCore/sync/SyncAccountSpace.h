#pragma once

#include "model/Uuid.h"

#include <QString>

#include <optional>
#include <string>

namespace halvo::SyncAccountSpace {

// The data folder of an account: `base` itself when `baseOwner` is the account (any letter
// case), otherwise base/Accounts/<account in lower case>. Creates nothing.
QString location(const QString &base, const Uuid &account, const std::optional<std::string> &baseOwner);

// The account a data folder is bound to, as lower-case UUID text; none without a store file or
// without a binding. Opens the store read-only. Throws SyncStoreError::database when the file
// cannot be opened, SyncStoreError::archiveMismatch when the query fails or the value is no UUID.
std::optional<std::string> existingOwner(const QString &folder);

} // namespace halvo::SyncAccountSpace

#pragma once

#include "BilingualTexts.h"
#include "sync/SharedProjects.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace halvo {
class HalvoStore;
class HalvoCloudSync;
}

// What the sharing views share: their bilingual texts, the role names, the shown form of an
// account and the rule that enables their sync actions.
namespace halvo::pages::sharing {

using Text = BilingualText;
using pages::pick;
using pages::textMap;

// "owner" Owner, "editor" Editor, anything else Viewer (exact, case-sensitive).
QString roleName(const QString &role, bool english);
// A username account without the login domain sign-in appends; any other text whole.
QString shownIdentity(const std::string &identity);
// " updated this project" after the account's shown name.
QString updatedBy(const std::string &identity, bool english);

// The store's cloud client, or none.
HalvoCloudSync *clientOf(const HalvoStore *store);
// False while a run is going on, without a client, or (for a client that is not a verification
// client) while sync is switched off on this device.
bool syncAvailable(const HalvoStore *store);

} // namespace halvo::pages::sharing

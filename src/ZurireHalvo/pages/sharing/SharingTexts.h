#pragma once

#include "BilingualTexts.h"
#include "sync/SharedProjects.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What the sharing views share: their bilingual texts, the role names and the shown form of an
// account.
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

} // namespace halvo::pages::sharing

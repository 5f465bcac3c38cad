#pragma once

#include <QVariantMap>

namespace halvo::shell {

// The fixed texts of the window's QML (menus, sidebar, header buttons, alerts, the placeholder
// page), by the names the QML reads them by.
QVariantMap windowTexts(bool english);

} // namespace halvo::shell

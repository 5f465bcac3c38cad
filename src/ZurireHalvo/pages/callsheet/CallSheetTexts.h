#pragma once

#include <QVariantMap>

// The fixed texts of the call sheet pages, by the names their QML reads them by.
namespace halvo::pages::callsheet::CallSheetTexts {

// The editor window: its actions, the removal question, the time-zone chooser and every tab.
QVariantMap workspace(bool english);
// The project page's list of call sheets.
QVariantMap list(bool english);
// The people sync button and its report.
QVariantMap sync(bool english);

} // namespace halvo::pages::callsheet::CallSheetTexts

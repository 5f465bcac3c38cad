#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The fixed texts of the script workspace and of the overview's script PDF button, English or
// Chinese.
namespace halvo::pages::ScriptTexts {

enum class SaveState { failed, saved, saving };

QVariantMap workspace(bool english);
QVariantMap exportButton(bool english);
QString saveState(SaveState state, bool english);
// "Editable copy source: " and the kept file's name.
QString sourceLabel(const QString &name, bool english);
// The import preview's line of character counts.
QString counts(qsizetype existing, qsizetype imported, bool english);
// The import actions' titles, in mode order (keep the text, append, replace).
QStringList modeTitles(bool english);
// The heading-language choice: {value 0, "中文"}, {value 1, "English"}, in every interface.
QVariantList headingOptions();
// What viewing a kept file that failed its check reports.
QString originalUnavailable(bool english);

} // namespace halvo::pages::ScriptTexts

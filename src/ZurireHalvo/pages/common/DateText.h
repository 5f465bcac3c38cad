#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Short dates with a time in the interface language: English "Mar 4, 2:05 PM", Chinese
// "3月4日 14:05", shown in the zone given (the local zone when it is invalid). No year, no
// seconds. An invalid date gives the empty text.
namespace halvo::pages {

QString dateText(const QDateTime &instant, bool english, const QTimeZone &zone = QTimeZone());
// The day alone, for date-only choices: English "Mar 4, 2026", Chinese "2026年3月4日".
QString dayText(const QDateTime &instant, bool english, const QTimeZone &zone = QTimeZone());

} // namespace halvo::pages

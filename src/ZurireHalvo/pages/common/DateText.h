#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Short dates with a time in the interface language: English "Mar 4, 2:05 PM", Chinese
// "3月4日 14:05", shown in the zone given (the local zone when it is invalid). No year, no
// seconds. An invalid date gives the empty text.
namespace halvo::pages {

QString dateText(const QDateTime &instant, bool english, const QTimeZone &zone = QTimeZone());
// The day alone, for date-only choices: English "Mar 4, 2026", Chinese "2026年3月4日".
QString dayText(const QDateTime &instant, bool english, const QTimeZone &zone = QTimeZone());
// The locale's own numeric date with hour and minute, never seconds, in the zone given:
// "12/29/26 8:00 AM" for en_US, "2026/12/29 08:00" for zh_CN. A locale whose short date names
// the month (the C locale's "d MMM yyyy") writes the date "yyyy-MM-dd" instead.
QString numericDateTimeText(const QDateTime &instant, const QLocale &locale, const QTimeZone &zone = QTimeZone());

} // namespace halvo::pages

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// The instants a date-and-time field writes, in the zone it edits in (the local zone when
// the zone given is invalid). A day chosen without a time is noon of that day: some zones skip
// midnight on daylight-saving days, none skips noon.
namespace halvo::pages {

QTimeZone zoneOrLocal(const QTimeZone &zone);
QDateTime noonOf(QDate day, const QTimeZone &zone);
// The day at hour:minute (clamped to 0...23 and 0...59); a wall time the zone skips moves on
// as the zone's rules do.
QDateTime dayAt(QDate day, int hour, int minute, const QTimeZone &zone);

} // namespace halvo::pages

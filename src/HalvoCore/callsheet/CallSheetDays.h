#pragma once

// Day and time rules of a call sheet: wall-clock texts read on the sheet's day in its own zone
// (timeOnDay). Every function takes the sheet first; a "calendar" is the Gregorian calendar of a
// QTimeZone.

#include "CallSheetSites.h"
#include "model/Records.h"

#include <QDate>
#include <QTimeZone>

#include <optional>
#include <string>
#include <string_view>

namespace halvo {

// The sheet's zone: timeZoneID when the system knows it, else the system's zone.
QTimeZone calendar(const CallSheet &sheet);
// The sheet's day in its zone (invalid for a non-finite or out-of-range date).
QDate sheetDay(const CallSheet &sheet);

// "H:mm" / "HH:mm" (trimmed, "：" read as ":") on the sheet's day; the first occurrence of a
// repeated wall time; nothing for a wall time the day skips.
std::optional<Date> timeOnDay(const CallSheet &sheet, std::string_view text);
std::string dateKey(const CallSheet &sheet); // ASCII "yyyy-MM-dd"
std::optional<Date> calendarStart(const CallSheet &sheet);
std::optional<Date> planStart(const CallSheet &sheet, const CallSheetPlan &plan);
std::optional<Date> planEnd(const CallSheet &sheet, const CallSheetPlan &plan);
// Whether the entry takes place on the day of `calendar` that contains `day`.
bool planOccurs(const CallSheet &sheet, const CallSheetPlan &plan, Date day, const QTimeZone &calendar);

// The same rules for any day and zone (used by the calendar for shot spans too).
std::optional<Date> wallTime(const QDate &day, const QTimeZone &zone, int hour, int minute);
// [first instant of the day, first instant of the next day) in that zone.
std::optional<std::pair<Date, Date>> daySpan(const QDate &day, const QTimeZone &zone);

} // namespace halvo

namespace halvo {

// A shot's planned span [scheduledAt, scheduledAt + 60 × durationMinutes s], the product taken in
// 64 bits and saturated (a negative duration gives an end before the start); nothing without a
// start.
std::optional<std::pair<Date, Date>> shotSpan(const Shot &shot);
// Whether the span overlaps the sheet's day in its zone (start < day end, end > day start).
bool shotOverlapsSheetDay(const CallSheet &sheet, const Shot &shot);

} // namespace halvo

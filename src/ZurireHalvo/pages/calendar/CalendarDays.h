#pragma once

// Days, months and moves of the calendar page: the Gregorian calendar of the computer's zone,
// weeks starting on Monday whatever the locale.

#include "model/Date.h"

#include <QDate>
#include <QTimeZone>

#include <optional>
#include <utility>
#include <vector>

namespace halvo::cal {

// The page calendar's zone, taken afresh for each computation.
QTimeZone pageZone();

// The calendar day containing the instant (invalid for an instant no calendar reads).
QDate dayOf(Date instant, const QTimeZone &zone);
// The first instant of a day: its first midnight, or the first instant after a skipped one.
std::optional<Date> startOf(const QDate &day, const QTimeZone &zone);

// The 42 days of the grid of the month containing `month`: from the Monday on or before its 1st.
std::vector<QDate> monthDays(Date month, const QTimeZone &zone);

struct DayAndMonth {
    Date day;
    Date month;
};
// n months on from the shown month, keeping the chosen day's number as far as that month allows.
std::optional<DayAndMonth> movedMonth(Date day, Date month, int n, const QTimeZone &zone);
// n days on from `day` at the same wall-clock time (a skipped time moves forward).
std::optional<Date> movedDay(Date day, int n, const QTimeZone &zone);

// First instants of the grid's days and of the day after it: boundaries[i] starts days[i].
// Empty when a day cannot be read.
std::vector<Date> dayBoundaries(const std::vector<QDate> &days, const QTimeZone &zone);

// The grid days [first, last) a span touches: start < day end and end > day start.
std::pair<int, int> daysTouched(const std::vector<Date> &boundaries, Date start, Date end);
// The index of the grid day containing the instant, or -1.
int dayIndex(const std::vector<Date> &boundaries, Date instant);

} // namespace halvo::cal

#pragma once

#include "model/Schedule.h"

#include <QByteArray>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace halvo::verify {

// The calendar-day, overlap and minute rules that the calendar, the schedule sheet, the call
// sheet's shots of the day and its PDF rely on, asked of the program's schedule code.
struct ScheduleRules {
    std::function<bool(const Shot &, Date, const QTimeZone &)> occurs = ShootSchedule::occurs;
    std::function<bool(const Shot &, const Shot &)> overlaps = ShootSchedule::overlaps;
    std::function<Date(Date, const QTimeZone &)> minute = ShootSchedule::minute;
    std::function<std::optional<DayInterval>(Date, const QTimeZone &)> dayInterval = Calendar::dayInterval;
};

// Eight shots in memory around midnight and the two daylight-saving days of 2026 in New York,
// whatever the machine's own zone. Opens no store, writes nothing, prints nothing; the first
// broken rule throws a DomainFailure of domain "CalendarVerification" (code 2; code 1 when a
// fixture instant cannot be made).
struct CalendarVerification {
    static constexpr const char *domain = "CalendarVerification";

    static void run();
    // The same rules asked of other answers, in another fixture zone.
    static void run(const ScheduleRules &rules, const QByteArray &zoneID = "America/New_York");
};

} // namespace halvo::verify

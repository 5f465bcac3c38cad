#pragma once

#include "Records.h"

#include <QTimeZone>

#include <optional>
#include <set>
#include <vector>

namespace halvo {

// Calendar days are those of one time zone (the role of a Gregorian calendar with a zone).
struct DayInterval {
    Date start;
    Date end; // exclusive; 23 or 25 hours on daylight-saving days
};

namespace Calendar {
// The zone of a stored name; an invalid zone when the name has no zone form (isTimeZoneID) or the
// database does not know it. Use this rather than QTimeZone(name) for names read from documents.
QTimeZone zoneNamed(std::string_view id);
// The calendar day containing the instant, in the zone.
std::optional<DayInterval> dayInterval(Date instant, const QTimeZone &zone);
// Start of the calendar minute containing the instant.
std::optional<Date> minuteStart(Date instant, const QTimeZone &zone);
// The instant of a wall-clock time; an ambiguous time takes its first occurrence.
std::optional<Date> instant(int year, int month, int day, int hour, int minute, int second, const QTimeZone &zone);
} // namespace Calendar

namespace ShotSchedule {
std::vector<ScheduledShot> entries(const Project &project, std::optional<Date> day, const QTimeZone &zone);
std::set<std::int64_t> duplicateOrders(const Project &project);
} // namespace ShotSchedule

namespace ShootSchedule {
Date minute(Date instant, const QTimeZone &zone);
bool occurs(const Shot &shot, Date day, const QTimeZone &zone);
bool overlaps(const Shot &a, const Shot &b);
} // namespace ShootSchedule

} // namespace halvo

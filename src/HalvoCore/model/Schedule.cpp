#include "Schedule.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>

namespace halvo {

namespace {

// Beyond this QDateTime's millisecond arithmetic is no longer meaningful for calendar days.
constexpr double maxCalendarSeconds = 1e13;

std::optional<QDateTime> toZone(Date instant, const QTimeZone &zone)
{
    if (!zone.isValid() || !std::isfinite(instant.seconds) || std::fabs(instant.seconds) > maxCalendarSeconds)
        return std::nullopt;
    QDateTime dt = instant.toDateTime().toTimeZone(zone);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

bool before(const std::optional<Date> &a, const std::optional<Date> &b) { return a->seconds < b->seconds; }

} // namespace

namespace Calendar {

QTimeZone zoneNamed(std::string_view id)
{
    if (!isTimeZoneID(id))
        return QTimeZone();
    return QTimeZone(QByteArray(id.data(), qsizetype(id.size())));
}

std::optional<DayInterval> dayInterval(Date instant, const QTimeZone &zone)
{
    const std::optional<QDateTime> local = toZone(instant, zone);
    if (!local)
        return std::nullopt;
    // A day begins at the first occurrence of its midnight (Qt's start of day takes the second when
    // midnight repeats) or, when midnight is skipped, at the first instant after the gap.
    const auto startOf = [&zone](const QDate &day) -> std::optional<Date> {
        return Calendar::instant(day.year(), day.month(), day.day(), 0, 0, 0, zone);
    };
    const QDate day = local->date();
    const std::optional<Date> start = startOf(day);
    const std::optional<Date> end = startOf(day.addDays(1));
    if (!start || !end)
        return std::nullopt;
    return DayInterval{*start, *end};
}

std::optional<Date> minuteStart(Date instant, const QTimeZone &zone)
{
    const std::optional<QDateTime> local = toZone(instant, zone);
    if (!local)
        return std::nullopt;
    // Offsets change on minute boundaries, so the local seconds within the minute come straight from
    // the instant and its offset; this keeps fractions of a second exact.
    const double wall = instant.unixSeconds() + double(zone.offsetFromUtc(*local));
    const double intoMinute = wall - 60.0 * std::floor(wall / 60.0);
    return Date{instant.seconds - intoMinute};
}

std::optional<Date> instant(int year, int month, int day, int hour, int minute, int second, const QTimeZone &zone)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!zone.isValid() || !date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime wall(date, time, QTimeZone::utc());
    if (!wall.isValid())
        return std::nullopt;
    const qint64 wallMs = wall.toMSecsSinceEpoch();
    // The same range as every other calendar reading; it also keeps the probes below from overflowing.
    if (double(wallMs) > maxCalendarSeconds * 1000.0 || double(wallMs) < -maxCalendarSeconds * 1000.0)
        return std::nullopt;

    // Every offset in force within a day of the wall time; an instant is a real reading of the wall
    // time when the zone's offset at it is the one used. The earliest reading is the first occurrence.
    std::optional<qint64> earliest;
    for (qint64 probe : {wallMs - 86'400'000, wallMs, wallMs + 86'400'000}) {
        const int offset = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(probe, QTimeZone::utc()));
        const qint64 candidate = wallMs - qint64(offset) * 1000;
        if (zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(candidate, QTimeZone::utc())) != offset)
            continue;
        if (!earliest || candidate < *earliest)
            earliest = candidate;
    }
    if (earliest)
        return Date::fromUnixSeconds(double(*earliest) / 1000.0);

    // A wall time in a gap (clocks jumped over it) is read with the offset in force before the
    // jump, which moves it forward by the length of the gap (02:30 on a spring day → 03:30).
    const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wallMs - 86'400'000, QTimeZone::utc()));
    return Date::fromUnixSeconds(double(wallMs - qint64(before) * 1000) / 1000.0);
}

} // namespace Calendar

namespace ShotSchedule {

std::vector<ScheduledShot> entries(const Project &project, std::optional<Date> day, const QTimeZone &zone)
{
    std::optional<DayInterval> interval;
    if (day)
        interval = Calendar::dayInterval(*day, zone);

    std::vector<ScheduledShot> rows;
    std::int64_t storyIndex = 0;
    for (const Act &act : project.acts) {
        for (const Shot &shot : act.shots) {
            const std::int64_t index = storyIndex++;
            if (day) {
                if (!interval || !shot.scheduledAt)
                    continue;
                if (shot.scheduledAt->seconds < interval->start.seconds
                    || shot.scheduledAt->seconds >= interval->end.seconds)
                    continue;
            }
            rows.push_back(ScheduledShot{act.id, act.title, shot, index});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ScheduledShot &a, const ScheduledShot &b) {
        const auto &oa = a.shot.shootingOrder;
        const auto &ob = b.shot.shootingOrder;
        if (oa.has_value() != ob.has_value())
            return oa.has_value();
        if (oa && *oa != *ob)
            return *oa < *ob;
        return a.storyIndex < b.storyIndex;
    });
    return rows;
}

std::set<std::int64_t> duplicateOrders(const Project &project)
{
    std::map<std::int64_t, int> counts;
    for (const Act &act : project.acts)
        for (const Shot &shot : act.shots)
            if (shot.shootingOrder)
                ++counts[*shot.shootingOrder];
    std::set<std::int64_t> duplicates;
    for (const auto &[order, count] : counts)
        if (count > 1)
            duplicates.insert(order);
    return duplicates;
}

} // namespace ShotSchedule

namespace ShootSchedule {

Date minute(Date instant, const QTimeZone &zone) { return Calendar::minuteStart(instant, zone).value_or(instant); }

bool occurs(const Shot &shot, Date day, const QTimeZone &zone)
{
    if (!shot.scheduledAt)
        return false;
    const std::optional<DayInterval> interval = Calendar::dayInterval(day, zone);
    if (!interval)
        return false;
    const std::optional<Date> end = shot.scheduledEnd();
    return shot.scheduledAt->seconds < interval->end.seconds && end->seconds > interval->start.seconds;
}

bool overlaps(const Shot &a, const Shot &b)
{
    if (a.id == b.id || !a.scheduledAt || !b.scheduledAt)
        return false;
    const std::optional<Date> endA = a.scheduledEnd();
    const std::optional<Date> endB = b.scheduledEnd();
    return before(a.scheduledAt, endB) && before(b.scheduledAt, endA);
}

} // namespace ShootSchedule

} // namespace halvo

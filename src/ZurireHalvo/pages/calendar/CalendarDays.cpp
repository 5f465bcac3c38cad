#include "CalendarDays.h"

#include "callsheet/CallSheetDays.h"
#include "model/Schedule.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace halvo::cal {

namespace {
constexpr double farSeconds = 1e13; // beyond this no calendar day is read

std::optional<QDateTime> local(Date instant, const QTimeZone &zone)
{
    if (!zone.isValid() || !std::isfinite(instant.seconds) || std::fabs(instant.seconds) > farSeconds)
        return std::nullopt;
    QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(instant.unixSeconds() * 1000.0)), zone);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}
} // namespace

QTimeZone pageZone() { return QTimeZone::systemTimeZone(); }

QDate dayOf(Date instant, const QTimeZone &zone)
{
    const auto moment = local(instant, zone);
    return moment ? moment->date() : QDate();
}

std::optional<Date> startOf(const QDate &day, const QTimeZone &zone)
{
    const auto span = daySpan(day, zone);
    if (!span)
        return std::nullopt;
    return span->first;
}

std::vector<QDate> monthDays(Date month, const QTimeZone &zone)
{
    const QDate day = dayOf(month, zone);
    if (!day.isValid())
        return {};
    const QDate first(day.year(), day.month(), 1);
    const int leading = first.dayOfWeek() - 1; // Monday 0 … Sunday 6
    std::vector<QDate> days;
    days.reserve(42);
    for (int i = 0; i < 42; ++i)
        days.push_back(first.addDays(i - leading));
    return days;
}

std::optional<DayAndMonth> movedMonth(Date day, Date month, int n, const QTimeZone &zone)
{
    const QDate shown = dayOf(month, zone);
    const QDate chosen = dayOf(day, zone);
    if (!shown.isValid())
        return std::nullopt;
    const QDate moved = shown.addMonths(n);
    if (!moved.isValid())
        return std::nullopt;
    const QDate first(moved.year(), moved.month(), 1);
    const auto start = startOf(first, zone);
    if (!start)
        return std::nullopt;
    if (!chosen.isValid())
        return DayAndMonth{*start, *start};
    const int k = std::min(first.daysInMonth(), chosen.day());
    return DayAndMonth{startOf(first.addDays(k - 1), zone).value_or(*start), *start};
}

std::optional<Date> movedDay(Date day, int n, const QTimeZone &zone)
{
    const auto moment = local(day, zone);
    if (!moment)
        return std::nullopt;
    const QDate date = moment->date().addDays(n);
    const QTime time = moment->time();
    const auto wall = Calendar::instant(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                        time.second(), zone);
    if (!wall)
        return std::nullopt;
    return wall->adding(double(time.msec()) / 1000.0);
}

std::vector<Date> dayBoundaries(const std::vector<QDate> &days, const QTimeZone &zone)
{
    std::vector<Date> boundaries;
    if (days.empty())
        return boundaries;
    boundaries.reserve(days.size() + 1);
    for (const QDate &day : days) {
        const auto start = startOf(day, zone);
        if (!start)
            return {};
        boundaries.push_back(*start);
    }
    const auto end = startOf(days.back().addDays(1), zone);
    if (!end)
        return {};
    boundaries.push_back(*end);
    return boundaries;
}

std::pair<int, int> daysTouched(const std::vector<Date> &boundaries, Date start, Date end)
{
    if (boundaries.size() < 2)
        return {0, 0};
    // The first day whose end lies after the start, then every day that begins before the end.
    const auto firstEnd = std::upper_bound(boundaries.begin() + 1, boundaries.end(), start);
    int first = int(firstEnd - boundaries.begin()) - 1;
    int last = first;
    const int days = int(boundaries.size()) - 1;
    while (last < days && boundaries[std::size_t(last)] < end)
        ++last;
    return {first, std::max(first, last)};
}

int dayIndex(const std::vector<Date> &boundaries, Date instant)
{
    if (boundaries.size() < 2 || instant < boundaries.front() || !(instant < boundaries.back()))
        return -1;
    const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), instant);
    return int(next - boundaries.begin()) - 1;
}

} // namespace halvo::cal

#include "CallSheetDays.h"

#include "model/Schedule.h"
#include "model/Text.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace halvo {

namespace {

// Instants beyond about ±3 million years are not days of any calendar here.
constexpr double farSeconds = 1e14;

std::optional<QDateTime> zoned(Date date, const QTimeZone &zone)
{
    const double unix = date.unixSeconds();
    if (!std::isfinite(unix) || std::fabs(unix) > farSeconds)
        return std::nullopt;
    QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unix * 1000.0)), zone);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

Date fromSeconds(qint64 unixSeconds) { return Date::fromUnixSeconds(double(unixSeconds)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "H:mm" or "HH:mm" after trimming and reading "：" as ":".
std::optional<std::pair<int, int>> parseClock(std::string_view text)
{
    constexpr std::string_view fullWidthColon = "\xEF\xBC\x9A";
    std::string clock;
    std::string_view rest = Text::trimmed(text);
    while (!rest.empty()) {
        if (rest.substr(0, fullWidthColon.size()) == fullWidthColon) {
            clock.push_back(':');
            rest.remove_prefix(fullWidthColon.size());
        } else {
            clock.push_back(rest.front());
            rest.remove_prefix(1);
        }
    }
    const std::size_t colon = clock.find(':');
    if (colon == std::string::npos || clock.find(':', colon + 1) != std::string::npos)
        return std::nullopt;
    const std::string_view hour = std::string_view(clock).substr(0, colon);
    const std::string_view minute = std::string_view(clock).substr(colon + 1);
    if (hour.empty() || hour.size() > 2 || minute.size() != 2)
        return std::nullopt;
    for (char c : hour)
        if (!isDigit(c))
            return std::nullopt;
    for (char c : minute)
        if (!isDigit(c))
            return std::nullopt;
    int h = 0;
    for (char c : hour)
        h = h * 10 + (c - '0');
    const int m = (minute[0] - '0') * 10 + (minute[1] - '0');
    if (h > 23 || m > 59)
        return std::nullopt;
    return std::pair{h, m};
}

std::int64_t saturatingMinutes(std::int64_t minutes)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 60;
    if (minutes > limit)
        return std::numeric_limits<std::int64_t>::max();
    if (minutes < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return minutes * 60;
}

} // namespace

QTimeZone calendar(const CallSheet &sheet)
{
    // Only a zone name: the database would also open a path such as "../zoneinfo/UTC".
    const QTimeZone zone = Calendar::zoneNamed(sheet.timeZoneID);
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QDate sheetDay(const CallSheet &sheet)
{
    const auto moment = zoned(sheet.date, calendar(sheet));
    return moment ? moment->date() : QDate();
}

std::optional<Date> wallTime(const QDate &day, const QTimeZone &zone, int hour, int minute)
{
    const QTime clock(hour, minute);
    if (!day.isValid() || !clock.isValid() || !zone.isValid())
        return std::nullopt;
    // The wall time read as if it were UTC; every offset the zone uses near the day gives one
    // candidate instant, and the earliest that really shows that wall time wins.
    const qint64 wallAsUtc = QDateTime(day, clock, QTimeZone::utc()).toSecsSinceEpoch();
    const qint64 window = 2 * 86400;
    std::set<int> offsets;
    offsets.insert(zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(wallAsUtc - window, QTimeZone::utc())));
    if (zone.hasTransitions()) {
        const auto transitions = zone.transitions(QDateTime::fromSecsSinceEpoch(wallAsUtc - window, QTimeZone::utc()),
                                                  QDateTime::fromSecsSinceEpoch(wallAsUtc + window, QTimeZone::utc()));
        for (const QTimeZone::OffsetData &transition : transitions)
            offsets.insert(transition.offsetFromUtc);
    }
    std::optional<qint64> best;
    for (int offset : offsets) {
        const qint64 candidate = wallAsUtc - offset;
        const QDateTime shown = QDateTime::fromSecsSinceEpoch(candidate, zone);
        if (shown.date() == day && shown.time() == clock && (!best || candidate < *best))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return fromSeconds(*best);
}

std::optional<std::pair<Date, Date>> daySpan(const QDate &day, const QTimeZone &zone)
{
    if (!day.isValid() || !zone.isValid())
        return std::nullopt;
    const auto first = [&](const QDate &date) -> std::optional<Date> {
        // A repeated midnight starts the day at its first occurrence (Qt would take the second);
        // a skipped one at the first instant after the gap.
        if (const auto midnight = wallTime(date, zone, 0, 0))
            return midnight;
        const QDateTime start = date.startOfDay(zone);
        if (!start.isValid())
            return std::nullopt;
        return Date::fromDateTime(start);
    };
    const auto start = first(day);
    const auto end = first(day.addDays(1));
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

std::optional<Date> timeOnDay(const CallSheet &sheet, std::string_view text)
{
    const auto clock = parseClock(text);
    if (!clock)
        return std::nullopt;
    return wallTime(sheetDay(sheet), calendar(sheet), clock->first, clock->second);
}

std::string dateKey(const CallSheet &sheet)
{
    const QDate day = sheetDay(sheet);
    if (!day.isValid())
        return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return buffer;
}

std::optional<Date> calendarStart(const CallSheet &sheet) { return timeOnDay(sheet, sheet[sheet.calendarTimeKey()]); }

std::optional<Date> planStart(const CallSheet &sheet, const CallSheetPlan &plan)
{
    return timeOnDay(sheet, plan["start"]);
}

std::optional<Date> planEnd(const CallSheet &sheet, const CallSheetPlan &plan)
{
    const auto start = planStart(sheet, plan);
    const auto minutes = plan.duration();
    if (!start || !minutes)
        return std::nullopt;
    return start->adding(double(*minutes * 60));
}

bool planOccurs(const CallSheet &sheet, const CallSheetPlan &plan, Date day, const QTimeZone &calendar)
{
    const auto start = planStart(sheet, plan);
    if (!start)
        return false;
    const auto sameDay = [&] {
        const auto a = zoned(*start, calendar);
        const auto b = zoned(day, calendar);
        return a && b && a->date() == b->date();
    };
    const auto end = planEnd(sheet, plan);
    if (!end)
        return sameDay();
    const auto moment = zoned(day, calendar);
    const auto span = moment ? daySpan(moment->date(), calendar) : std::nullopt;
    if (!span)
        return sameDay();
    return *start<span->second && * end> span->first;
}

std::optional<std::pair<Date, Date>> shotSpan(const Shot &shot)
{
    if (!shot.scheduledAt)
        return std::nullopt;
    const Date start = *shot.scheduledAt;
    return std::pair{start, start.adding(double(saturatingMinutes(shot.durationMinutes)))};
}

bool shotOverlapsSheetDay(const CallSheet &sheet, const Shot &shot)
{
    const auto span = shotSpan(shot);
    const auto day = daySpan(sheetDay(sheet), calendar(sheet));
    return span && day && span->first < day->second && span->second > day->first;
}

} // namespace halvo

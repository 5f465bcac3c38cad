#include "CalendarVerification.h"

#include "DomainFailure.h"

#include <QDateTime>

namespace halvo::verify {

namespace {

// The fixture zone and the rules under check; every calendar question goes through them.
struct Fixture {
    const ScheduleRules &rules;
    QTimeZone zone;

    void require(bool condition, const char *broken) const
    {
        if (!condition)
            throw DomainFailure(CalendarVerification::domain, 2, broken);
    }

    Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const
    {
        const std::optional<Date> instant = Calendar::instant(year, month, day, hour, minute, second, zone);
        if (!instant)
            throw DomainFailure(CalendarVerification::domain, 1, "Unable to construct fixture date");
        return *instant;
    }

    bool occurs(const Shot &shot, Date day) const { return rules.occurs(shot, day, zone); }
    bool overlaps(const Shot &a, const Shot &b) const { return rules.overlaps(a, b); }

    double dayLength(Date day) const
    {
        const std::optional<DayInterval> interval = rules.dayInterval(day, zone);
        return interval ? interval->end.seconds - interval->start.seconds : 0;
    }
};

Shot shoot(std::optional<Date> start, std::int64_t minutes, const char *code = "01",
           const char *title = "Schedule verification")
{
    Shot shot = Shot::make(code, title, Parameters{});
    shot.scheduledAt = start;
    shot.durationMinutes = minutes;
    return shot;
}

// Shots around an ordinary midnight: one across it, one ending on it, one starting on it, and one
// that is not scheduled.
void midnightRules(const Fixture &f)
{
    const Date d1 = f.at(2026, 10, 18), d2 = f.at(2026, 10, 19), d3 = f.at(2026, 10, 20);
    const Shot a = shoot(f.at(2026, 10, 18, 23, 50), 30);
    f.require(f.occurs(a, d1), "An overnight shoot must appear on its starting day");
    f.require(f.occurs(a, d2), "An overnight shoot must appear on its second day");
    f.require(!f.occurs(a, d3), "An overnight shoot must not mark an unrelated day");
    const Shot b = shoot(f.at(2026, 10, 18, 23, 30), 30);
    f.require(f.occurs(b, d1), "A shoot ending at midnight belongs to its starting day");
    f.require(!f.occurs(b, d2), "An exact midnight ending must not mark the next day");
    const Shot c = shoot(d2, 15);
    f.require(!f.occurs(c, d1), "A midnight start must not mark the preceding day");
    f.require(f.occurs(c, d2), "A midnight start belongs to the new day");
    f.require(!f.overlaps(b, c), "Adjacent shoots must not conflict");
    f.require(!f.overlaps(c, b), "Overlap must be symmetric for adjacent shoots");
    f.require(f.overlaps(a, c), "Overlapping shoots across midnight must conflict");
    f.require(f.overlaps(c, a), "Overlap must be symmetric for overnight shoots");
    f.require(!f.overlaps(a, a), "A shot must not conflict with itself");
    Shot u = Shot::make("02", "Unscheduled", Parameters{});
    f.require(!f.occurs(u, d1), "Unscheduled shots must not appear on the calendar");
    f.require(!f.overlaps(u, a), "Unscheduled shots must not produce conflicts");
}

void minuteRules(const Fixture &f)
{
    const Date m = f.at(2026, 10, 18, 14, 27, 53), m0 = f.at(2026, 10, 18, 14, 27, 0);
    const Date shown = f.rules.minute(m, f.zone);
    f.require(shown == m0, "Minute normalization must remove hidden seconds without changing the displayed minute");
    f.require(f.rules.minute(shown, f.zone) == shown, "Minute normalization must be idempotent");
}

void springRules(const Fixture &f)
{
    const Date s2 = f.at(2026, 3, 8), s3 = f.at(2026, 3, 9);
    f.require(f.dayLength(s2) == 82'800, "Spring fixture must be a 23-hour calendar day");
    const Shot e = shoot(f.at(2026, 3, 9, 0, 30), 10);
    f.require(!f.occurs(e, s2), "Spring DST must not include a shoot after the true day boundary");
    f.require(f.occurs(e, s3), "The day after spring DST must include its early morning shoots");
    const Shot shotF = shoot(f.at(2026, 3, 7, 23, 45), 210);
    const Date s1 = f.at(2026, 3, 7);
    f.require(f.occurs(shotF, s1), "A spring DST crossing must include the preceding date");
    f.require(f.occurs(shotF, s2), "A spring DST crossing must include the transition date");
    const QDateTime end = shotF.scheduledEnd()->toDateTime().toTimeZone(f.zone); // 12,600 s on
    f.require(end.time().hour() == 4, "Shoot duration must represent elapsed minutes across the missing hour");
}

void autumnRules(const Fixture &f)
{
    const Date a1 = f.at(2026, 11, 1), a2 = f.at(2026, 11, 2);
    f.require(f.dayLength(a1) == 90'000, "Autumn fixture must be a 25-hour calendar day");
    const Shot g = shoot(f.at(2026, 11, 1, 23, 30), 30);
    f.require(f.occurs(g, a1), "Autumn DST must retain shoots in the day's 25th hour");
    f.require(!f.occurs(g, a2), "An autumn DST shoot ending at midnight must not leak into the next date");
    const Shot h = shoot(f.at(2026, 11, 1, 23, 45), 30);
    f.require(f.occurs(h, a1) && f.occurs(h, a2), "An autumn DST overnight shoot must mark both calendar dates");
}

} // namespace

void CalendarVerification::run() { run(ScheduleRules{}); }

void CalendarVerification::run(const ScheduleRules &rules, const QByteArray &zoneID)
{
    const Fixture fixture{rules, Calendar::zoneNamed(std::string_view(zoneID.constData(), zoneID.size()))};
    midnightRules(fixture);
    minuteRules(fixture);
    springRules(fixture);
    autumnRules(fixture);
}

} // namespace halvo::verify

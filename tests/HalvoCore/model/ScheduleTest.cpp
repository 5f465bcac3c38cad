#include "model/Schedule.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace halvo;

namespace {

const QTimeZone &newYork()
{
    static const QTimeZone zone(QByteArray("America/New_York"));
    return zone;
}

Date local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    const std::optional<Date> date = Calendar::instant(y, mo, d, h, mi, s, newYork());
    if (!date)
        throw std::runtime_error("Unable to construct fixture date");
    return *date;
}

Shot scheduled(Date start, std::int64_t minutes)
{
    Shot shot = Shot::make("01", "Schedule verification", Parameters());
    shot.scheduledAt = start;
    shot.durationMinutes = minutes;
    return shot;
}

double dayLength(Date instant)
{
    const std::optional<DayInterval> day = Calendar::dayInterval(instant, newYork());
    return day ? day->end.seconds - day->start.seconds : -1;
}

int hourIn(Date instant)
{
    return instant.toDateTime().toTimeZone(newYork()).time().hour();
}

} // namespace

TEST(ShootSchedule, CalendarVerificationChecks)
{
    ASSERT_TRUE(newYork().isValid());
    const Date D1 = local(2026, 10, 18), D2 = local(2026, 10, 19), D3 = local(2026, 10, 20);
    const Date M = local(2026, 10, 18, 14, 27, 53), M0 = local(2026, 10, 18, 14, 27, 0);
    const Date S1 = local(2026, 3, 7), S2 = local(2026, 3, 8), S3 = local(2026, 3, 9);
    const Date A1 = local(2026, 11, 1), A2 = local(2026, 11, 2);
    const auto &z = newYork();

    const Shot A = scheduled(local(2026, 10, 18, 23, 50), 30);
    const Shot B = scheduled(local(2026, 10, 18, 23, 30), 30);
    const Shot C = scheduled(D2, 15);
    Shot U = Shot::make("02", "Unscheduled", Parameters());
    const Shot E = scheduled(local(2026, 3, 9, 0, 30), 10);
    const Shot F = scheduled(local(2026, 3, 7, 23, 45), 210);
    const Shot G = scheduled(local(2026, 11, 1, 23, 30), 30);
    const Shot H = scheduled(local(2026, 11, 1, 23, 45), 30);
    const Date minuteOfM = ShootSchedule::minute(M, z);

    struct Check {
        int number;
        bool got, want;
        const char *text;
    } checks[] = {
        {1, ShootSchedule::occurs(A, D1, z), true, "An overnight shoot must appear on its starting day"},
        {2, ShootSchedule::occurs(A, D2, z), true, "An overnight shoot must appear on its second day"},
        {3, ShootSchedule::occurs(A, D3, z), false, "An overnight shoot must not mark an unrelated day"},
        {4, ShootSchedule::occurs(B, D1, z), true, "A shoot ending at midnight belongs to its starting day"},
        {5, ShootSchedule::occurs(B, D2, z), false, "An exact midnight ending must not mark the next day"},
        {6, ShootSchedule::occurs(C, D1, z), false, "A midnight start must not mark the preceding day"},
        {7, ShootSchedule::occurs(C, D2, z), true, "A midnight start belongs to the new day"},
        {8, ShootSchedule::overlaps(B, C), false, "Adjacent shoots must not conflict"},
        {9, ShootSchedule::overlaps(C, B), false, "Overlap must be symmetric for adjacent shoots"},
        {10, ShootSchedule::overlaps(A, C), true, "Overlapping shoots across midnight must conflict"},
        {11, ShootSchedule::overlaps(C, A), true, "Overlap must be symmetric for overnight shoots"},
        {12, ShootSchedule::overlaps(A, A), false, "A shot must not conflict with itself"},
        {13, ShootSchedule::occurs(U, D1, z), false, "Unscheduled shots must not appear on the calendar"},
        {14, ShootSchedule::overlaps(U, A), false, "Unscheduled shots must not produce conflicts"},
        {15, minuteOfM == M0, true,
         "Minute normalization must remove hidden seconds without changing the displayed minute"},
        {16, ShootSchedule::minute(minuteOfM, z) == minuteOfM, true, "Minute normalization must be idempotent"},
        {17, dayLength(S2) == 82800, true, "Spring fixture must be a 23-hour calendar day"},
        {18, ShootSchedule::occurs(E, S2, z), false, "Spring DST must not include a shoot after the true day boundary"},
        {19, ShootSchedule::occurs(E, S3, z), true, "The day after spring DST must include its early morning shoots"},
        {20, ShootSchedule::occurs(F, S1, z), true, "A spring DST crossing must include the preceding date"},
        {21, ShootSchedule::occurs(F, S2, z), true, "A spring DST crossing must include the transition date"},
        {22, hourIn(F.scheduledAt->adding(12600)) == 4, true,
         "Shoot duration must represent elapsed minutes across the missing hour"},
        {23, dayLength(A1) == 90000, true, "Autumn fixture must be a 25-hour calendar day"},
        {24, ShootSchedule::occurs(G, A1, z), true, "Autumn DST must retain shoots in the day's 25th hour"},
        {25, ShootSchedule::occurs(G, A2, z), false,
         "An autumn DST shoot ending at midnight must not leak into the next date"},
        {26, ShootSchedule::occurs(H, A1, z) && ShootSchedule::occurs(H, A2, z), true,
         "An autumn DST overnight shoot must mark both calendar dates"},
    };
    ASSERT_EQ(std::size(checks), 26u);
    for (const Check &check : checks)
        EXPECT_EQ(check.got, check.want) << "check " << check.number << ": " << check.text;

    EXPECT_EQ(dayLength(S1), 86400);
    EXPECT_EQ(dayLength(S3), 86400);
    EXPECT_EQ(dayLength(A2), 86400);
}

TEST(Calendar, InstantOfWallTimes)
{
    const auto utc = [](Date d) { return d.toDateTime().toString(Qt::ISODate).toStdString(); };
    struct Row {
        const char *name;
        int y, mo, d, h, mi;
        std::string wantUtc;
    } rows[] = {
        {"winter", 2026, 1, 15, 12, 0, "2026-01-15T17:00:00+00:00"},
        {"summer", 2026, 7, 15, 12, 0, "2026-07-15T16:00:00+00:00"},
        {"ambiguous takes the first (daylight) reading", 2026, 11, 1, 1, 30, "2026-11-01T05:30:00+00:00"},
        {"just after the repeated hour", 2026, 11, 1, 2, 0, "2026-11-01T07:00:00+00:00"},
        {"gap moves forward by the gap", 2026, 3, 8, 2, 30, "2026-03-08T07:30:00+00:00"},
        {"first minute after the gap", 2026, 3, 8, 3, 0, "2026-03-08T07:00:00+00:00"},
    };
    for (const Row &row : rows) {
        const std::optional<Date> got = Calendar::instant(row.y, row.mo, row.d, row.h, row.mi, 0, newYork());
        ASSERT_TRUE(got) << row.name;
        EXPECT_EQ(utc(*got), row.wantUtc) << row.name;
    }
    EXPECT_FALSE(Calendar::instant(2026, 2, 30, 0, 0, 0, newYork()));
    EXPECT_FALSE(Calendar::instant(2026, 1, 1, 24, 0, 0, newYork()));
    EXPECT_FALSE(Calendar::instant(2026, 1, 1, 0, 0, 0, QTimeZone(QByteArray("Nowhere/City"))));
    // Years whose instants leave the calendar's range give none (no overflow, no wrapped date).
    for (int year : {292278994, std::numeric_limits<int>::max(), -292275055, std::numeric_limits<int>::min() + 1})
        EXPECT_FALSE(Calendar::instant(year, 8, 17, 7, 12, 55, newYork())) << year;
    EXPECT_TRUE(Calendar::instant(300000, 1, 1, 0, 0, 0, newYork()));
}

TEST(Calendar, OddInputsGiveNoInterval)
{
    const QTimeZone invalid(QByteArray("Nowhere/City"));
    EXPECT_FALSE(Calendar::dayInterval(Date{0}, invalid));
    EXPECT_FALSE(Calendar::dayInterval(Date{std::numeric_limits<double>::infinity()}, newYork()));
    EXPECT_FALSE(Calendar::dayInterval(Date{std::numeric_limits<double>::quiet_NaN()}, newYork()));
    EXPECT_FALSE(Calendar::dayInterval(Date{1e300}, newYork()));
    // minute() falls back to the instant itself.
    const Date odd{1e300};
    EXPECT_EQ(ShootSchedule::minute(odd, newYork()), odd);
    EXPECT_EQ(ShootSchedule::minute(Date{90.5}, invalid), Date{90.5});
    // Whole minutes of UTC; fractions of a second are removed too.
    EXPECT_EQ(ShootSchedule::minute(Date{125.75}, QTimeZone::utc()), Date{120});
    EXPECT_EQ(ShootSchedule::minute(Date{-0.5}, QTimeZone::utc()), Date{-60});

    Shot shot = scheduled(Date{0}, 30);
    EXPECT_FALSE(ShootSchedule::occurs(shot, Date{0}, invalid));
    // Zones with half-hour offsets keep their own minutes and days.
    const QTimeZone kolkata(QByteArray("Asia/Calcutta"));
    ASSERT_TRUE(kolkata.isValid());
    EXPECT_TRUE(Calendar::zoneNamed("Asia/Calcutta").isValid());
    EXPECT_EQ(Calendar::zoneNamed("America/New_York"), newYork());
    // Names that would make the zone database read a file outside it give no zone.
    for (const char *name : {"../../../usr/share/zoneinfo/UTC", "Europe/../Europe/Berlin", "/usr/share/zoneinfo/UTC", ""})
        EXPECT_FALSE(Calendar::zoneNamed(name).isValid()) << name;
    const std::optional<DayInterval> day = Calendar::dayInterval(Date{0}, kolkata);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->start.toDateTime().toString(Qt::ISODate).toStdString(), "2000-12-31T18:30:00+00:00");
}

// Days whose midnight repeats or is skipped: the day runs from the first occurrence of its midnight
// (or the first instant after a skipped one) to the next day's.
TEST(Calendar, DaysWithRepeatedOrSkippedMidnights)
{
    struct Row {
        const char *zone;
        double unixInstant;
        const char *start, *end;
    } rows[] = {
        // Havana, 2024-11-03: clocks go back from 01:00 to 00:00, so midnight comes twice.
        {"America/Havana", 1730608200.0 /* 04:30Z, 00:30 first pass */, "2024-11-03T04:00:00+00:00", "2024-11-04T05:00:00+00:00"},
        {"America/Havana", 1730611800.0 /* 05:30Z, 00:30 second pass */, "2024-11-03T04:00:00+00:00", "2024-11-04T05:00:00+00:00"},
        {"America/Havana", 1730604600.0 /* 03:30Z, 23:30 the day before */, "2024-11-02T04:00:00+00:00", "2024-11-03T04:00:00+00:00"},
        // Santiago, 2022-09-11: clocks jump from 00:00 to 01:00, so the day starts at 01:00.
        {"America/Santiago", 1662872400.0 /* 05:00Z, 02:00 */, "2022-09-11T04:00:00+00:00", "2022-09-12T03:00:00+00:00"},
    };
    for (const Row &row : rows) {
        const auto day = Calendar::dayInterval(Date::fromUnixSeconds(row.unixInstant), Calendar::zoneNamed(row.zone));
        ASSERT_TRUE(day) << row.zone;
        EXPECT_EQ(day->start.toDateTime().toString(Qt::ISODate).toStdString(), row.start) << row.zone << " " << row.unixInstant;
        EXPECT_EQ(day->end.toDateTime().toString(Qt::ISODate).toStdString(), row.end) << row.zone << " " << row.unixInstant;
    }
}

TEST(ShootSchedule, OverlapsWithHugeDurationsStaysSane)
{
    Shot a = scheduled(Date{0}, std::numeric_limits<std::int64_t>::max());
    Shot b = scheduled(Date{1e12}, 1);
    EXPECT_TRUE(ShootSchedule::overlaps(a, b));
    EXPECT_TRUE(ShootSchedule::overlaps(b, a));
    a.durationMinutes = 0;
    EXPECT_FALSE(ShootSchedule::overlaps(a, b));
}

namespace {

Project scheduleProject()
{
    // Act 1: s0 (order 2), s1 (none), s2 (order 1, cancelled); Act 2: s3 (order 2), s4 (none).
    Project project = Project::make("P");
    Act one = Act::make("One"), two = Act::make("Two");
    for (int i = 0; i < 3; ++i)
        one.insertShot(std::nullopt, {}, "s" + std::to_string(i));
    for (int i = 3; i < 5; ++i)
        two.insertShot(std::nullopt, {}, "s" + std::to_string(i));
    one.shots[0].shootingOrder = 2;
    one.shots[2].shootingOrder = 1;
    one.shots[2].cancelled = true;
    two.shots[0].shootingOrder = 2;
    project.acts = {one, two};
    return project;
}

std::vector<std::string> titles(const std::vector<ScheduledShot> &rows)
{
    std::vector<std::string> out;
    for (const ScheduledShot &row : rows)
        out.push_back(row.shot.title + "@" + std::to_string(row.storyIndex));
    return out;
}

} // namespace

TEST(ShotSchedule, EntriesOrderByShootingOrderThenStory)
{
    const Project project = scheduleProject();
    const std::vector<ScheduledShot> rows = ShotSchedule::entries(project, std::nullopt, newYork());
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"s2@2", "s0@0", "s3@3", "s1@1", "s4@4"}));
    EXPECT_EQ(rows[0].actTitle, "One");
    EXPECT_EQ(rows[2].actID, project.acts[1].id);
    EXPECT_EQ(rows[2].id(), project.acts[1].shots[0].id);
    EXPECT_EQ(ShotSchedule::duplicateOrders(project), (std::set<std::int64_t>{2}));
}

TEST(ShotSchedule, EntriesOfOneDayUseTheZoneDayAndStartOnly)
{
    Project project = scheduleProject();
    auto &one = project.acts[0].shots;
    auto &two = project.acts[1].shots;
    one[0].scheduledAt = local(2026, 3, 8, 23, 59);  // in the 23-hour day
    one[1].scheduledAt = local(2026, 3, 7, 23, 0);   // previous day, running into the day
    one[1].durationMinutes = 240;
    one[2].scheduledAt = local(2026, 3, 8, 0, 0);    // midnight start belongs to the day
    two[0].scheduledAt = local(2026, 3, 9, 0, 0);    // next midnight: not the day
    // two[1] unscheduled: dropped
    const std::vector<ScheduledShot> rows =
        ShotSchedule::entries(project, local(2026, 3, 8, 12, 0), newYork());
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"s2@2", "s0@0"}));

    // The same instants read in UTC fall on other days.
    const std::vector<ScheduledShot> utcRows =
        ShotSchedule::entries(project, local(2026, 3, 8, 12, 0), QTimeZone::utc());
    EXPECT_EQ(titles(utcRows), (std::vector<std::string>{"s2@2", "s1@1"}));
}

TEST(ShotSchedule, DuplicateOrdersCountsEveryAct)
{
    Project project = scheduleProject();
    EXPECT_EQ(ShotSchedule::duplicateOrders(Project::make("empty")), std::set<std::int64_t>());
    project.acts[1].shots[1].shootingOrder = 1; // duplicates the cancelled shot's order
    project.acts[0].shots[1].shootingOrder = -3;
    EXPECT_EQ(ShotSchedule::duplicateOrders(project), (std::set<std::int64_t>{1, 2}));
}

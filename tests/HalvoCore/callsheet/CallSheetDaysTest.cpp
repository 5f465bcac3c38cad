#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetDays.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace halvo {
namespace {

using test::at;
using test::sheetOn;
using test::wall;

constexpr const char *newYork = "America/New_York";

TEST(CallSheetDays, TimeTextsOnTheSheetsDay)
{
    const CallSheet sheet = sheetOn("2025-06-10T12:00:00-04:00", newYork);
    const std::vector<std::pair<std::string, std::string>> valid{
        {"07:00", "2025-06-10 07:00:00"},
        {"7:05", "2025-06-10 07:05:00"},
        {" \n7:05\t \u3000", "2025-06-10 07:05:00"},
        {"07\uFF1A30", "2025-06-10 07:30:00"},
        {"0:00", "2025-06-10 00:00:00"},
        {"23:59", "2025-06-10 23:59:00"},
    };
    for (const auto &[text, expected] : valid) {
        const auto time = timeOnDay(sheet, text);
        ASSERT_TRUE(time) << text;
        EXPECT_EQ(wall(*time, newYork), expected) << text;
    }
    for (const char *text : {"7:5", "07:60", "24:00", "07:00:00", "7 : 30", "a7:00", "", ":", "0700", "007:00",
                             "+7:00", "\uFF10\uFF17:\uFF10\uFF10", "07:0\uFF10"})
        EXPECT_FALSE(timeOnDay(sheet, text)) << text;
}

TEST(CallSheetDays, StartOfDayIsTheFirstInstant)
{
    const CallSheet sheet = sheetOn("2025-06-10T12:00:00-04:00", newYork);
    EXPECT_EQ(*timeOnDay(sheet, "0:00"), at("2025-06-10T00:00:00-04:00"));
}

TEST(CallSheetDays, SpringGapGivesNoTime)
{
    // 2025-03-09: New York skips from 02:00 to 03:00.
    const CallSheet sheet = sheetOn("2025-03-09T12:00:00-04:00", newYork);
    EXPECT_FALSE(timeOnDay(sheet, "02:30"));
    EXPECT_FALSE(timeOnDay(sheet, "2:00"));
    EXPECT_EQ(*timeOnDay(sheet, "01:59"), at("2025-03-09T01:59:00-05:00"));
    EXPECT_EQ(*timeOnDay(sheet, "03:00"), at("2025-03-09T03:00:00-04:00"));
}

TEST(CallSheetDays, RepeatedHourGivesTheFirstOccurrence)
{
    // 2025-11-02: 01:00 to 02:00 happens twice in New York, first at -04:00, then at -05:00.
    const CallSheet sheet = sheetOn("2025-11-02T12:00:00-05:00", newYork);
    EXPECT_EQ(*timeOnDay(sheet, "01:30"), at("2025-11-02T01:30:00-04:00"));
    EXPECT_EQ(*timeOnDay(sheet, "01:00"), at("2025-11-02T01:00:00-04:00"));
    EXPECT_EQ(*timeOnDay(sheet, "02:00"), at("2025-11-02T02:00:00-05:00"));
}

TEST(CallSheetDays, SkippedMidnightStartsTheDayLater)
{
    // 2022-09-11: Santiago de Chile went from 24:00 straight to 01:00.
    const CallSheet sheet = sheetOn("2022-09-11T12:00:00-03:00", "America/Santiago");
    EXPECT_FALSE(timeOnDay(sheet, "0:00"));
    EXPECT_FALSE(timeOnDay(sheet, "0:30"));
    EXPECT_EQ(*timeOnDay(sheet, "1:00"), at("2022-09-11T01:00:00-03:00"));
    EXPECT_EQ(daySpan(sheetDay(sheet), calendar(sheet))->first, at("2022-09-11T01:00:00-03:00"));
}

TEST(CallSheetDays, DayAndDateKeyFollowTheSheetsZone)
{
    const CallSheet sheet = sheetOn("2025-01-05T03:00:00Z", newYork);
    EXPECT_EQ(dateKey(sheet), "2025-01-04");
    EXPECT_EQ(wall(*timeOnDay(sheet, "09:17"), newYork), "2025-01-04 09:17:00");
    EXPECT_EQ(*timeOnDay(sheet, "09:17"), at("2025-01-04T14:17:00Z"));

    CallSheet tokyo = sheetOn("2025-01-04T20:00:00Z", "Asia/Tokyo");
    EXPECT_EQ(dateKey(tokyo), "2025-01-05");
}

TEST(CallSheetDays, DateKeyIsAsciiWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const CallSheet sheet = sheetOn("0987-03-04T12:00:00Z", "UTC");
    const std::string key = dateKey(sheet);
    QLocale::setDefault(saved);
    EXPECT_EQ(key, "0987-03-04");
}

TEST(CallSheetDays, UnknownZoneFallsBackToTheSystemZone)
{
    CallSheet sheet = sheetOn("2025-01-05T03:00:00Z", "Mars/Olympus_Mons");
    EXPECT_EQ(calendar(sheet), QTimeZone::systemTimeZone());
    sheet.timeZoneID.clear();
    EXPECT_EQ(calendar(sheet), QTimeZone::systemTimeZone());
    EXPECT_EQ(dateKey(sheet), "2025-01-05"); // the tests run in UTC
    // A path into the zone database names no zone, though the database would open it.
    sheet.timeZoneID = "../zoneinfo/America/New_York";
    EXPECT_EQ(calendar(sheet), QTimeZone::systemTimeZone());
    EXPECT_EQ(dateKey(sheet), "2025-01-05");
}

TEST(CallSheetDays, NonFiniteDateHasNoDay)
{
    CallSheet sheet = sheetOn("2025-01-05T03:00:00Z", "UTC");
    sheet.date.seconds = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(sheetDay(sheet).isValid());
    EXPECT_EQ(dateKey(sheet), "");
    EXPECT_FALSE(timeOnDay(sheet, "07:00"));
    sheet.date.seconds = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(timeOnDay(sheet, "07:00"));
}

TEST(CallSheetDays, CalendarStart)
{
    CallSheet sheet = sheetOn("2025-06-10T12:00:00-04:00", newYork);
    sheet.set("generalCall", " 07:00 ");
    EXPECT_EQ(*calendarStart(sheet), at("2025-06-10T07:00:00-04:00"));
    sheet.set("generalCall", "");
    sheet.set("shootingStart", "soon");
    EXPECT_FALSE(calendarStart(sheet));
    sheet.set("shootingStart", "08:00");
    EXPECT_EQ(*calendarStart(sheet), at("2025-06-10T08:00:00-04:00"));
    sheet.set("generalCall", "TBC");
    EXPECT_FALSE(calendarStart(sheet));
}

CallSheetPlan planAt(const char *start, const char *duration)
{
    return CallSheetPlan{Uuid::random(), {{"start", start}, {"duration", duration}}};
}

TEST(CallSheetDays, PlanEndsAndOccurrences)
{
    const CallSheet sheet = sheetOn("2025-06-10T12:00:00-04:00", newYork);
    const QTimeZone zone(newYork);
    const Date day = at("2025-06-10T15:00:00-04:00");
    const Date next = at("2025-06-11T15:00:00-04:00");
    const Date after = at("2025-06-12T15:00:00-04:00");

    const CallSheetPlan late = planAt("23:00", "120");
    EXPECT_EQ(*planEnd(sheet, late), at("2025-06-11T01:00:00-04:00"));
    EXPECT_TRUE(planOccurs(sheet, late, day, zone));
    EXPECT_TRUE(planOccurs(sheet, late, next, zone));
    EXPECT_FALSE(planOccurs(sheet, late, after, zone));

    const CallSheetPlan toMidnight = planAt("22:00", "120");
    EXPECT_EQ(*planEnd(sheet, toMidnight), at("2025-06-11T00:00:00-04:00"));
    EXPECT_TRUE(planOccurs(sheet, toMidnight, day, zone));
    EXPECT_FALSE(planOccurs(sheet, toMidnight, next, zone));

    const CallSheetPlan open = planAt("08:00", "");
    EXPECT_FALSE(planEnd(sheet, open));
    EXPECT_TRUE(planOccurs(sheet, open, day, zone));
    EXPECT_FALSE(planOccurs(sheet, open, next, zone));

    const CallSheetPlan noStart = planAt("later", "60");
    EXPECT_FALSE(planStart(sheet, noStart));
    EXPECT_FALSE(planEnd(sheet, noStart));
    EXPECT_FALSE(planOccurs(sheet, noStart, day, zone));
}

TEST(CallSheetDays, PlanStartStaysInTheSheetsZoneWhateverTheCallersCalendar)
{
    const CallSheet sheet = sheetOn("2025-06-10T12:00:00-04:00", newYork);
    const CallSheetPlan plan = planAt("09:17", "");
    EXPECT_EQ(*planStart(sheet, plan), at("2025-06-10T09:17:00-04:00"));
    // In Tokyo the entry falls on 10 June 22:17.
    const QTimeZone tokyo("Asia/Tokyo");
    EXPECT_TRUE(planOccurs(sheet, plan, at("2025-06-10T12:00:00+09:00"), tokyo));
    EXPECT_FALSE(planOccurs(sheet, plan, at("2025-06-11T12:00:00+09:00"), tokyo));
    // 23:00 New York for 120 minutes lies on 11 June in Tokyo (12:00 to 14:00) only.
    const CallSheetPlan late = planAt("23:00", "120");
    EXPECT_FALSE(planOccurs(sheet, late, at("2025-06-10T12:00:00+09:00"), tokyo));
    EXPECT_TRUE(planOccurs(sheet, late, at("2025-06-11T12:00:00+09:00"), tokyo));
}

TEST(CallSheetDays, ShotSpansNeverWrap)
{
    Shot shot = Shot::make("01", "Wide", {});
    EXPECT_FALSE(shotSpan(shot));
    shot.scheduledAt = at("2025-06-10T23:30:00-04:00");
    shot.durationMinutes = 60;
    EXPECT_EQ(shotSpan(shot)->second, at("2025-06-11T00:30:00-04:00"));

    shot.durationMinutes = std::numeric_limits<std::int64_t>::max();
    auto span = shotSpan(shot);
    EXPECT_GT(span->second, span->first);
    EXPECT_TRUE(std::isfinite(span->second.seconds));
    shot.durationMinutes = std::numeric_limits<std::int64_t>::min();
    span = shotSpan(shot);
    EXPECT_LT(span->second, span->first);
    EXPECT_TRUE(std::isfinite(span->second.seconds));
    shot.durationMinutes = -30;
    EXPECT_EQ(shotSpan(shot)->second, at("2025-06-10T23:00:00-04:00"));
}

TEST(CallSheetDays, ShotOverlapWithTheSheetsDay)
{
    const CallSheet sheet = sheetOn("2025-06-10T12:00:00-04:00", newYork);
    Shot shot = Shot::make("01", "Wide", {});
    EXPECT_FALSE(shotOverlapsSheetDay(sheet, shot));
    shot.scheduledAt = at("2025-06-09T23:30:00-04:00");
    shot.durationMinutes = 60;
    EXPECT_TRUE(shotOverlapsSheetDay(sheet, shot));
    shot.durationMinutes = 30;
    EXPECT_FALSE(shotOverlapsSheetDay(sheet, shot)); // ends exactly at midnight
    shot.scheduledAt = at("2025-06-10T00:00:00-04:00");
    shot.durationMinutes = 0;
    EXPECT_FALSE(shotOverlapsSheetDay(sheet, shot)); // zero length at the very start
    shot.durationMinutes = 1;
    EXPECT_TRUE(shotOverlapsSheetDay(sheet, shot));
    shot.scheduledAt = at("2025-06-01T00:00:00-04:00");
    shot.durationMinutes = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(shotOverlapsSheetDay(sheet, shot));
    shot.durationMinutes = -1;
    EXPECT_FALSE(shotOverlapsSheetDay(sheet, shot));
}

} // namespace
} // namespace halvo

namespace halvo {
namespace {

TEST(CallSheetDays, RepeatedMidnightStartsTheDayAtItsFirstOccurrence)
{
    // 2024-11-03: Havana turned its clocks back from 01:00 to 00:00, so midnight came twice.
    const CallSheet sheet = test::sheetOn("2024-11-03T12:00:00-05:00", "America/Havana");
    EXPECT_EQ(*timeOnDay(sheet, "0:00"), test::at("2024-11-03T00:00:00-04:00"));
    EXPECT_EQ(*timeOnDay(sheet, "0:30"), test::at("2024-11-03T00:30:00-04:00"));
    EXPECT_EQ(daySpan(sheetDay(sheet), calendar(sheet))->first, test::at("2024-11-03T00:00:00-04:00"));
}

} // namespace
} // namespace halvo

#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetDays.h"
#include "callsheet/CallSheetEditing.h"
#include "model/HalvoError.h"

#include <gtest/gtest.h>

namespace halvo {
namespace {

using test::at;
using test::sheetOn;
using test::uuid;

TEST(CallSheetTimeZone, UnknownZoneIsRefused)
{
    CallSheet sheet = sheetOn("2025-03-10T08:00:00Z", "Europe/Paris");
    const CallSheet before = sheet;
    // The last three are files the zone database reaches by a path, not zone names.
    for (const char *zone : {"Mars/Olympus_Mons", "", "america/new_york ", "../zoneinfo/Asia/Tokyo",
                             "America//New_York", "./UTC"})
        EXPECT_FALSE(setTimeZone(sheet, zone)) << zone;
    EXPECT_EQ(sheet, before);
}

bool libraryAcceptsZone(const char *zone)
{
    CallSheet sheet = sheetOn("2025-03-10T08:00:00Z", "UTC");
    sheet.timeZoneID = zone;
    Project project = Project::make("Day");
    project.setCallSheets({sheet});
    Library library;
    library.projects.push_back(project);
    try {
        library.validate();
    } catch (const HalvoError &) {
        return false;
    }
    return true;
}

TEST(CallSheetTimeZone, AcceptedZonesAreThoseTheLibraryAccepts)
{
    for (const char *zone : {"America/New_York", "UTC", "Etc/GMT+5", "UTC+05:00", "../zoneinfo/Asia/Tokyo",
                             "America//New_York", "./UTC", "Asia/Tokyo/", "Mars/Olympus_Mons"}) {
        CallSheet sheet = sheetOn("2025-03-10T08:00:00Z", "UTC");
        EXPECT_EQ(setTimeZone(sheet, zone), libraryAcceptsZone(zone)) << zone;
    }
}

TEST(CallSheetTimeZone, KeepsTheDayAndAnchorsAtNoon)
{
    CallSheet sheet = sheetOn("2025-03-10T08:00:00Z", "Europe/Paris");
    sheet.set("generalCall", "07:00");
    ASSERT_TRUE(setTimeZone(sheet, "America/New_York"));
    EXPECT_EQ(sheet.timeZoneID, "America/New_York");
    EXPECT_EQ(sheet.date, at("2025-03-10T12:00:00-04:00"));
    EXPECT_EQ(sheet["generalCall"], "07:00");
    EXPECT_EQ(*calendarStart(sheet), at("2025-03-10T07:00:00-04:00"));
}

TEST(CallSheetTimeZone, UsesTheDayOfTheSheetsOwnZone)
{
    // 23:30 UTC on 4 May is already 5 May in Tokyo.
    CallSheet sheet = sheetOn("2025-05-04T23:30:00Z", "Asia/Tokyo");
    ASSERT_TRUE(setTimeZone(sheet, "UTC"));
    EXPECT_EQ(sheet.date, at("2025-05-05T12:00:00Z"));

    CallSheet same = sheetOn("2025-05-04T23:30:00Z", "Asia/Tokyo");
    ASSERT_TRUE(setTimeZone(same, "Asia/Tokyo"));
    EXPECT_EQ(same.date, at("2025-05-05T12:00:00+09:00"));
}

TEST(CallSheetTimeZone, UnknownStoredZoneReadsTheDayInTheSystemZone)
{
    CallSheet sheet = sheetOn("2025-05-04T23:30:00Z", "Nowhere/Land");
    ASSERT_TRUE(setTimeZone(sheet, "Asia/Tokyo"));
    EXPECT_EQ(sheet.date, at("2025-05-04T12:00:00+09:00")); // tests run in UTC
}

TEST(CallSheetRemapping, RekeysOnlyPersonAndShotExtras)
{
    const Uuid a = uuid("AAAAAAAA-0000-4000-8000-000000000001");
    const Uuid b = uuid("BBBBBBBB-0000-4000-8000-000000000002");
    const Uuid c = uuid("CCCCCCCC-0000-4000-8000-000000000003");
    const Uuid s = uuid("DDDDDDDD-0000-4000-8000-000000000004");
    const Uuid t = uuid("EEEEEEEE-0000-4000-8000-000000000005");
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(CallSheet::personKey(a, "castID"), "12");
    sheet.set(CallSheet::personKey(a, "auto.x.y"), "dots stay");
    sheet.set(CallSheet::personKey(c, "castID"), "14");
    // An id in lower case still reads as an id; where it meets the written form, the written form wins.
    sheet.set("person.aaaaaaaa-0000-4000-8000-000000000001.castID", "never shown");
    sheet.set("person.aaaaaaaa-0000-4000-8000-000000000001.status", "lower case only");
    sheet.set(CallSheet::shotKey(s, "scene"), "4A");
    sheet.set(CallSheet::shotKey(a, "scene"), "shot keyed by a person id");
    sheet.set("site." + s.text() + ".name", "never re-keyed");
    sheet.set("plan." + a.text() + ".event", "never re-keyed");
    sheet.set("person." + a.text(), "no third piece");
    sheet.set("person.not-an-id.castID", "no id");
    sheet.set("person." + a.text() + ".", "empty third piece");
    sheet.set("person.." + a.text(), "empty middle piece");
    sheet.set("generalCall", "07:00");
    const auto before = sheet.fields;

    const auto fields = remappingTemplateReferences(sheet, {{a, b}}, {{s, t}});
    EXPECT_EQ(sheet.fields, before);
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {CallSheet::personKey(b, "castID"), "12"},
                          {CallSheet::personKey(b, "auto.x.y"), "dots stay"},
                          {CallSheet::personKey(c, "castID"), "14"},
                          {CallSheet::personKey(b, "status"), "lower case only"},
                          {CallSheet::shotKey(t, "scene"), "4A"},
                          {CallSheet::shotKey(a, "scene"), "shot keyed by a person id"},
                          {"site." + s.text() + ".name", "never re-keyed"},
                          {"plan." + a.text() + ".event", "never re-keyed"},
                          {"person." + a.text(), "no third piece"},
                          {"person.not-an-id.castID", "no id"},
                          {"person." + b.text() + ".", "empty third piece"},
                          {"person.." + a.text(), "empty middle piece"},
                          {"generalCall", "07:00"},
                      }));
}

TEST(CallSheetRemapping, CopiedProjectExtrasFollowTheirNewIds)
{
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson row = CallSheetPerson::make();
    sheet.people.push_back(row);
    const Uuid shot = Uuid::random();
    sheet.set(CallSheet::personKey(row.id, "department"), "camera");
    sheet.set(CallSheet::shotKey(shot, "pages"), "2 4/8");

    CallSheet copy = sheet;
    copy.id = Uuid::random();
    copy.people[0].id = Uuid::random();
    const Uuid copiedShot = Uuid::random();
    copy.fields = remappingTemplateReferences(sheet, {{row.id, copy.people[0].id}}, {{shot, copiedShot}});
    EXPECT_EQ(copy[CallSheet::personKey(copy.people[0].id, "department")], "camera");
    EXPECT_EQ(copy[CallSheet::shotKey(copiedShot, "pages")], "2 4/8");
    EXPECT_EQ(copy.fields.size(), 2u);
}

} // namespace
} // namespace halvo

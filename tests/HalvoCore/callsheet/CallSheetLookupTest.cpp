#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetDays.h"
#include "callsheet/CallSheetEditing.h"
#include "callsheet/CallSheetLookup.h"
#include "callsheet/CallSheetSites.h"

#include <gtest/gtest.h>

namespace halvo {
namespace {

using test::sheetOn;

std::map<std::string, std::string> weatherValues(const std::string &weather)
{
    return {{"weather", weather}, {"sunrise", "06:01"}, {"sunset", "19:40"}};
}

TEST(CallSheetLookup, ApplyFillsEmptyFieldsAndRecordsCopies)
{
    CallSheet sheet = sheetOn("2025-01-04T12:00:00-05:00", "America/New_York");
    const Uuid primary = primarySiteID(sheet);
    applyLookup(sheet, primary, "ctx1", weatherValues("Sunny"), "Open-Meteo · 1", "weather");
    EXPECT_EQ(sheet["weather"], "Sunny");
    EXPECT_EQ(sheet["auto.weather"], "Sunny");
    EXPECT_EQ(sheet["auto.sunset"], "19:40");
    EXPECT_EQ(sheet["weatherContext"], "ctx1");
    EXPECT_EQ(sheet["weatherSource"], "Open-Meteo · 1");

    applyLookup(sheet, primary, "ctx2", weatherValues("Rain"), "Open-Meteo · 2", "weather");
    EXPECT_EQ(sheet["weather"], "Rain");
    EXPECT_EQ(sheet["auto.weather"], "Rain");

    sheet.set("weather", "Rain, windy"); // the user's edit wins over later lookups
    applyLookup(sheet, primary, "ctx3", weatherValues("Snow"), "Open-Meteo · 3", "weather");
    EXPECT_EQ(sheet["weather"], "Rain, windy");
    EXPECT_EQ(sheet["auto.weather"], "Rain");
    EXPECT_EQ(sheet["weatherContext"], "ctx3");
    EXPECT_EQ(sheet["weatherSource"], "Open-Meteo · 3");
}

TEST(CallSheetLookup, TypedValuesWithoutCopyAreNeverOverwritten)
{
    CallSheet sheet = sheetOn("2025-01-04T12:00:00-05:00", "America/New_York");
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "hospitalPhone"), "555-0100");
    applyLookup(sheet, site, "12 Main St",
                {{"hospital", "General"}, {"hospitalAddress", "1 Care Rd"}, {"hospitalPhone", "555-0999"}},
                "Apple Maps · now", "hospital");
    EXPECT_EQ(sheet[siteKey(sheet, site, "hospitalPhone")], "555-0100");
    EXPECT_EQ(sheet.fields.count(siteKey(sheet, site, "auto.hospitalPhone")), 0u);
    EXPECT_EQ(sheet[siteKey(sheet, site, "hospital")], "General");
    EXPECT_EQ(sheet["site." + site.text() + ".auto.hospital"], "General");
    EXPECT_EQ(sheet[siteKey(sheet, site, "hospitalContext")], "12 Main St");
}

TEST(CallSheetLookup, EmptyResultsOrUnknownSitesChangeNothing)
{
    CallSheet sheet = sheetOn("2025-01-04T12:00:00-05:00", "America/New_York");
    sheet.set("weather", "Fog");
    const CallSheet before = sheet;
    applyLookup(sheet, primarySiteID(sheet), "ctx", {{"weather", ""}, {"sunrise", ""}}, "src", "weather");
    applyLookup(sheet, primarySiteID(sheet), "ctx", {}, "src", "weather");
    applyLookup(sheet, Uuid::random(), "ctx", weatherValues("Sun"), "src", "weather");
    EXPECT_EQ(sheet, before);

    applyLookup(sheet, primarySiteID(sheet), "ctx", {{"weather", ""}, {"sunrise", "06:00"}}, "src", "weather");
    EXPECT_EQ(sheet["weather"], "Fog"); // an empty value never clears a field
    EXPECT_EQ(sheet["sunrise"], "06:00");
}

TEST(CallSheetLookup, ClearStaleLookup)
{
    CallSheet sheet = sheetOn("2025-01-04T12:00:00-05:00", "America/New_York");
    const Uuid primary = primarySiteID(sheet);
    applyLookup(sheet, primary, "ctx1", weatherValues("Sunny"), "src", "weather");
    sheet.set("sunset", "19:45"); // edited after the lookup
    const CallSheet before = sheet;
    clearStaleLookup(sheet, primary, "ctx1", "weather", lookupKeys("weather"));
    EXPECT_EQ(sheet, before);

    clearStaleLookup(sheet, primary, "ctx2", "weather", lookupKeys("weather"));
    EXPECT_EQ(sheet["weather"], "");
    EXPECT_EQ(sheet.fields.count("weather"), 1u);
    EXPECT_EQ(sheet["sunrise"], "");
    EXPECT_EQ(sheet["sunset"], "19:45");
    for (const char *copy : {"auto.weather", "auto.sunrise", "auto.sunset"})
        EXPECT_EQ(sheet.fields.count(copy), 0u) << copy;
    EXPECT_EQ(sheet["weatherSource"], "");
    EXPECT_EQ(sheet.fields.count("weatherSource"), 1u);
    EXPECT_EQ(sheet["weatherContext"], "ctx2");
}

TEST(CallSheetLookup, LookupContextSummarisesDayZoneAndAddresses)
{
    CallSheet sheet = sheetOn("2025-01-04T12:00:00-05:00", "America/New_York");
    EXPECT_EQ(lookupContext(sheet), "2025-01-04|America/New_York|" + primarySiteID(sheet).text() + ":");
    sheet.set("address", "1 Main St");
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "address"), "2 Side St");
    EXPECT_EQ(lookupContext(sheet), "2025-01-04|America/New_York|" + primarySiteID(sheet).text() + ":1 Main St|" +
                                        site.text() + ":2 Side St");
    EXPECT_EQ(weatherContext(sheet, site), "2025-01-04|America/New_York|2 Side St");
    EXPECT_EQ(hospitalContext(sheet, site), "2 Side St");
}

// A sheet with two locations whose weather and hospital lookups both ran for their current inputs.
struct LookedUp {
    CallSheet sheet = sheetOn("2025-01-04T12:00:00-05:00", "America/New_York");
    Uuid primary = primarySiteID(sheet);
    Uuid site;

    LookedUp()
    {
        sheet.set("address", "1 Main St");
        site = addSite(sheet);
        sheet.set(siteKey(sheet, site, "address"), "2 Side St");
        for (const Uuid &id : {primary, site}) {
            applyLookup(sheet, id, weatherContext(sheet, id), weatherValues("Sunny"), "Open-Meteo", "weather");
            applyLookup(sheet, id, hospitalContext(sheet, id),
                        {{"hospital", "General"}, {"hospitalAddress", "1 Care Rd"}, {"hospitalPhone", "555"}},
                        "Apple Maps", "hospital");
            sheet.set(siteKey(sheet, id, "resolvedAddress"), "resolved");
        }
    }
};

TEST(CallSheetLookup, InvalidateWithUnchangedInputsChangesNothing)
{
    LookedUp fixture;
    const CallSheet before = fixture.sheet;
    invalidateLookupContexts(fixture.sheet);
    EXPECT_EQ(fixture.sheet, before);
}

TEST(CallSheetLookup, ChangedAddressClearsOnlyThatLocation)
{
    LookedUp fixture;
    CallSheet &sheet = fixture.sheet;
    sheet.set(siteKey(sheet, fixture.site, "hospitalPhone"), "typed"); // the user's own value
    sheet.set(siteKey(sheet, fixture.site, "address"), "3 New St");
    invalidateLookupContexts(sheet);

    const auto key = [&](const char *k) { return siteKey(sheet, fixture.site, k); };
    EXPECT_EQ(sheet[key("weather")], "");
    EXPECT_EQ(sheet[key("hospital")], "");
    EXPECT_EQ(sheet[key("hospitalPhone")], "typed");
    EXPECT_EQ(sheet.fields.count(key("resolvedAddress")), 0u);
    EXPECT_EQ(sheet[key("weatherContext")], "2025-01-04|America/New_York|3 New St");
    EXPECT_EQ(sheet[key("hospitalContext")], "3 New St");
    EXPECT_EQ(sheet[key("hospitalSource")], "");

    EXPECT_EQ(sheet["weather"], "Sunny");
    EXPECT_EQ(sheet["hospital"], "General");
    EXPECT_EQ(sheet["resolvedAddress"], "resolved");
}

TEST(CallSheetLookup, ChangedDayOrZoneClearsOnlyWeather)
{
    for (bool changeZone : {false, true}) {
        LookedUp fixture;
        CallSheet &sheet = fixture.sheet;
        const std::string context = lookupContext(sheet);
        if (changeZone) {
            ASSERT_TRUE(setTimeZone(sheet, "America/Chicago"));
        } else {
            sheet.date = sheet.date.adding(86400);
        }
        EXPECT_NE(lookupContext(sheet), context);
        invalidateLookupContexts(sheet);
        for (const Uuid &id : {fixture.primary, fixture.site}) {
            EXPECT_EQ(sheet[siteKey(sheet, id, "weather")], "");
            EXPECT_EQ(sheet[siteKey(sheet, id, "sunrise")], "");
            EXPECT_EQ(sheet[siteKey(sheet, id, "hospital")], "General");
            EXPECT_EQ(sheet[siteKey(sheet, id, "resolvedAddress")], "resolved");
            EXPECT_EQ(sheet[siteKey(sheet, id, "hospitalSource")], "Apple Maps");
        }
    }
}

TEST(CallSheetLookup, RemovingALocationRemovesItsBookkeeping)
{
    LookedUp fixture;
    removeSite(fixture.sheet, fixture.site);
    for (const auto &[key, value] : fixture.sheet.fields)
        EXPECT_EQ(key.find(fixture.site.text()), std::string::npos) << key;
}

} // namespace
} // namespace halvo

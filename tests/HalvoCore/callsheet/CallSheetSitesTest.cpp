#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetKeys.h"
#include "callsheet/CallSheetSites.h"
#include "model/Codec.h"

#include <gtest/gtest.h>

#include <limits>

namespace halvo {
namespace {

using test::uuid;

const Uuid idA = uuid("00000000-0000-4000-8000-00000000000A");
const Uuid idB = uuid("00000000-0000-4000-8000-00000000000B");
const Uuid idC = uuid("00000000-0000-4000-8000-00000000000C");

TEST(CallSheetKeys, PlainIntegerReading)
{
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases{
        {"0", 0},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"１", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(CallSheetKeys::readInteger(text), value) << text;
    EXPECT_EQ(CallSheetKeys::readTrimmedInteger("\u3000 12\n"), 12);
}

TEST(CallSheetSites, NewSheetHasOnlyThePrimaryLocation)
{
    const CallSheet sheet = CallSheet::make(Date{});
    const auto list = sites(sheet);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, primarySiteID(sheet));
    EXPECT_EQ(list[0].values.size(), 15u);
    for (const auto &[key, value] : list[0].values)
        EXPECT_EQ(value, "") << key;
    EXPECT_TRUE(plans(sheet).empty());
    EXPECT_TRUE(memos(sheet).empty());
}

TEST(CallSheetSites, PrimarySiteIdIsStableAndPerSheet)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.id = uuid("12345678-9ABC-4DEF-8123-456789ABCDEF");
    EXPECT_EQ(primarySiteID(sheet), Codec::stableID("CallSheet.primary.12345678-9ABC-4DEF-8123-456789ABCDEF"));
    EXPECT_EQ(primarySiteID(sheet), primarySiteID(sheet));
    EXPECT_NE(primarySiteID(sheet), primarySiteID(CallSheet::make(Date{})));
}

TEST(CallSheetSites, SiteKeysOfPrimaryAndFurtherLocations)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid primary = primarySiteID(sheet);
    EXPECT_EQ(siteKey(sheet, primary, "name"), "location");
    EXPECT_EQ(siteKey(sheet, primary, "address"), "address");
    EXPECT_EQ(siteKey(sheet, primary, "auto.weather"), "auto.weather");
    EXPECT_EQ(siteKey(sheet, primary, "Name"), "Name");
    EXPECT_EQ(siteKey(sheet, idA, "name"), "site." + idA.text() + ".name");
    EXPECT_EQ(planKey(idA, "start"), "plan." + idA.text() + ".start");
    EXPECT_EQ(siteReference(sheet, primary), "primary");
    EXPECT_EQ(siteReference(sheet, idA), idA.text());

    sheet.set("location", "Studio 4");
    sheet.set("resolvedAddress", "4 Dock Rd");
    sheet.set("order", "3"); // a plain key, not part of the primary location
    const CallSheetSite first = sites(sheet).front();
    EXPECT_EQ(first["name"], "Studio 4");
    EXPECT_EQ(first["resolvedAddress"], "4 Dock Rd");
    EXPECT_EQ(first.values.count("order"), 0u);
}

TEST(CallSheetSites, AddSiteWritesNameThenNextOrder)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid first = addSite(sheet);
    EXPECT_EQ(sheet.fields, (std::map<std::string, std::string>{
                                {"site." + first.text() + ".name", ""},
                                {"site." + first.text() + ".order", "1"},
                            }));
    const Uuid second = addSite(sheet);
    EXPECT_EQ(sheet["site." + second.text() + ".order"], "2");

    CallSheet other = CallSheet::make(Date{});
    other.set(siteKey(other, idA, "order"), "7");
    other.set(siteKey(other, idB, "order"), "x");
    const Uuid next = addSite(other);
    EXPECT_EQ(other[siteKey(other, next, "order")], "8");
    const auto list = sites(other);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].id, idB); // unreadable order sorts as 0
    EXPECT_EQ(list[2].id, idA);
    EXPECT_EQ(list[3].id, next);
    EXPECT_EQ(list[3].values, (std::map<std::string, std::string>{{"name", ""}, {"order", "8"}}));
}

TEST(CallSheetSites, NextOrderSaturates)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(planKey(idA, "order"), "9223372036854775807");
    const Uuid plan = addPlan(sheet);
    EXPECT_EQ(sheet[planKey(plan, "order")], "9223372036854775807");
    sheet.set("memo." + idA.text() + ".order", "9223372036854775807");
    const Uuid memo = addMemo(sheet);
    EXPECT_EQ(sheet[memoOrderKey(memo)], "9223372036854775807");
    sheet.set(siteKey(sheet, idA, "order"), "9223372036854775807");
    const Uuid site = addSite(sheet);
    EXPECT_EQ(sheet[siteKey(sheet, site, "order")], "9223372036854775807");
}

TEST(CallSheetSites, NegativeOrdersGiveNegativeOrZeroNext)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(planKey(idA, "order"), "-3");
    const Uuid plan = addPlan(sheet);
    EXPECT_EQ(sheet[planKey(plan, "order")], "-2");
}

TEST(CallSheetSites, EntryOrderAndTies)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(planKey(idC, "order"), "1");
    sheet.set(planKey(idB, "event"), "no order");
    sheet.set(planKey(idA, "order"), "-1");
    sheet.set(planKey(uuid("00000000-0000-4000-8000-000000000001"), "order"), "0");
    const auto list = plans(sheet);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, idA);
    EXPECT_EQ(list[1].id, uuid("00000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(list[2].id, idB);
    EXPECT_EQ(list[3].id, idC);
}

TEST(CallSheetSites, OnlyCanonicalIdKeysFormEntries)
{
    CallSheet sheet = CallSheet::make(Date{});
    const std::string lower = "plan.0000000a-0000-4000-8000-00000000000a.event";
    sheet.set(lower, "lower case");
    sheet.set("plan.not-a-uuid.event", "junk");
    sheet.set("plan." + idA.text(), "no dot after the id");
    sheet.set("memo." + idB.text() + "x.text", "id followed by more than a dot");
    EXPECT_TRUE(plans(sheet).empty());
    EXPECT_TRUE(memos(sheet).empty());
    const CallSheet before = sheet;
    removePlan(sheet, idA);
    EXPECT_EQ(sheet, before);

    sheet.set("memo." + idC.text() + ".text", "Alone is enough");
    const auto list = memos(sheet);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (CallSheetMemo{idC, "Alone is enough"}));
}

TEST(CallSheetSites, PlanDuration)
{
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases{
        {"90", 90}, {" 90 \n", 90}, {"10080", 10080}, {"+5", 5}, {"1", 1},
        {"0", std::nullopt}, {"10081", std::nullopt}, {"1.5", std::nullopt}, {"-5", std::nullopt},
        {"", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &[text, minutes] : cases) {
        CallSheetPlan plan{idA, {{"duration", text}}};
        EXPECT_EQ(plan.duration(), minutes) << text;
    }
    EXPECT_EQ(CallSheetPlan{}.duration(), std::nullopt);
}

TEST(CallSheetSites, ReferencedSiteAndPlanAddress)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set("location", "Main lot");
    const Uuid second = addSite(sheet);
    sheet.set(siteKey(sheet, second, "name"), "Second site");
    sheet.set(siteKey(sheet, second, "address"), "Second street");
    const Uuid plan = addPlan(sheet);
    sheet.set(planKey(plan, "address"), "Own address");

    const auto resolve = [&](const std::string &reference) {
        sheet.set(planKey(plan, "siteID"), reference);
        return plans(sheet).front();
    };
    EXPECT_EQ(referencedSite(sheet, resolve("primary"))->id, primarySiteID(sheet));
    EXPECT_EQ(planAddress(sheet, resolve("primary")), "Main lot");
    EXPECT_EQ(referencedSite(sheet, resolve(primarySiteID(sheet).text()))->id, primarySiteID(sheet));
    EXPECT_EQ(referencedSite(sheet, resolve(second.text()))->id, second);
    EXPECT_EQ(planAddress(sheet, resolve(second.text())), "Second site · Second street");
    EXPECT_FALSE(referencedSite(sheet, resolve("")));
    EXPECT_EQ(planAddress(sheet, resolve("")), "Own address");
    EXPECT_FALSE(referencedSite(sheet, resolve(idC.text())));
    EXPECT_EQ(planAddress(sheet, resolve(idC.text())), "Own address");
    EXPECT_FALSE(referencedSite(sheet, resolve("Primary")));

    sheet.set(siteKey(sheet, second, "name"), "");
    EXPECT_EQ(planAddress(sheet, resolve(second.text())), "Second street");
    sheet.set(siteKey(sheet, second, "address"), "");
    EXPECT_EQ(planAddress(sheet, resolve(second.text())), "");
}

TEST(CallSheetSites, RemovingASiteHandsItsAddressToItsEntries)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "name"), "Second site");
    sheet.set(siteKey(sheet, site, "address"), "Second street");
    sheet.set(siteKey(sheet, site, "auto.weather"), "Sunny");
    sheet.set(siteKey(sheet, site, "weatherContext"), "ctx");
    const Uuid first = addPlan(sheet);
    const Uuid second = addPlan(sheet);
    const Uuid other = addPlan(sheet);
    sheet.set(planKey(first, "siteID"), site.text());
    sheet.set(planKey(second, "siteID"), site.text());
    sheet.set(planKey(other, "siteID"), "primary");

    removeSite(sheet, site);
    EXPECT_EQ(sites(sheet).size(), 1u);
    for (const auto &[key, value] : sheet.fields)
        EXPECT_NE(key.rfind("site." + site.text() + ".", 0), 0u) << key;
    for (const Uuid &id : {first, second}) {
        EXPECT_EQ(sheet[planKey(id, "siteID")], "");
        EXPECT_EQ(sheet[planKey(id, "address")], "Second site · Second street");
    }
    EXPECT_EQ(sheet[planKey(other, "siteID")], "primary");
    EXPECT_EQ(sheet.fields.count(planKey(other, "address")), 0u);

    const CallSheet before = sheet;
    removeSite(sheet, primarySiteID(sheet));
    removeSite(sheet, idC);
    EXPECT_EQ(sheet, before);
}

TEST(CallSheetSites, RemovingASiteKeepsTheAddressOfEntriesReferringInLowerCase)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "name"), "Barn");
    const Uuid plan = addPlan(sheet);
    sheet.set(planKey(plan, "siteID"), QString::fromStdString(site.text()).toLower().toStdString());
    EXPECT_EQ(planAddress(sheet, plans(sheet).front()), "Barn");
    removeSite(sheet, site);
    EXPECT_EQ(sheet[planKey(plan, "address")], "Barn");
    EXPECT_EQ(sheet[planKey(plan, "siteID")], "");
}

TEST(CallSheetSites, AddAndRemovePlansAndMemos)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid plan = addPlan(sheet);
    EXPECT_EQ(sheet[planKey(plan, "event")], "");
    EXPECT_EQ(sheet.fields.count(planKey(plan, "event")), 1u);
    EXPECT_EQ(sheet[planKey(plan, "order")], "1");
    const Uuid memo = addMemo(sheet);
    EXPECT_EQ(sheet.fields.count(memoTextKey(memo)), 1u);
    EXPECT_EQ(sheet["memo." + memo.text() + ".order"], "1");
    const Uuid memo2 = addMemo(sheet);
    EXPECT_EQ(sheet[memoOrderKey(memo2)], "2");
    sheet.set(memoTextKey(memo2), "Second");
    EXPECT_EQ(memos(sheet), (std::vector<CallSheetMemo>{{memo, ""}, {memo2, "Second"}}));

    sheet.set("planner", "unrelated");
    removePlan(sheet, plan);
    removeMemo(sheet, memo);
    EXPECT_TRUE(plans(sheet).empty());
    EXPECT_EQ(memos(sheet), (std::vector<CallSheetMemo>{{memo2, "Second"}}));
    EXPECT_EQ(sheet["planner"], "unrelated");
}

TEST(CallSheetSites, ViewsAreDetachedCopies)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid plan = addPlan(sheet);
    CallSheetPlan view = plans(sheet).front();
    view.set("event", "Changed in the copy");
    EXPECT_EQ(view["event"], "Changed in the copy");
    EXPECT_EQ(sheet[planKey(plan, "event")], "");
}

TEST(CallSheetSites, ViewsSurviveTheJsonRoundTrip)
{
    CallSheet sheet = CallSheet::make(Date{});
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "name"), "Warehouse");
    const Uuid plan = addPlan(sheet);
    sheet.set(planKey(plan, "start"), "09:17");
    sheet.set(planKey(plan, "event"), "Load in");
    sheet.set(planKey(plan, "siteID"), site.text());
    const Uuid memo = addMemo(sheet);
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "First line of the paragraph\nSecond line, 第二行\n";
    text += "End";
    sheet.set(memoTextKey(memo), text);

    const CallSheet read = Codec::decode<CallSheet>(Codec::encode(sheet));
    EXPECT_EQ(read, sheet);
    EXPECT_EQ(sites(read), sites(sheet));
    EXPECT_EQ(plans(read), plans(sheet));
    EXPECT_EQ(memos(read), memos(sheet));
    EXPECT_EQ(memos(read).front().text, text);
}

} // namespace
} // namespace halvo

#include "CalendarFixture.h"

#include "callsheet/CallSheetDays.h"

namespace halvo::cal::test {

namespace {

bool newYork() { return std::string(testZone()) == "America/New_York"; }

std::vector<AgendaItem> dayOf(HalvoStore &store, Date day)
{
    return daily(store.locations(), store.callSheetLocations(), day, pageZone());
}

} // namespace

// Which days list a shot: the day's true length counts (23 and 25 hours in New York).
TEST_F(CalendarTest, ShotsAreListedOnEveryDayTheirSpanTouches)
{
    struct Case {
        const char *name;
        Date start;
        std::int64_t minutes;
        QDate day;
        bool inNewYork, inShanghai;
    };
    const Case cases[] = {
        {"23:00 for 2 h, its own day", at(2026, 3, 14, 23), 120, {2026, 3, 14}, true, true},
        {"23:00 for 2 h, the next day", at(2026, 3, 14, 23), 120, {2026, 3, 15}, true, true},
        {"ends exactly at midnight", at(2026, 3, 14, 23), 60, {2026, 3, 15}, false, false},
        {"starts exactly at midnight, day before", at(2026, 3, 15), 30, {2026, 3, 14}, false, false},
        {"starts exactly at midnight, its day", at(2026, 3, 15), 30, {2026, 3, 15}, true, true},
        {"23 h from midnight on a 23-hour day", at(2026, 3, 8), 1380, {2026, 3, 9}, false, false},
        {"23 h 1 min from midnight on a 23-hour day", at(2026, 3, 8), 1381, {2026, 3, 9}, true, false},
        {"24 h from midnight on a 25-hour day", at(2026, 11, 1), 1440, {2026, 11, 2}, false, false},
        {"25 h from midnight on a 25-hour day", at(2026, 11, 1), 1500, {2026, 11, 2}, false, true},
    };
    for (const Case &c : cases) {
        load({project("P", {shot("1", c.start, c.minutes)})});
        const auto items = dayOf(*store, *startOf(c.day, pageZone()));
        EXPECT_EQ(items.size(), (newYork() ? c.inNewYork : c.inShanghai) ? 1u : 0u) << c.name;
        for (const AgendaItem &item : items)
            EXPECT_EQ(item.start, c.start) << c.name << ": the start stays the shot's own";
    }
}

TEST_F(CalendarTest, CancelledAndUnscheduledShotsGiveNoItems)
{
    Shot cancelled = shot("1", at(2026, 3, 14, 9));
    cancelled.cancelled = true;
    CallSheet sheet = sheetOn(2026, 3, 14);
    sheet.set("generalCall", "07:00");
    load({project("P", {cancelled, shot("2", std::nullopt)}, {sheet})});
    EXPECT_EQ(store->locations().size(), 2u);
    const auto items = dayOf(*store, at(2026, 3, 14, 12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, AgendaItem::Kind::callSheet);
    EXPECT_EQ(itemStart(AgendaItem{AgendaItem::Kind::shot, store->locations()[1], {}, {}, {}, {}}), distantPast());

    load({});
    EXPECT_TRUE(store->locations().empty());
    EXPECT_TRUE(store->callSheetLocations().empty());
    EXPECT_TRUE(dayOf(*store, now).empty());
}

TEST_F(CalendarTest, ACallSheetAndItsRunningOrderEntry)
{
    CallSheet sheet = sheetOn(2026, 3, 14);
    sheet.set("generalCall", "07:00");
    const Uuid entry = addEntry(sheet, "09:17");
    load({project("P", {}, {sheet})});
    auto items = dayOf(*store, at(2026, 3, 14, 12));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, AgendaItem::Kind::callSheet);
    EXPECT_EQ(items[0].start, at(2026, 3, 14, 7));
    EXPECT_EQ(items[1].kind, AgendaItem::Kind::plan);
    EXPECT_EQ(items[1].start, at(2026, 3, 14, 9, 17));
    EXPECT_EQ(items[1].id, planItemID(sheet.id, entry));
    EXPECT_NE(items[1].id, sheet.id);
    EXPECT_EQ(itemStart(items[1]), items[1].start);

    removePlan(sheet, entry);
    load({project("P", {}, {sheet})});
    items = dayOf(*store, at(2026, 3, 14, 12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, AgendaItem::Kind::callSheet);
}

TEST_F(CalendarTest, TheCallTimeFallsBackToTheShootingStart)
{
    struct Case {
        const char *generalCall, *shootingStart;
        std::optional<Date> callTime;
    };
    const Case cases[] = {
        {"07:00", "08:30", at(2026, 3, 14, 7)},
        {"  ", "08:30", at(2026, 3, 14, 8, 30)},
        {"", "", std::nullopt},
        {"soon", "8.30", std::nullopt},
    };
    for (const Case &c : cases) {
        CallSheet sheet = sheetOn(2026, 3, 14);
        sheet.set("generalCall", c.generalCall);
        sheet.set("shootingStart", c.shootingStart);
        addEntry(sheet, "11:00");
        load({project("P", {}, {sheet})});
        const auto items = dayOf(*store, at(2026, 3, 14, 12));
        ASSERT_EQ(items.size(), c.callTime ? 2u : 1u) << c.generalCall;
        if (c.callTime) {
            EXPECT_EQ(items[0].start, *c.callTime);
        }
        EXPECT_EQ(items.back().kind, AgendaItem::Kind::plan) << "entries still give items";
    }
}

// A sheet kept in Tokyo calls at 07:00 on 14 March there: 18:00 on the 13th in New York and
// 06:00 on the 14th in Shanghai.
TEST_F(CalendarTest, ASheetInAnotherZoneIsListedOnTheDayOfItsCallInstant)
{
    CallSheet sheet = sheetOn(2026, 3, 14, "Asia/Tokyo");
    sheet.set("generalCall", "07:00");
    load({project("P", {}, {sheet})});
    const QDate expected = newYork() ? QDate(2026, 3, 13) : QDate(2026, 3, 14);
    for (const QDate day : {QDate(2026, 3, 13), QDate(2026, 3, 14)})
        EXPECT_EQ(dayOf(*store, *startOf(day, pageZone())).size(), day == expected ? 1u : 0u) << day.toString().toStdString();
}

TEST_F(CalendarTest, EqualStartsOrderByIdentifierText)
{
    Shot s = shot("1", at(2026, 3, 14, 9));
    CallSheet sheet = sheetOn(2026, 3, 14);
    sheet.set("generalCall", "09:00");
    for (const bool shotFirst : {true, false}) {
        s.id = id(shotFirst ? "00000000-0000-0000-0000-00000000000A" : "00000000-0000-0000-0000-00000000000C");
        sheet.id = id("00000000-0000-0000-0000-00000000000B");
        load({project("P", {s}, {sheet})});
        showDay(at(2026, 3, 14, 12));
        EXPECT_EQ(agendaKinds(), shotFirst ? QStringList({"shot", "sheet"}) : QStringList({"sheet", "shot"}));
    }
    // An entry at the same minute as its sheet sorts by its own stable id.
    CallSheet withEntry = sheetOn(2026, 3, 14);
    withEntry.set("generalCall", "09:00");
    const Uuid entry = addEntry(withEntry, "09:00");
    load({project("P", {}, {withEntry})});
    const auto items = dayOf(*store, at(2026, 3, 14, 12));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind == AgendaItem::Kind::plan, planItemID(withEntry.id, entry) < withEntry.id);
}

TEST_F(CalendarTest, EntryIdentitiesAreStableAndDistinct)
{
    const Uuid sheetID = id("6B1C7F7E-0D7B-4B7A-9E59-2C4C2B0E7A11");
    const Uuid a = id("0F3A5D39-6E0C-4C8B-8D5F-8B77B1B0C222"), b = id("0F3A5D39-6E0C-4C8B-8D5F-8B77B1B0C223");
    EXPECT_EQ(planItemID(sheetID, a), planItemID(sheetID, a));
    EXPECT_EQ(planItemID(sheetID, a), Codec::stableID("6B1C7F7E-0D7B-4B7A-9E59-2C4C2B0E7A110F3A5D39-6E0C-4C8B-8D5F-8B77B1B0C222"));
    EXPECT_NE(planItemID(sheetID, a), planItemID(sheetID, b));
    EXPECT_NE(planItemID(sheetID, a), sheetID);
}

// The shots of one start keep the day order of shots (by code); sheets keep their places.
TEST_F(CalendarTest, ShotsSharingAStartFollowTheirCodesAroundOtherItems)
{
    Shot ten = shot("10", at(2026, 3, 14, 9)), two = shot("2", at(2026, 3, 14, 9));
    ten.id = id("00000000-0000-0000-0000-000000000001");
    two.id = id("00000000-0000-0000-0000-000000000003");
    CallSheet sheet = sheetOn(2026, 3, 14);
    sheet.id = id("00000000-0000-0000-0000-000000000002");
    sheet.set("generalCall", "09:00");
    load({project("P", {ten, two}, {sheet})});
    const auto items = dayOf(*store, at(2026, 3, 14, 12));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].shot.shot->code, "2");
    EXPECT_EQ(items[1].kind, AgendaItem::Kind::callSheet);
    EXPECT_EQ(items[2].shot.shot->code, "10");
}

TEST_F(CalendarTest, TheDayListOfShotsFollowsStartThenNaturalCode)
{
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, int>> shots; // code, minutes after 08:00
        std::vector<int> order;                         // indexes into shots
    };
    const Case cases[] = {
        {"2 before 10", {{"10", 60}, {"2", 60}}, {1, 0}},
        {"3A before 10", {{"10", 60}, {"3A", 60}}, {1, 0}},
        {"08:30 99 before 09:00 1", {{"1", 60}, {"99", 30}}, {1, 0}},
        {"2, 10, 10A", {{"10A", 60}, {"2", 60}, {"10", 60}}, {1, 2, 0}},
        {"case and width ignored", {{"a2", 60}, {"\xEF\xBC\xA1" "1", 60}}, {1, 0}},
        {"leading zeros by value", {{"010", 60}, {"9", 60}}, {1, 0}},
        {"equal code and start keep library order", {{"5", 60}, {"5", 60}}, {0, 1}},
    };
    for (const Case &c : cases) {
        std::vector<Shot> shots;
        for (const auto &[code, minutes] : c.shots)
            shots.push_back(shot(code, at(2026, 3, 14, 8).adding(60.0 * minutes)));
        load({project("P", shots)});
        showDay(at(2026, 3, 14, 12));
        std::vector<Uuid> expected, listed;
        for (int index : c.order)
            expected.push_back(shots[std::size_t(index)].id);
        for (const ShotLocation &location : page.dailyShots())
            listed.push_back(location.shot->id);
        EXPECT_EQ(listed, expected) << c.name;
        std::vector<ShotLocation> sorted = store->locations();
        sortDayOrder(sorted);
        EXPECT_EQ(sorted.front().shot->id, expected.front()) << c.name;
    }
}

TEST_F(CalendarTest, EqualCodesInTwoActsKeepTheActOrder)
{
    Project p = project("P", {shot("4", at(2026, 3, 14, 9))});
    Act second = Act::make("Second");
    second.shots.push_back(shot("4", at(2026, 3, 14, 9)));
    p.acts.insert(p.acts.begin(), second);
    load({p});
    showDay(at(2026, 3, 14, 12));
    const auto listed = page.dailyShots();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].act->title, "Second");
}

TEST(NaturalCompare, OrdersCodesAsFileNames)
{
    EXPECT_LT(naturalCompare("2", "10"), 0);
    EXPECT_LT(naturalCompare("10", "10A"), 0);
    EXPECT_LT(naturalCompare("3A", "10"), 0);
    EXPECT_EQ(naturalCompare("5", "5"), 0);
    // Codes equal but for case still get one fixed order, the same both ways round.
    EXPECT_NE(naturalCompare("a1", "A1"), 0);
    EXPECT_EQ(naturalCompare("a1", "A1"), -naturalCompare("A1", "a1"));
    EXPECT_LT(naturalCompare("A1", "a2"), 0);
}

} // namespace halvo::cal::test

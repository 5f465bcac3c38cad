#include "CallSheetFixture.h"

#include "CallSheetWorkspace.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;
using halvo::pages::callsheet::CallSheetWorkspace;

namespace {

class WorkspaceTest : public CallSheetStoreTest {
protected:
    void SetUp() override
    {
        CallSheetStoreTest::SetUp();
        CallSheet sheet = sheetOn(at(2026, 6, 14, 4, 0), "Asia/Shanghai");
        sheet.set("address", "1 Pier Rd");
        sheetID = addSheet(sheet);
        ASSERT_TRUE(store->flush());
    }

    std::unique_ptr<CallSheetWorkspace> workspace()
    {
        auto w = std::make_unique<CallSheetWorkspace>();
        w->setStore(store.get());
        w->setProjectId(qs(projectID));
        w->setSheetId(qs(sheetID));
        return w;
    }

    // Weather and hospital values as a lookup leaves them on the primary location.
    void lookUp()
    {
        store->updateProject(projectID, [&](Project &p) {
            auto list = p.callSheets();
            CallSheet &s = list.back();
            const Uuid site = primarySiteID(s);
            applyLookup(s, site, weatherContext(s, site), {{"weather", "Sunny"}}, "forecast", weatherGroup);
            applyLookup(s, site, hospitalContext(s, site), {{"hospital", "General"}}, "map", hospitalGroup);
            p.setCallSheets(std::move(list));
        });
    }

    Uuid sheetID;
};

} // namespace

TEST_F(WorkspaceTest, EditsClearOnlyTheLookupResultsWhoseContextChanged)
{
    struct Case {
        const char *name;
        std::function<void(CallSheetWorkspace &)> change;
        bool weatherKept, hospitalKept;
    };
    const std::vector<Case> cases = {
        {"address", [](CallSheetWorkspace &w) { w.setField("address", "2 Dock St"); }, false, false},
        {"date", [](CallSheetWorkspace &w) { w.setShootDay(QDate(2026, 6, 15)); }, false, true},
        {"zone", [](CallSheetWorkspace &w) { w.setTimeZone("America/New_York"); }, false, true},
        {"other field", [](CallSheetWorkspace &w) { w.setField("company", "North"); }, true, true},
        {"unknown zone", [](CallSheetWorkspace &w) { w.setTimeZone("Mars/Olympus"); }, true, true},
    };
    for (const Case &c : cases) {
        lookUp();
        auto w = workspace();
        c.change(*w);
        const CallSheet s = stored(sheetID);
        EXPECT_EQ(s["weather"] == "Sunny", c.weatherKept) << c.name;
        EXPECT_EQ(s["hospital"] == "General", c.hospitalKept) << c.name;
        EXPECT_EQ(w->lookupContext(), lookupContext(s)) << c.name;
        store->updateProject(projectID, [&](Project &p) {
            auto list = p.callSheets();
            list.back().set("address", "1 Pier Rd");
            setTimeZone(list.back(), "Asia/Shanghai");
            list.back().date = at(2026, 6, 14, 4, 0);
            p.setCallSheets(std::move(list));
        });
        EXPECT_EQ(w->lookupContext(), lookupContext(stored(sheetID))) << c.name << ", changed in the store";
    }
    // A value the user typed over the automatic one stays.
    lookUp();
    auto w = workspace();
    w->setField("weather", "Rain later");
    w->setField("address", "3 Quay");
    EXPECT_EQ(stored(sheetID)["weather"], "Rain later");
}

TEST_F(WorkspaceTest, TheBackgroundTotalLineFollowsItsRowsAndAnnouncesOnlyChanges)
{
    auto w = workspace();
    ASSERT_TRUE(w->selectSection(2));
    QSignalSpy announced(w.get(), &CallSheetWorkspace::backgroundTotalLineChanged);
    w->addRow("backgroundRow");
    clock += 1; // past the creation gate's double-click interval
    w->addRow("backgroundRow");
    const auto rows = tableRows(stored(sheetID), backgroundTable);
    ASSERT_EQ(rows.size(), 2u);
    const auto count = [&](std::size_t row) { return tableKey(backgroundTable, rows[row].id, "count"); };
    struct Step {
        const char *name;
        std::function<void()> change;
        QString line;
        bool announces;
    };
    const std::vector<Step> steps = {
        {"one row counted", [&] { w->setField(QString::fromStdString(count(0)), "12"); }, "", false},
        {"both rows counted", [&] { w->setField(QString::fromStdString(count(1)), "8"); }, "Exported total: 20", true},
        {"an unrelated field", [&] { w->setField("company", "North"); }, "Exported total: 20", false},
        {"a row recounted", [&] { w->setField(QString::fromStdString(count(1)), "9"); }, "Exported total: 21", true},
        {"a typed total", [&] { w->setField("backgroundTotal", "40"); }, "Exported total: 40", true},
        {"in Chinese", [&] { store->preferences().setLanguage("zh"); }, "导出总数：40", true},
        {"the total cleared", [&] { w->setField("backgroundTotal", ""); }, "导出总数：21", true},
    };
    store->preferences().setLanguage("en");
    announced.clear();
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(w->backgroundTotalLine(), step.line) << step.name;
        EXPECT_EQ(announced.count(), step.announces ? 1 : 0) << step.name;
        announced.clear();
    }
}

TEST_F(WorkspaceTest, ZoneAndDateKeepTheShownDayAtNoon)
{
    auto w = workspace();
    EXPECT_EQ(w->shootDay(), QDate(2026, 6, 14));
    w->setTimeZone("America/New_York");
    EXPECT_EQ(w->timeZoneId(), "America/New_York");
    EXPECT_EQ(w->shootDay(), QDate(2026, 6, 14));
    EXPECT_EQ(stored(sheetID).date, at(2026, 6, 14, 12, 0, "America/New_York"));
    w->setTimeZone("America/Santiago");
    w->setShootDay(QDate(2022, 9, 11));
    EXPECT_EQ(stored(sheetID).date, at(2022, 9, 11, 12, 0, "America/Santiago"));
    w->setTimeZone("America/Havana");
    w->setShootDay(QDate(2024, 11, 3));
    EXPECT_EQ(stored(sheetID).date, at(2024, 11, 3, 12, 0, "America/Havana"));
}

TEST_F(WorkspaceTest, RemovalsAreConfirmedAndOneUndoStep)
{
    auto w = workspace();
    w->addPerson();
    clock += 1;
    w->addPlan();
    w->addMemo();
    w->addSite();
    w->addRow("backgroundRow");
    CallSheet s = stored(sheetID);
    const Uuid person = s.people.back().id;
    w->setField(QString::fromStdString(CallSheet::personKey(person, "castID")), "C1");
    s = stored(sheetID);
    struct Case { const char *kind; Uuid id; const char *table; std::function<bool(const CallSheet &)> gone; };
    const std::vector<Case> cases = {
        {"person", person, "", [](const CallSheet &x) { return x.people.empty(); }},
        {"plan", plans(s)[0].id, "", [](const CallSheet &x) { return plans(x).empty(); }},
        {"memo", memos(s)[0].id, "", [](const CallSheet &x) { return memos(x).empty(); }},
        {"site", sites(s)[1].id, "", [](const CallSheet &x) { return sites(x).size() == 1; }},
        {"table", tableRows(s, backgroundTable)[0].id, "backgroundRow",
         [](const CallSheet &x) { return tableRows(x, backgroundTable).empty(); }},
    };
    for (const Case &c : cases) {
        const CallSheet before = stored(sheetID);
        w->requestRemoval(c.kind, qs(c.id), c.table);
        EXPECT_TRUE(w->removalPending());
        w->cancelRemoval();
        EXPECT_FALSE(w->removalPending());
        EXPECT_EQ(stored(sheetID), before) << c.kind;
        w->requestRemoval(c.kind, qs(c.id), c.table);
        w->confirmRemoval();
        EXPECT_TRUE(c.gone(stored(sheetID))) << c.kind;
        store->undo();
        EXPECT_EQ(stored(sheetID), before) << c.kind << ": one undo step brings it back";
    }
    w->requestRemoval("person", qs(person));
    w->confirmRemoval();
    EXPECT_EQ(stored(sheetID)[CallSheet::personKey(person, "castID")], "C1") << "extras stay";
}

TEST_F(WorkspaceTest, TabsAreRememberedAndSwitchOnlyAfterASave)
{
    auto w = workspace();
    EXPECT_EQ(w->section(), 0);
    w->setField("company", "North");
    EXPECT_TRUE(store->saving().pending());
    EXPECT_TRUE(w->selectSection(3));
    EXPECT_FALSE(store->saving().pending());
    EXPECT_EQ(store->documents().callSheetSections()[sheetID], 3);
    EXPECT_EQ(workspace()->section(), 3);
    store->documents().callSheetSections()[sheetID] = 6;
    EXPECT_EQ(workspace()->content(), 5);

    // A change the project no longer permits cannot be saved: the tab stays.
    w->setField("company", "South");
    makeReadOnly();
    EXPECT_FALSE(w->selectSection(1));
    EXPECT_EQ(w->section(), 3);
}

TEST_F(WorkspaceTest, EachTabLoadsItsFileAndOnlyTheLocationsTabTakesLookups)
{
    struct Case { int section; const char *file; bool lookups; };
    const Case cases[] = {{0, "ShootDayTab.qml", false},     {1, "CallSheetLocationsTab.qml", true},
                          {2, "PeopleTab.qml", false},       {3, "RunningOrderTab.qml", false},
                          {4, "NotesTab.qml", false},        {5, "DetailsTab.qml", false},
                          {9, "DetailsTab.qml", false},      {-1, "DetailsTab.qml", false}};
    auto w = workspace();
    for (const Case &c : cases) {
        ASSERT_TRUE(w->selectSection(c.section));
        EXPECT_EQ(w->tabSource(), QUrl(QStringLiteral("qrc:/Halvo/Pages/") + c.file)) << c.section;
        EXPECT_EQ(w->tabTakesLookups(), c.lookups) << c.section;
    }
}

TEST_F(WorkspaceTest, ReturningToATabRestoresWhereItWasLeft)
{
    auto w = workspace();
    EXPECT_EQ(w->enterTab(0), 0); // first tab shown: nothing kept yet
    ASSERT_TRUE(w->selectSection(2));
    EXPECT_EQ(w->enterTab(340), 0); // the shoot day tab left at 340; people never shown
    ASSERT_TRUE(w->selectSection(0));
    EXPECT_EQ(w->enterTab(120), 340);
    EXPECT_EQ(w->enterTab(90), 90); // the same tab built again (a language switch) stays put
    ASSERT_TRUE(w->selectSection(2));
    EXPECT_EQ(w->enterTab(0), 120);
    // Another window of the sheet starts at the top of every tab.
    auto other = workspace();
    EXPECT_EQ(other->enterTab(0), 0);
}

TEST_F(WorkspaceTest, AnUnloadableLibraryStillLetsTheEditorSwitchAndClose)
{
    QDir().mkpath(folder("broken"));
    writeFile(QDir(folder("broken")).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
    auto broken = open("broken");
    ASSERT_TRUE(broken->loader().failed());
    CallSheetWorkspace w;
    w.setStore(broken.get());
    w.setProjectId(qs(projectID));
    w.setSheetId(qs(sheetID));
    EXPECT_FALSE(w.exists());
    EXPECT_TRUE(w.selectSection(2));
    EXPECT_EQ(w.section(), 2);
    EXPECT_TRUE(w.settle());
}

TEST_F(WorkspaceTest, RefusedWritesNotifySoFieldsSnapBack)
{
    auto w = workspace();
    w->setField("company", "North");
    makeReadOnly();
    EXPECT_FALSE(w->editable());
    QSignalSpy spy(w.get(), &CallSheetWorkspace::sheetChanged);
    w->setField("company", "Northx");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(w->field("company"), "North");
    w->addPerson();
    EXPECT_TRUE(stored(sheetID).people.empty());
    EXPECT_TRUE(w->suggestions("company", "", "N").isEmpty());
}

TEST_F(WorkspaceTest, MissingSheetReadsEmptyAndChangesNothing)
{
    auto w = workspace();
    w->setSheetId(qs(Uuid::random()));
    EXPECT_FALSE(w->exists());
    EXPECT_EQ(w->field("address"), "");
    const Library before = store->library();
    w->setField("address", "x");
    w->requestRemoval("plan", qs(Uuid::random()));
    w->confirmRemoval();
    EXPECT_EQ(store->library(), before);
    EXPECT_EQ(w->timeZoneId().toStdString(), QTimeZone::systemTimeZoneId().toStdString());
}

TEST_F(WorkspaceTest, SuggestionsComeFromTheProjectsSheets)
{
    for (const char *call : {"07:00", "07:30", "08:00", "6:07"}) {
        CallSheet other = sheetOn(at(2026, 6, 1, 12, 0));
        other.set("generalCall", call);
        addSheet(other);
    }
    auto w = workspace();
    EXPECT_EQ(w->suggestions("generalCall", "", "07"), (QStringList{"07:00", "07:30", "6:07"}));
    EXPECT_EQ(w->suggestions("generalCall", "", "07:00"), QStringList{});
    EXPECT_EQ(w->suggestions("generalCall", "", ""), QStringList{});
    const QString planStart = QString::fromStdString(planKey(Uuid::random(), "start"));
    EXPECT_EQ(w->suggestions(planStart, "generalCall", "08"), QStringList{"08:00"});
}

TEST_F(WorkspaceTest, AddsPassTheCreationGateAndOpenNewRows)
{
    auto w = workspace();
    ASSERT_TRUE(w->selectSection(2)); // the shown tab's lists are the ones kept current
    const std::size_t undoSteps = store->undoHistory().count();
    w->addPerson();
    w->addPerson();
    ASSERT_EQ(stored(sheetID).people.size(), 1u);
    EXPECT_TRUE(w->people()->at(0).value("expanded").toBool());
    EXPECT_EQ(w->people()->at(0).value("title").toString(), "姓名待填");
    w->addRow("backgroundRow");
    w->addRow("advanceRow");
    EXPECT_EQ(w->backgroundRows()->count(), 1);
    EXPECT_EQ(w->advanceRows()->count(), 0) << "hidden until its tab is shown";
    ASSERT_TRUE(w->selectSection(3));
    EXPECT_EQ(w->advanceRows()->count(), 1);
    EXPECT_TRUE(w->advanceRows()->at(0).value("expanded").toBool());
    w->addRow("otherRow");
    EXPECT_EQ(store->undoHistory().count(), undoSteps) << "adding takes no checkpoint";
    clock += 1;
    ASSERT_TRUE(w->selectSection(4));
    for (int i = 0; i < 3; ++i, clock += 1)
        w->addMemo();
    EXPECT_EQ(w->memos()->at(2).value("title").toString(), "备注 3");
    const QString second = w->memos()->at(1).value("id").toString();
    w->requestRemoval("memo", second);
    w->confirmRemoval();
    EXPECT_EQ(w->memos()->at(1).value("title").toString(), "备注 2");
}

TEST_F(WorkspaceTest, PersonEditsGoToTheRow)
{
    auto w = workspace();
    ASSERT_TRUE(w->selectSection(2));
    w->addPerson();
    const QString id = w->people()->at(0).value("id").toString();
    w->setPersonText(id, "role", "Gaffer");
    w->setPersonText(id, "callTime", "07:00");
    w->setPersonText(id, "email", " ");
    EXPECT_EQ(w->people()->at(0).value("subtitle").toString(), "Gaffer · 07:00");
    EXPECT_EQ(stored(sheetID).people[0].emailAddress, " ");
    w->setPersonText(id, "email", "");
    EXPECT_EQ(stored(sheetID).people[0].emailAddress, std::nullopt);
    w->setPersonCast(id, true);
    EXPECT_TRUE(stored(sheetID).people[0].isCast);
    // One row changes per keystroke; the list is never reset.
    QSignalSpy resets(w->people(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(w->people(), &QAbstractItemModel::dataChanged);
    w->setPersonText(id, "name", "Ada");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    // What the rows show from the sheet's fields follows those fields, and the language.
    w->setField(w->people()->at(0).value("departmentKey").toString(), "script");
    EXPECT_EQ(w->people()->at(0).value("department").toString(), "script");
    w->addRow("backgroundRow");
    const QString row = w->backgroundRows()->at(0).value("id").toString();
    w->setField("backgroundRow." + row + ".description", "Crowd");
    EXPECT_EQ(w->backgroundRows()->at(0).value("label").toString(), "群众演员／背景人物 1 · Crowd");
    store->preferences().setLanguage("en");
    EXPECT_EQ(w->backgroundRows()->at(0).value("label").toString(), "Background & atmosphere 1 · Crowd");
    w->setPersonText(id, "name", "");
    EXPECT_EQ(w->people()->at(0).value("title").toString(), "Name not set");
}

TEST_F(WorkspaceTest, CatalogsNameTheirKeys)
{
    auto w = workspace();
    EXPECT_EQ(w->catalog("day").size(), 10);
    EXPECT_EQ(w->catalog("transport").size(), 5);
    EXPECT_EQ(w->catalog("instructions").size(), 12);
    const Uuid shot = Uuid::random();
    const QVariantList shotFields = w->catalog("shot:" + qs(shot));
    ASSERT_EQ(shotFields.size(), 6);
    EXPECT_EQ(shotFields[0].toMap().value("key").toString(), "shot." + qs(shot) + ".scene");
    EXPECT_EQ(w->catalog("advanceRow:" + qs(shot)).size(), 7);
    EXPECT_EQ(w->detailSections().size(), 3);
    EXPECT_TRUE(w->catalog("nothing").isEmpty());
}

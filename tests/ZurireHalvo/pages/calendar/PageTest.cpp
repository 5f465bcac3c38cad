#include "CalendarFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace halvo::cal::test {

namespace {
QString idText(const Uuid &value) { return QString::fromStdString(value.text()); }
} // namespace

TEST_F(CalendarTest, TheFilterFallsBackToAllProjects)
{
    load({project("Same", {shot("1", at(2026, 3, 14, 9))}), project("Same", {})});
    const QVariantList options = page.filterOptions();
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0].toMap().value("title").toString(), "All projects");
    EXPECT_NE(options[1].toMap().value("value"), options[2].toMap().value("value")) << "same titles, own ids";

    page.setProjectFilter("5C0F9E4B-7E6A-4D2B-9C1D-3A4B5C6D7E8F");
    EXPECT_EQ(page.projectFilter(), "all") << "an unknown project";
    const QString second = idText(store->library().projects[1].id);
    page.setProjectFilter(second);
    EXPECT_EQ(page.projectFilter(), second);
    EXPECT_FALSE(page.canSchedule()) << "the filtered project has no shot";
    store->checkpoint();
    store->deletions().deleteProject(store->library().projects[1].id);
    EXPECT_EQ(page.projectFilter(), "all") << "the project went away";
    store->undo();
    EXPECT_EQ(store->library().projects.size(), 2u);
    EXPECT_EQ(page.projectFilter(), "all") << "undo does not bring the filter back";
}

TEST_F(CalendarTest, SchedulingNeedsAShotAndALoadedStore)
{
    load({});
    EXPECT_FALSE(page.canSchedule());
    EXPECT_EQ(page.filterOptions().size(), 1);
    Shot cancelled = shot("1", at(2026, 3, 14, 9));
    cancelled.cancelled = true;
    load({project("P", {cancelled})});
    EXPECT_FALSE(page.canSchedule());
    EXPECT_TRUE(page.dayEmpty());
    EXPECT_FALSE(page.offersDaySchedule());
    load({project("P", {shot("1", std::nullopt)})});
    EXPECT_TRUE(page.canSchedule());
    EXPECT_TRUE(page.offersDaySchedule());

    QTemporaryDir broken;
    QFile file(broken.filePath("halvo-store.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(broken.filePath("defaults.ini"), QSettings::IniFormat);
    HalvoStore failed(broken.path(), platform);
    ASSERT_TRUE(failed.loader().failed());
    page.setStore(&failed);
    EXPECT_FALSE(page.canSchedule());
    page.beginSchedule({});
    EXPECT_TRUE(page.scheduleRequest().isEmpty());
    page.moveDay(1); // view state still moves
    EXPECT_EQ(dayOf(shellController->pageState()->calendarState().day, pageZone()), QDate(2026, 3, 15));
    page.setStore(store.get());
}

TEST_F(CalendarTest, TheSummaryCountsShotsAndSheetsOfTheDay)
{
    CallSheet one = sheetOn(2026, 3, 14), two = sheetOn(2026, 3, 14), entries = sheetOn(2026, 3, 13);
    one.set("generalCall", "07:00");
    two.set("shootingStart", "08:00");
    addEntry(entries, "09:00");
    addEntry(entries, "10:00");
    struct Case {
        const char *name;
        std::vector<Shot> shots;
        std::vector<CallSheet> sheets;
        Date day;
        const char *en, *zh;
    };
    const Case cases[] = {
        {"one shot, two sheets", {shot("1", at(2026, 3, 14, 9))}, {one, two}, at(2026, 3, 14, 12),
         "1 shot · 2 call sheets · ordered by time", "1 镜 · 2 份通告单 · 按时间排列"},
        {"entries of one sheet", {}, {entries}, at(2026, 3, 13, 12),
         "0 shots · 1 call sheet · ordered by time", "0 镜 · 1 份通告单 · 按时间排列"},
        {"nothing", {shot("1", std::nullopt)}, {}, at(2026, 3, 14, 12), "No scheduled events", "暂无安排"},
    };
    for (const Case &c : cases) {
        load({project("P", c.shots, c.sheets)});
        showDay(c.day);
        store->preferences().setLanguage("en");
        EXPECT_EQ(page.summary(), c.en) << c.name;
        store->preferences().setLanguage("zh");
        EXPECT_EQ(page.summary(), c.zh) << c.name;
    }
}

TEST_F(CalendarTest, ShotRowsShowTimesFactsAndOverlaps)
{
    Shot overnight = shot("7", at(2026, 3, 14, 23), 120);
    overnight.takes.push_back({});
    overnight.takes.back().result = TakeResult::good;
    Shot touching = shot("8", at(2026, 3, 14, 22), 60);    // ends when the overnight shot starts
    Shot early = shot("9", at(2026, 3, 14, 9), 30);
    Shot other = shot("1", at(2026, 3, 14, 9, 29), 30);   // one minute into "9", another project
    Shot cancelled = shot("2", at(2026, 3, 14, 22), 600);
    cancelled.cancelled = true;
    load({project("P", {overnight, touching, early, cancelled}), project("Q", {other})});
    page.setProjectFilter(idText(store->library().projects[0].id));
    const auto row = [&](const char *code) {
        for (int i = 0; i < page.agenda()->count(); ++i)
            if (page.agenda()->get(i).value("title").toString().startsWith(QString(code) + " · "))
                return page.agenda()->get(i);
        return QVariantMap();
    };
    EXPECT_EQ(page.agenda()->count(), 3);
    EXPECT_EQ(row("7").value("startText").toString(), "11:00 PM");
    EXPECT_EQ(row("7").value("endText").toString(), "1:00 AM");
    EXPECT_EQ(row("7").value("overnightText").toString(), QString::fromUtf8("Overnight · 03/14–03/15"));
    EXPECT_TRUE(row("7").value("complete").toBool());
    EXPECT_FALSE(row("7").value("overlaps").toBool()) << "touching is no overlap; cancelled shots never count";
    EXPECT_FALSE(row("8").value("overlaps").toBool());
    EXPECT_TRUE(row("9").value("overlaps").toBool()) << "a hidden project's shot still overlaps";
    EXPECT_EQ(row("9").value("overnightText").toString(), "");
    EXPECT_FALSE(row("9").value("complete").toBool());
    EXPECT_EQ(row("9").value("context").toString(), "P / Act P");
    EXPECT_EQ(row("9").value("durationText").toString(), "30 min");
    EXPECT_EQ(row("9").value("soundText").toString(), "Sync sound");
    EXPECT_EQ(row("9").value("menuName").toString(), "Schedule actions for shot 9");
    store->preferences().setLanguage("zh");
    EXPECT_EQ(row("7").value("overnightText").toString(), QString::fromUtf8("跨日 · 03/14–03/15"));
    EXPECT_EQ(row("7").value("startText").toString(), "23:00");
    EXPECT_EQ(row("9").value("menuName").toString(), QString::fromUtf8("镜头 9 的排期操作"));

    // The overnight shot is listed on its second day too, with its own start, first.
    showDay(at(2026, 3, 15, 12));
    ASSERT_EQ(page.agenda()->count(), 1);
    EXPECT_EQ(page.agenda()->get(0).value("startText").toString(), "23:00");
}

TEST_F(CalendarTest, SheetAndEntryRowsShowTheirTexts)
{
    CallSheet sheet = sheetOn(2026, 3, 14);
    sheet.set("shootingStart", "8:30");
    sheet.set("version", "Draft");
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "name"), "Harbour");
    sheet.set(siteKey(sheet, site, "address"), "1 Quay Rd");
    struct Entry {
        const char *start, *duration, *event;
        const char *durationText;
    };
    const Entry entries[] = {{"09:00", "0", "", "No duration"}, {"10:00", " 45 ", "Lunch", "45 min"},
                             {"11:00", "10081", "Move", "No duration"}, {"12:00", "10080", "Week", "10080 min"},
                             {"13:00", "4.5", "Half", "No duration"}};
    for (const Entry &e : entries) {
        const Uuid entry = addEntry(sheet, e.start, e.duration);
        sheet.set(planKey(entry, "event"), e.event);
        if (std::string(e.start) == "10:00")
            sheet.set(planKey(entry, "siteID"), site.text());
    }
    load({project("P", {}, {sheet})});
    ASSERT_EQ(page.agenda()->count(), 6);
    const QVariantMap sheetRow = page.agenda()->get(0);
    EXPECT_EQ(sheetRow.value("kind").toString(), "callSheet");
    EXPECT_EQ(sheetRow.value("startText").toString(), "8:30 AM");
    EXPECT_EQ(sheetRow.value("endText").toString(), "Start");
    EXPECT_EQ(sheetRow.value("title").toString(), QString::fromUtf8("Call Sheet · Draft"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page.agenda()->get(i + 1).value("endText").toString(), entries[i].durationText) << i;
    EXPECT_EQ(page.agenda()->get(1).value("title").toString(), "Call sheet entry");
    EXPECT_EQ(page.agenda()->get(1).value("accessibleName").toString(), "Edit call sheet entry: ");
    EXPECT_EQ(page.agenda()->get(2).value("address").toString(), QString::fromUtf8("Harbour · 1 Quay Rd"));
    EXPECT_EQ(page.agenda()->get(2).value("context").toString(), QString::fromUtf8("P · Call Sheet"));

    sheet.set("generalCall", "  ");
    sheet.set("version", "");
    load({project("P", {}, {sheet})});
    EXPECT_EQ(page.agenda()->get(0).value("endText").toString(), "Start") << "a blank general call";
    EXPECT_EQ(page.agenda()->get(0).value("title").toString(), "Call Sheet");
    sheet.set("generalCall", "07:00");
    load({project("P", {}, {sheet})});
    EXPECT_EQ(page.agenda()->get(0).value("endText").toString(), "Call");
    store->preferences().setLanguage("zh");
    EXPECT_EQ(page.agenda()->get(0).value("endText").toString(), QString::fromUtf8("集合"));
    EXPECT_EQ(page.agenda()->get(2).value("endText").toString(), QString::fromUtf8("45 分钟"));
}

TEST_F(CalendarTest, RowsKeepTheirIdentityWhenTheyMove)
{
    Shot a = shot("A", at(2026, 3, 14, 9)), b = shot("B", at(2026, 3, 14, 10));
    load({project("P", {a, b})});
    QSignalSpy moves(page.agenda(), &QAbstractItemModel::rowsMoved);
    QSignalSpy resets(page.agenda(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(page.agenda(), &QAbstractItemModel::rowsRemoved);
    const Project &p = store->library().projects[0];
    store->updateShot(p.id, p.acts[0].id, a.id, [&](Shot &s) { s.scheduledAt = at(2026, 3, 14, 11); });
    EXPECT_EQ(page.agenda()->get(0).value("id").toString(), idText(b.id));
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(resets.count() + removals.count(), 0);
}

TEST_F(CalendarTest, RemovingAScheduleClearsTheStartAsOneUndoStep)
{
    load({project("P", {shot("1", at(2026, 3, 14, 9), 45)})});
    store->checkpoint();
    ASSERT_FALSE(store->undoHistory().canUndo());
    const QString shotID = idText(store->library().projects[0].acts[0].shots[0].id);
    page.removeSchedule(shotID);
    const Shot &removed = store->library().projects[0].acts[0].shots[0];
    EXPECT_FALSE(removed.scheduledAt);
    EXPECT_EQ(removed.durationMinutes, 45);
    EXPECT_TRUE(page.dayEmpty());
    EXPECT_TRUE(store->undoHistory().canUndo());
    store->undo();
    EXPECT_EQ(store->library().projects[0].acts[0].shots[0].scheduledAt, at(2026, 3, 14, 9));
    EXPECT_FALSE(store->undoHistory().canUndo()) << "one step";
}

TEST_F(CalendarTest, RowActionsOpenShotsSheetsAndTheScheduleSheet)
{
    CallSheet sheet = sheetOn(2026, 3, 14);
    sheet.set("generalCall", "07:00");
    addEntry(sheet, "09:00");
    load({project("P", {shot("1", at(2026, 3, 14, 9))}, {sheet})});
    const Project &p = store->library().projects[0];
    const QString shotID = idText(p.acts[0].shots[0].id), sheetID = idText(sheet.id);

    page.openShot(shotID);
    EXPECT_EQ(shellController->navigation()->routeKey(), QStringLiteral("shot/%1/%2/%3").arg(idText(p.id), idText(p.acts[0].id), shotID));

    store->documents().callSheetSections()[sheet.id] = 2;
    page.openCallSheet(sheetID);
    EXPECT_EQ(page.selectedCallSheet().value("sheetID").toString(), sheetID);
    EXPECT_EQ(store->documents().callSheetSections()[sheet.id], 2) << "the sheet row keeps the remembered tab";
    page.closeCallSheet();
    page.openPlan(sheetID);
    EXPECT_EQ(store->documents().callSheetSections()[sheet.id], 3) << "the running-order tab";
    EXPECT_EQ(page.selectedCallSheet().value("projectID").toString(), idText(p.id));

    page.exportCallSheet(sheetID); // the save panel is cancelled: nothing written, no error
    EXPECT_FALSE(store->notices().error());
    EXPECT_TRUE(opened.isEmpty());
    panel->answer = PdfTarget{dir.filePath("sheet.pdf"), PDFLanguage::english};
    page.exportCallSheet(sheetID);
    EXPECT_EQ(panel->proposed, "P-2026-03-14-CallSheet.pdf");
    EXPECT_EQ(opened, QStringList{dir.filePath("sheet.pdf")});
    EXPECT_GT(QFileInfo(dir.filePath("sheet.pdf")).size(), 1000);

    page.beginSchedule(shotID);
    QVariantMap request = page.scheduleRequest();
    EXPECT_EQ(request.value("shotID").toString(), shotID);
    EXPECT_EQ(request.value("projectID").toString(), "");
    const QString first = request.value("id").toString();
    page.setProjectFilter(idText(p.id));
    page.beginSchedule({});
    request = page.scheduleRequest();
    EXPECT_EQ(request.value("shotID").toString(), "");
    EXPECT_EQ(request.value("projectID").toString(), idText(p.id));
    EXPECT_NE(request.value("id").toString(), first) << "every request is a fresh sheet";
    page.endSchedule();
    EXPECT_TRUE(page.scheduleRequest().isEmpty());
}

TEST_F(CalendarTest, TheDayHeadingFollowsTheLanguage)
{
    showDay(at(2026, 3, 16, 12));
    EXPECT_EQ(page.dayTitle(), "Monday, March 16");
    store->preferences().setLanguage("zh");
    EXPECT_EQ(page.dayTitle(), QString::fromUtf8("3月16日 星期一"));
    EXPECT_EQ(page.texts().value("title").toString(), QString::fromUtf8("日历"));
}

} // namespace halvo::cal::test

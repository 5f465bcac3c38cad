#include "PageFixture.h"

#include "ProjectOverviewModel.h"
#include "ProjectPageModel.h"
#include "ShotScheduleModel.h"

namespace halvo::test {
namespace {

class ProjectModelTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        std::tie(project, act) = projectWithShots("Film", 0);
        settle();
        overview.setStore(store.get());
        overview.setProjectText(text(project));
        page.setStore(store.get());
        page.setRouteKey("project/" + text(project));
    }
    static QString text(const Uuid &id) { return QString::fromStdString(id.text()); }
    // A shot in `act` with takes of the given results.
    Uuid shotWith(std::vector<TakeResult> results, bool cancelled = false)
    {
        const Uuid s = store->addShot(project, act, std::nullopt);
        for (std::size_t i = 0; i < results.size(); ++i)
            store->addTake(project, act, s);
        store->updateShot(project, act, s, [&](Shot &shot) {
            for (std::size_t i = 0; i < results.size(); ++i)
                shot.takes[i].result = results[i];
            shot.cancelled = cancelled;
        });
        return s;
    }

    Uuid project, act;
    pages::ProjectOverviewModel overview;
    pages::ProjectPageModel page;
};

TEST_F(ProjectModelTest, OverviewCountsLeaveCancelledShotsOut)
{
    EXPECT_EQ(overview.completeText(), "0 / 0");
    shotWith({TakeResult::good, TakeResult::good});          // complete once
    shotWith({TakeResult::ng, TakeResult::pending});         // planned, not complete
    shotWith({TakeResult::good, TakeResult::ng}, true);      // cancelled: counts nowhere
    EXPECT_EQ(overview.plannedShots(), 2);
    EXPECT_EQ(overview.completeShots(), 1);
    EXPECT_EQ(overview.completeText(), "1 / 2");
    EXPECT_EQ(overview.recordedTakes(), 4);
    ASSERT_EQ(overview.actRows().count(), 1);
    EXPECT_EQ(overview.actRows().row(0).value("progressText").toString(), "2 镜 · 1 已完成 · 1 待拍");
    store->preferences().setLanguage("en");
    EXPECT_EQ(overview.actRows().row(0).value("progressText").toString(), "2 shots · 1 complete · 1 remaining");
    EXPECT_EQ(overview.actRows().row(0).value("badge").toString(), "01");
    store->deletions().deleteProject(project);
    EXPECT_TRUE(page.missing());
    EXPECT_EQ(overview.actRows().count(), 0);
}

TEST_F(ProjectModelTest, BadgesHaveAtLeastTwoDigits)
{
    for (const auto &[position, badge] : {std::pair{1, "01"}, {9, "09"}, {10, "10"}, {100, "100"}})
        EXPECT_EQ(pages::ProjectOverviewModel::badge(position), badge);
}

TEST_F(ProjectModelTest, StaffCountAndPeopleLine)
{
    struct Case { std::string director; int members; int cast; int staff; };
    for (const Case &c : {Case{"", 0, 0, 0}, Case{"Lin", 0, 2, 1}, Case{" ", 2, 0, 3}, Case{"", 3, 1, 3}}) {
        store->updateProject(project, [&](Project &p) {
            p.director = c.director;
            p.setHalvo(std::vector<HalvoMember>(static_cast<std::size_t>(c.members), HalvoMember::unnamed()));
            p.setCast(std::vector<CastMember>(static_cast<std::size_t>(c.cast), CastMember::make("A", "")));
        });
        EXPECT_EQ(overview.staffCount(), c.staff) << c.director;
        EXPECT_EQ(overview.castCount(), c.cast);
    }
    EXPECT_EQ(overview.peopleLine(), "3 位组员 · 1 位演员");
    store->preferences().setLanguage("en");
    EXPECT_EQ(overview.peopleLine(), "3 halvo · 1 cast");
}

TEST_F(ProjectModelTest, FirstCallSheetByDateStable)
{
    EXPECT_FALSE(overview.hasCallSheets());
    CallSheet later = CallSheet::make(Date::fromUnixSeconds(1772500000));
    CallSheet first = CallSheet::make(Date::fromUnixSeconds(1772300000));
    CallSheet sameDate = CallSheet::make(Date::fromUnixSeconds(1772300000));
    later.timeZoneID = first.timeZoneID = sameDate.timeZoneID = "UTC";
    first.set("location", "  ");
    sameDate.set("generalCall", "07:00");
    store->updateProject(project, [&](Project &p) { p.setCallSheets({later, first, sameDate}); });
    EXPECT_EQ(overview.firstSheetDate(), "2026-02-28");
    EXPECT_EQ(overview.firstSheetCaption(), "  "); // spaces shown as they are
    first.set("generalCall", "06:30");
    first.set("location", "Pier 4");
    store->updateProject(project, [&](Project &p) { p.setCallSheets({later, sameDate, first}); });
    EXPECT_EQ(overview.firstSheetCaption(), "07:00");
    store->updateProject(project, [&](Project &p) { p.setCallSheets({later, first, sameDate}); });
    EXPECT_EQ(overview.firstSheetCaption(), "06:30 · Pier 4");
}

TEST_F(ProjectModelTest, AddActOpensTheNewActOnce)
{
    QSignalSpy navigated(&overview, &pages::StorePageModel::navigate);
    overview.addAct();
    overview.addAct(); // within the creation gate's interval
    ASSERT_EQ(navigated.count(), 1);
    const Project p = *store->project(project);
    ASSERT_EQ(p.acts.size(), 2u);
    EXPECT_EQ(p.acts[1].title, "第 2 幕");
    EXPECT_EQ(navigated.at(0).at(0).toString(), "act/" + text(project) + "/" + text(p.acts[1].id));
    EXPECT_TRUE(store->undoHistory().canUndo());
}

TEST_F(ProjectModelTest, RefusedAddActStaysAndTakesNoCheckpoint)
{
    QSignalSpy navigated(&overview, &pages::StorePageModel::navigate);
    makeReadOnly(project);
    store->notices().setStructureNotice(std::string("Deleted"));
    clock += 1;
    overview.addAct();
    EXPECT_EQ(navigated.count(), 0);
    EXPECT_EQ(store->project(project)->acts.size(), 1u);
    EXPECT_EQ(store->notices().error(), std::optional<std::string>("此项目为只读。"));
    EXPECT_EQ(store->notices().structureNotice(), std::optional<std::string>("Deleted"));
    // The store itself creates nothing and keeps the undo step open for a project it may not edit.
    const std::size_t undo = store->undoHistory().count();
    const Uuid id = store->addAct(project);
    EXPECT_FALSE(store->act(project, id));
    EXPECT_EQ(store->notices().structureNotice(), std::optional<std::string>("Deleted"));
    store->flush();
    EXPECT_EQ(store->undoHistory().count(), undo);
}

TEST_F(ProjectModelTest, SectionClampAndTabChange)
{
    for (const auto &[remembered, shown] : {std::pair{0, 0}, {5, 5}, {6, 0}, {9, 0}, {-1, 0}})
        EXPECT_EQ(pages::ProjectPageModel::shownSection(remembered), shown);
    EXPECT_EQ(page.sectionTitles().at(2), "Call Sheet");
    EXPECT_TRUE(page.chooseSection(3));
    EXPECT_EQ(page.section(), 3);
    store->updateProject(project, [](Project &p) { p.notes = "pending"; });
    breakSaving();
    EXPECT_FALSE(page.chooseSection(1));
    EXPECT_EQ(page.section(), 3);
}

TEST_F(ProjectModelTest, HeadingAndDetailFields)
{
    EXPECT_EQ(page.subtitle(), "导演 · 待填写");
    store->preferences().setLanguage("en");
    EXPECT_EQ(page.subtitle(), "Director · Not set");
    store->updateProject(project, [](Project &p) { p.director = " "; });
    EXPECT_EQ(page.subtitle(), "Director ·  ");
    page.setTitle(" New name ");
    EXPECT_EQ(store->project(project)->title, " New name ");
    makeReadOnly(project);
    QSignalSpy changed(&page, &pages::StorePageModel::changed);
    page.setNotes("refused");
    EXPECT_EQ(page.notes(), "");
    EXPECT_EQ(changed.count(), 1); // the field shows the stored text again
}

class ScheduleTest : public ProjectModelTest {
protected:
    Uuid scheduled(const std::string &title, std::optional<std::int64_t> order, std::optional<Date> at = {}, std::int64_t minutes = 30)
    {
        const Uuid s = store->addShot(project, act, std::nullopt);
        store->updateShot(project, act, s, [&](Shot &shot) {
            shot.title = title;
            shot.shootingOrder = order;
            shot.scheduledAt = at;
            shot.durationMinutes = minutes;
        });
        return s;
    }
    QStringList places()
    {
        QStringList list;
        for (int i = 0; i < schedule.scheduleRows().count(); ++i)
            list.append(schedule.scheduleRows().row(i).value("placeText").toString().section(" · ", 2)
                        + "(" + schedule.scheduleRows().row(i).value("orderText").toString() + ")");
        return list;
    }
    pages::ShotScheduleModel schedule;
};

TEST_F(ScheduleTest, ShootingOrderThenStoryOrder)
{
    schedule.setStore(store.get());
    schedule.setProjectText(text(project));
    EXPECT_TRUE(schedule.empty());
    scheduled("A", 2);
    scheduled("B", 1);
    const Uuid c = scheduled("C", 2);
    scheduled("D", std::nullopt);
    store->updateShot(project, act, c, [](Shot &s) { s.cancelled = true; s.setActions({{Uuid::random(), "Turn"}, {Uuid::random(), "Run"}}); });
    EXPECT_EQ(places(), (QStringList{"B(1)", "A(2)", "C(2)", "D(未定序)"}));
    EXPECT_EQ(schedule.scheduleRows().row(2).value("cancelledText").toString(), "已取消拍摄 · 记录保留");
    EXPECT_EQ(schedule.scheduleRows().row(2).value("actionsText").toString(), "1. Turn\n2. Run");
}

TEST_F(ScheduleTest, DayFilterCountsTheStartDayOnly)
{
    schedule.setStore(store.get());
    schedule.setZone(QTimeZone("Asia/Shanghai"));
    schedule.setProjectText(text(project));
    // 2026-03-01 23:30 in Shanghai, 120 minutes: over midnight.
    scheduled("Late", 1, Date::fromUnixSeconds(1772379000), 120);
    scheduled("Unscheduled", 2);
    schedule.setByDay(true);
    schedule.setDayDate(QDate(2026, 3, 1));
    EXPECT_EQ(places(), QStringList{"Late(1)"});
    schedule.setDayDate(QDate(2026, 3, 2));
    EXPECT_TRUE(schedule.empty());
    schedule.setByDay(false);
    EXPECT_EQ(places().size(), 2);
    EXPECT_EQ(schedule.dayDate(), QDate(2026, 3, 2)); // kept for the next time
}

// A picked day is stored as its noon: a day whose midnight the zone skips is still that day.
TEST_F(ScheduleTest, PickedDayIsNoonNotMidnight)
{
    schedule.setStore(store.get());
    const QTimeZone zone("America/Sao_Paulo"); // 2018-11-04 began at 01:00
    schedule.setZone(zone);
    schedule.setProjectText(text(project));
    const QDateTime morning(QDate(2018, 11, 4), QTime(10, 0), zone);
    scheduled("Morning", 1, Date::fromDateTime(morning));
    schedule.setByDay(true);
    schedule.setDayDate(QDate(2018, 11, 4));
    EXPECT_EQ(schedule.dayDate(), QDate(2018, 11, 4));
    EXPECT_EQ(places(), QStringList{"Morning(1)"});
}

} // namespace
} // namespace halvo::test

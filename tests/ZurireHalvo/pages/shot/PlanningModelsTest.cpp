#include "PageStore.h"
#include "ScheduleFieldsModel.h"
#include "ShotNavigationModel.h"
#include "ShotPlanningModel.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;

namespace {

class Planning : public test::PageStoreTest {
protected:
    template<typename Model>
    std::unique_ptr<Model> on(const Uuid &act, const Uuid &shot)
    {
        auto model = std::make_unique<Model>();
        model->setStore(store.get());
        model->setRouteKey(shotRoute(fixture->project, act, shot));
        return model;
    }
    // Undo steps made since the last call (each call first closes the pending step).
    std::size_t steps()
    {
        store->checkpoint();
        const std::size_t made = store->undoHistory().count() - undoSeen;
        undoSeen = store->undoHistory().count();
        return made;
    }
    std::size_t undoSeen = 0;
};

TEST_F(Planning, NeighbourWalkAndPosition)
{
    // Project order: 01, 02 (cancelled), 03 in act 1; 04 in act 2.
    struct Case { Uuid act, shot; const char *position; std::optional<Uuid> previous, next; };
    const auto &f = *fixture;
    const Case cases[] = {
        {f.act1, f.shot1, "1 / 4", std::nullopt, f.shot3},
        {f.act1, f.shot2, "2 / 4", f.shot1, f.shot3},      // a cancelled shot still steps
        {f.act1, f.shot3, "3 / 4", f.shot1, f.shot4},      // over the cancelled one, across acts
        {f.act2, f.shot4, "4 / 4", f.shot3, std::nullopt},
        {f.act1, Uuid::random(), "", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        auto nav = on<ShotNavigationModel>(c.act, c.shot);
        EXPECT_EQ(nav->positionText(), QString::fromLatin1(c.position));
        const auto routeOf = [&](const std::optional<Uuid> &id) {
            if (!id)
                return QString();
            return shotRoute(f.project, *id == f.shot4 ? f.act2 : f.act1, *id);
        };
        EXPECT_EQ(nav->previousRoute(), routeOf(c.previous)) << c.position;
        EXPECT_EQ(nav->nextRoute(), routeOf(c.next)) << c.position;
    }
    // Every earlier shot cancelled: no previous.
    store->updateShot(f.project, f.act1, f.shot1, [](Shot &s) { s.cancelled = true; });
    EXPECT_EQ(on<ShotNavigationModel>(f.act1, f.shot3)->previousRoute(), QString());
    auto gone = std::make_unique<ShotNavigationModel>();
    gone->setStore(store.get());
    gone->setRouteKey(shotRoute(Uuid::random(), f.act1, f.shot1));
    EXPECT_EQ(gone->currentText(), QString::fromUtf8("选择分镜"));
    EXPECT_TRUE(gone->rows().isEmpty()) << "no project, no list";
}

TEST_F(Planning, SearchFoldsCaseMarksAndWidth)
{
    const auto &f = *fixture;
    store->updateAct(f.project, f.act2, [](Act &a) { a.title = "Épilogue"; });
    store->updateShot(f.project, f.act1, f.shot3, [](Shot &s) { s.title = "夜景 Harbour"; });
    struct Case { const char *query; int shots; };
    const Case cases[] = {{"", 4}, {"   ", 4}, {"harbour", 2}, {"HARBOUR", 2}, {"ｈａｒｂｏｕｒ", 2},
                          {"epilogue", 1}, {"夜景", 1}, {"03", 1}, {"nothing", 0}};
    auto nav = on<ShotNavigationModel>(f.act1, f.shot1);
    for (const Case &c : cases) {
        nav->setQuery(QString::fromUtf8(c.query));
        int shots = 0;
        for (const QVariant &row : nav->rows())
            shots += row.toMap().value("kind") == QStringLiteral("shot");
        EXPECT_EQ(shots, c.shots) << c.query;
    }
    nav->setQuery(QStringLiteral("nothing"));
    ASSERT_EQ(nav->rows().size(), 1);
    EXPECT_EQ(nav->rows()[0].toMap().value("kind"), QStringLiteral("empty"));
    nav->setQuery(QStringLiteral("epilogue"));
    EXPECT_EQ(nav->rows()[0].toMap().value("title"), QString::fromUtf8("Épilogue")) << "the act title heads its shots";
    nav->openPicker();
    EXPECT_EQ(nav->query(), QString()) << "every opening starts with an empty search";
    const QVariantMap current = nav->rows()[1].toMap();
    EXPECT_TRUE(current.value("current").toBool());
    EXPECT_TRUE(nav->rows()[2].toMap().value("cancelled").toBool()) << "cancelled shots are listed";
}

TEST_F(Planning, PriorityOrderAndTheirCheckpoints)
{
    const auto &f = *fixture;
    auto plan = on<ShotPlanningModel>(f.act1, f.shot1);
    steps();
    EXPECT_EQ(plan->priorityLabel(), QString::fromUtf8("• 常规"));
    EXPECT_EQ(plan->priorityAccessible(), QString::fromUtf8("重要程度：常规"));
    plan->choosePriority(int(ShotPriority::must));
    EXPECT_EQ(shot(f.act1, f.shot1).priorityValue, ShotPriority::must);
    plan->choosePriority(int(ShotPriority::normal));
    EXPECT_FALSE(shot(f.act1, f.shot1).priorityValue) << "Normal is stored as absent";
    EXPECT_EQ(steps(), 2u);

    EXPECT_EQ(plan->orderSummary(), QString::fromUtf8("未定序"));
    plan->setOrdered(true);
    EXPECT_EQ(shot(f.act1, f.shot1).shootingOrder, 1);
    struct Case { const char *text; std::int64_t stored; };
    for (const Case &c : {Case{"0", 1}, Case{"-5", 1}, Case{"12", 12}, Case{"abc", 12}, Case{"", 12}, Case{" 3 ", 3}}) {
        plan->commitOrder(QString::fromLatin1(c.text));
        EXPECT_EQ(shot(f.act1, f.shot1).shootingOrder, c.stored) << c.text;
    }
    EXPECT_EQ(plan->orderSummary(), QString::fromUtf8("拍摄顺序 3"));
    EXPECT_EQ(steps(), 3u) << "the toggle, 12 and 3: 0 and -5 store the 1 already there, text that is no number stores nothing";
    plan->setOrdered(false);
    EXPECT_FALSE(shot(f.act1, f.shot1).shootingOrder);
    EXPECT_EQ(plan->orderText(), QStringLiteral("1"));
}

TEST_F(Planning, DuplicateOrdersAcrossTheProjectIncludingCancelledShots)
{
    const auto &f = *fixture;
    auto first = on<ShotPlanningModel>(f.act1, f.shot1);
    auto cancelled = on<ShotPlanningModel>(f.act1, f.shot2);
    auto otherAct = on<ShotPlanningModel>(f.act2, f.shot4);
    first->setOrdered(true);
    EXPECT_FALSE(first->duplicateOrder());
    cancelled->setOrdered(true);
    EXPECT_TRUE(first->duplicateOrder()) << "a cancelled shot's order counts";
    EXPECT_TRUE(cancelled->duplicateOrder());
    cancelled->setOrdered(false);
    otherAct->setOrdered(true);
    EXPECT_TRUE(first->duplicateOrder()) << "across acts";
    otherAct->commitOrder(QStringLiteral("2"));
    EXPECT_FALSE(first->duplicateOrder());
}

TEST_F(Planning, ContinuousActions)
{
    const auto &f = *fixture;
    auto plan = on<ShotPlanningModel>(f.act1, f.shot1);
    steps();
    for (int i = 0; i < 3; ++i)
        plan->addAction();
    EXPECT_EQ(steps(), 3u);
    const auto ids = [&] {
        std::vector<QString> list;
        for (const QVariantMap &row : plan->actions()->rows())
            list.push_back(row.value("id").toString());
        return list;
    };
    const std::vector<QString> before = ids();
    ASSERT_EQ(before.size(), 3u);
    // The store ends the step of the last checkpoint at the next edit; after that, an edit that
    // took a checkpoint of its own would add a step.
    plan->setActionText(before[0], QStringLiteral("Door opens"));
    const std::size_t entries = store->undoHistory().count();
    plan->setActionText(before[2], QStringLiteral("走向窗边"));
    plan->setActionText(before[2], QStringLiteral("走向窗边 "));
    plan->setActionText(before[2], QStringLiteral("走向窗边"));
    EXPECT_EQ(store->undoHistory().count(), entries) << "description edits take no checkpoint";
    steps();
    EXPECT_EQ(plan->actionLines(), (QStringList{QStringLiteral("1. Door opens"), QStringLiteral("2. "),
                                               QString::fromUtf8("3. 走向窗边")}));
    EXPECT_TRUE(plan->actions()->rows()[0].value("first").toBool());
    EXPECT_TRUE(plan->actions()->rows()[2].value("last").toBool());

    plan->moveAction(before[0], -1); // already first
    plan->moveAction(before[2], 1);  // already last
    EXPECT_EQ(ids(), before);
    plan->moveAction(before[0], 1);
    EXPECT_EQ(ids(), (std::vector<QString>{before[1], before[0], before[2]})) << "only the two neighbours swap";
    EXPECT_EQ(steps(), 1u) << "moves at the ends change nothing, so they make no step";
    plan->deleteAction(before[1]);
    plan->deleteAction(before[0]);
    plan->deleteAction(before[2]);
    EXPECT_FALSE(shot(f.act1, f.shot1).actionRecords) << "no actions are stored as absent";
    EXPECT_TRUE(plan->actionLines().isEmpty());
    plan->addAction();
    plan->undo();
    EXPECT_FALSE(shot(f.act1, f.shot1).actionRecords) << "undo removes the added action";

    readOnly();
    plan->addAction();
    EXPECT_FALSE(shot(f.act1, f.shot1).actionRecords);
    EXPECT_FALSE(plan->canEdit());
}

TEST_F(Planning, ScheduleFields)
{
    qputenv("TZ", "UTC");
    const auto &f = *fixture;
    auto schedule = on<ScheduleFieldsModel>(f.act1, f.shot1);
    QDateTime now(QDate(2026, 5, 6), QTime(14, 5, 42), QTimeZone::utc());
    schedule->setClock([&] { return now; });
    steps();
    EXPECT_FALSE(schedule->scheduled());
    EXPECT_EQ(schedule->durationText(), QStringLiteral("30"));
    schedule->setScheduled(true);
    const std::size_t entries = store->undoHistory().count(); // the store closed the last checkpoint's step
    EXPECT_EQ(schedule->start(), QDateTime(QDate(2026, 5, 6), QTime(14, 6), QTimeZone::utc()));
    struct Case { const char *text; std::int64_t stored; };
    for (const Case &c : {Case{"0", 1}, Case{"-4", 1}, Case{"10081", 10080}, Case{"x", 10080}, Case{"90", 90}}) {
        schedule->commitDuration(QString::fromLatin1(c.text));
        EXPECT_EQ(shot(f.act1, f.shot1).durationMinutes, c.stored) << c.text;
    }
    schedule->setScheduled(false);
    EXPECT_FALSE(schedule->scheduled());
    now = QDateTime(QDate(2026, 5, 6), QTime(23, 30), QTimeZone::utc());
    schedule->setScheduled(true);
    EXPECT_EQ(schedule->durationText(), QStringLiteral("90")) << "the duration survives the toggle";
    EXPECT_EQ(schedule->endText(), QString::fromUtf8("5月7日 01:00")) << "the end on the next day";
    schedule->setStart(QDateTime(QDate(2026, 5, 8), QTime(9, 15, 37), QTimeZone::utc()));
    EXPECT_EQ(schedule->start().time(), QTime(9, 16));
    store->preferences().setLanguage("en");
    EXPECT_EQ(schedule->endText(), QStringLiteral("May 8, 10:46 AM"));
    EXPECT_EQ(store->undoHistory().count(), entries) << "schedule edits take no checkpoint";

    readOnly();
    schedule->commitDuration(QStringLiteral("45"));
    EXPECT_EQ(schedule->durationText(), QStringLiteral("90")) << "refused by the store, the stored value shows";
}

TEST_F(Planning, PartsOfThePageAnnounceOnlyWhatTheyShowChanged)
{
    const auto &f = *fixture;
    auto plan = on<ShotPlanningModel>(f.act1, f.shot1);
    auto schedule = on<ScheduleFieldsModel>(f.act1, f.shot1);
    auto nav = on<ShotNavigationModel>(f.act1, f.shot1);
    QSignalSpy planned(plan.get(), &RecordPageModel::changed);
    QSignalSpy scheduled(schedule.get(), &RecordPageModel::changed);
    QSignalSpy navigated(nav.get(), &RecordPageModel::changed);
    store->updateShot(f.project, f.act2, f.shot4, [](Shot &s) { s.description = "typing elsewhere"; });
    EXPECT_EQ(planned.count() + scheduled.count() + navigated.count(), 0);

    store->updateShot(f.project, f.act1, f.shot1, [](Shot &s) { s.priorityValue = ShotPriority::low; s.durationMinutes = 45; });
    EXPECT_GE(planned.count(), 1);
    EXPECT_GE(scheduled.count(), 1);
    EXPECT_EQ(navigated.count(), 0);
    store->updateShot(f.project, f.act1, f.shot3, [](Shot &s) { s.cancelled = true; });
    EXPECT_GE(navigated.count(), 1) << "the next shot changed";

    readOnly();
    planned.clear();
    plan->commitOrder(QStringLiteral("4"));
    EXPECT_GE(planned.count(), 1) << "a refused write still re-announces, for the snap-back";
    EXPECT_FALSE(plan->ordered());
}

} // namespace

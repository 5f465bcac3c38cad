#include "MemoryStore.h"
#include "Navigator.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;
using halvo::test::Fixture;
using halvo::test::MemoryStore;

namespace {

struct NavigatorTest : ::testing::Test {
    Fixture f;
    MemoryStore store;
    Navigator nav{store};
    NavigatorTest() { store.lib = store.saved = f.library; }
    Route shot() const { return Route::shot(f.p, f.a, f.s); }
    Route take(const Uuid &t) const { return Route::take(f.p, f.a, f.s, t); }
};

TEST(RouteTest, EqualityHashingAndProjectID)
{
    const Uuid p = Uuid::random(), a = Uuid::random(), b = Uuid::random(), s = Uuid::random();
    EXPECT_NE(Route::shot(p, a, s), Route::shot(p, b, s));
    EXPECT_NE(RouteHash{}(Route::shot(p, a, s)), RouteHash{}(Route::shot(p, b, s)));
    EXPECT_EQ(Route::shot(p, a, s), Route::shot(p, a, s));
    EXPECT_EQ(Route::take(p, a, s, b).projectID(), p);
    EXPECT_FALSE(Route::search().projectID());
    EXPECT_NE(Route::library(), Route::search());
}

TEST(RouteTest, KeysRoundTripAndRejectMalformedText)
{
    const Uuid p = Uuid::random(), a = Uuid::random(), s = Uuid::random(), t = Uuid::random();
    for (const Route &route : {Route::library(), Route::search(), Route::calendar(), Route::settings(),
                               Route::project(p), Route::act(p, a), Route::shot(p, a, s),
                               Route::take(p, a, s, t)})
        EXPECT_EQ(Route::fromKey(route.key()), route) << route.key().toStdString();
    const QString pid = QString::fromStdString(p.text());
    for (const QString &bad : {QStringLiteral("Library"), QStringLiteral("project"), QStringLiteral("project/x"),
                               QStringLiteral("library/") + pid, QStringLiteral("act/") + pid, QString()})
        EXPECT_FALSE(Route::fromKey(bad)) << bad.toStdString();
}

TEST_F(NavigatorTest, AvailabilityFollowsTheWholeIdPath)
{
    EXPECT_TRUE(available(f.library, shot()));
    EXPECT_TRUE(available(f.library, take(f.t2)));
    EXPECT_FALSE(available(f.library, Route::shot(f.p, f.a2, f.s))) << "shot under another act";
    EXPECT_FALSE(available(f.library, Route::take(f.p, f.a, f.s2, f.t1))) << "take under another shot";
    EXPECT_FALSE(available(f.library, Route::act(f.p2, f.a)));
    EXPECT_TRUE(available(f.library, Route::settings()));
}

TEST_F(NavigatorTest, GoingToTheRouteShownDoesNotSave)
{
    EXPECT_FALSE(nav.go(Route::library()));
    EXPECT_EQ(store.flushes, 0);
    EXPECT_TRUE(nav.go(Route::project(f.p)));
    EXPECT_EQ(store.flushes, 1);
    EXPECT_FALSE(nav.go(Route::project(f.p)));
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(nav.history(), std::vector<Route>{Route::library()});
}

TEST_F(NavigatorTest, HistoryRules)
{
    struct Case {
        const char *name;
        std::vector<Route> moves;
        std::vector<Route> history;
        Route shown;
    };
    const Route P = Route::project(f.p), A = Route::act(f.p, f.a), S = shot(), T = take(f.t1);
    const std::vector<Case> cases = {
        {"forward moves grow the history", {P, A, S}, {Route::library(), P, A}, S},
        {"a route in the history cuts back to it", {P, A, S, P}, {Route::library()}, P},
        {"library empties the history", {P, A, S, Route::library()}, {}, Route::library()},
        {"a second cut-back after moving on", {P, A, S, T, A, Route::search(), A}, {Route::library(), P}, A},
        {"search after a record", {P, Route::search()}, {Route::library(), P}, Route::search()},
    };
    for (const auto &c : cases) {
        Navigator n(store);
        for (const auto &route : c.moves)
            n.go(route);
        EXPECT_EQ(n.history(), c.history) << c.name;
        EXPECT_EQ(n.route(), c.shown) << c.name;
        EXPECT_EQ(n.pageMemory().active(), c.shown) << c.name;
    }
}

TEST_F(NavigatorTest, BackFromTheHistoryAndFromAnEmptyHistory)
{
    EXPECT_FALSE(nav.canGoBack());
    nav.go(Route::project(f.p));
    nav.go(Route::act(f.p, f.a));
    nav.go(Route::project(f.p)); // cuts back: history [library]
    EXPECT_TRUE(nav.goBack());
    EXPECT_EQ(nav.route(), Route::library());
    EXPECT_TRUE(nav.history().empty());
    EXPECT_FALSE(nav.goBack()) << "Back on the library with an empty history stays there";
    EXPECT_EQ(nav.route(), Route::library());

    Navigator fresh(store);
    fresh.go(Route::search());
    fresh.go(Route::library()); // empties
    fresh.go(Route::settings());
    EXPECT_EQ(fresh.history(), std::vector<Route>{Route::library()});
}

TEST_F(NavigatorTest, HistoryIsCappedAtOneHundredOldestDropped)
{
    std::vector<Route> routes;
    Library library = f.library;
    Act &act = library.projects[0].acts[0];
    for (int i = 0; i < 102; ++i)
        act.insertShot(std::nullopt, {}, "Shot " + std::to_string(i));
    store.lib = store.saved = library;
    for (const auto &shot : act.shots)
        routes.push_back(Route::shot(f.p, f.a, shot.id));
    for (std::size_t i = 0; i < 100; ++i)
        nav.go(routes[i]);
    ASSERT_EQ(nav.history().size(), 100u);
    EXPECT_EQ(nav.history().front(), Route::library());
    nav.go(routes[100]);
    ASSERT_EQ(nav.history().size(), 100u);
    EXPECT_EQ(nav.history().front(), routes[0]) << "the oldest entry was dropped";
    EXPECT_EQ(nav.history().back(), routes[99]);
    nav.go(routes[101]);
    EXPECT_EQ(nav.history().size(), 100u);
}

TEST_F(NavigatorTest, AFailedSaveBlocksNavigationExceptInReadOnlyMode)
{
    nav.go(Route::project(f.p));
    const auto history = nav.history();
    store.failSaves = true;
    EXPECT_FALSE(nav.go(Route::search()));
    EXPECT_FALSE(nav.goBack());
    EXPECT_EQ(nav.route(), Route::project(f.p));
    EXPECT_EQ(nav.history(), history);

    store.failSaves = false;
    store.readOnly = true; // nothing can be written: navigation goes on
    EXPECT_TRUE(nav.go(Route::settings()));
    EXPECT_TRUE(nav.goBack());
    EXPECT_EQ(nav.route(), Route::project(f.p));
}

TEST_F(NavigatorTest, PruningDropsDeadRoutesAndFallsBackToTheLatestSurvivor)
{
    nav.go(Route::project(f.p2));
    nav.go(Route::project(f.p));
    nav.go(Route::act(f.p, f.a));
    nav.go(shot());
    const int saves = store.flushes;

    Library withoutFirst = store.lib;
    withoutFirst.projects.erase(withoutFirst.projects.begin());
    store.lib = withoutFirst;
    EXPECT_TRUE(nav.prune());
    EXPECT_EQ(nav.route(), Route::project(f.p2));
    EXPECT_EQ(nav.history(), std::vector<Route>{Route::library()});
    EXPECT_EQ(nav.pageMemory().active(), Route::project(f.p2));
    EXPECT_EQ(store.flushes, saves) << "pruning never saves";
    EXPECT_FALSE(nav.prune());
}

TEST_F(NavigatorTest, AShotMovedToAnotherActIsPruned)
{
    nav.go(shot());
    Library moved = store.lib;
    auto &acts = moved.projects[0].acts;
    acts[1].shots.push_back(acts[0].shots[0]);
    acts[0].shots.erase(acts[0].shots.begin());
    store.lib = moved;
    EXPECT_TRUE(nav.prune());
    EXPECT_EQ(nav.route(), Route::library());
}

TEST(PageMemoryTest, FlagsChoicesAndOffsetsAreKeptPerRoute)
{
    PageMemory memory;
    int panels = 0, choices = 0;
    memory.panelsChanged = [&] { ++panels; };
    memory.choicesChanged = [&] { ++choices; };
    const Uuid p = Uuid::random(), q = Uuid::random();
    EXPECT_EQ(memory.choice(Route::project(p), "project-section"), 0);
    memory.setChoice(Route::project(p), "project-section", 3);
    EXPECT_EQ(memory.choice(Route::project(p), "project-section"), 3);
    EXPECT_EQ(memory.choice(Route::project(q), "project-section"), 0) << "a second project starts at 0";
    EXPECT_FALSE(memory.flag(Route::project(p), "halvo-editor"));
    memory.setFlag(Route::project(p), "halvo-editor", true);
    memory.setFlag(Route::project(p), "halvo-editor", true);
    EXPECT_TRUE(memory.flag(Route::project(p), "halvo-editor"));
    EXPECT_EQ(panels, 2) << "every write notifies";
    EXPECT_EQ(choices, 1);

    memory.setOffset(Route::project(p), {0, 120}, "project-1");
    memory.setOffset(Route::project(p), {0, 480}, "project-4");
    memory.setOffset(Route::search(), {0, 60});
    EXPECT_EQ(memory.offset(Route::project(p), "project-1"), QPointF(0, 120));
    EXPECT_EQ(memory.offset(Route::project(p), "project-4"), QPointF(0, 480));
    EXPECT_FALSE(memory.offset(Route::project(p), "project-2"));
    EXPECT_FALSE(memory.offset(Route::project(p))) << "scoped offsets are not the unscoped one";
    memory.forgetOffset(Route::search());
    EXPECT_FALSE(memory.offset(Route::search()));
    EXPECT_EQ(panels, 2) << "scroll bookkeeping never notifies";
}

} // namespace

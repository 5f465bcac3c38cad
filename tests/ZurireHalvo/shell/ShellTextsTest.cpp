#include "DeletionTexts.h"
#include "MemoryStore.h"
#include "ShellTexts.h"
#include "SidebarTree.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;
using halvo::test::Fixture;

namespace {

TEST(ShellTitleTest, TitlesByRoute)
{
    Fixture f;
    f.shot().code = "3A";
    f.shot().title = "Wide";
    f.shot().takes[0].number = 7;
    f.shot().takes[1].number = 120;
    const Library &lib = f.library;
    struct Case { Route route; bool english; std::string title; };
    const std::vector<Case> cases = {
        {Route::library(), true, "Library"}, {Route::library(), false, "资料库"},
        {Route::search(), true, "Search"}, {Route::search(), false, "搜索"},
        {Route::calendar(), true, "Calendar"}, {Route::calendar(), false, "日历"},
        {Route::settings(), true, "Settings"}, {Route::settings(), false, "设置"},
        {Route::project(f.p), true, "Harbour"},
        {Route::act(f.p, f.a), false, "Opening"},
        {Route::shot(f.p, f.a, f.s), true, "3A · Wide"},
        {Route::take(f.p, f.a, f.s, f.t1), true, "Take 07"},
        {Route::take(f.p, f.a, f.s, f.t2), false, "Take 120"},
        {Route::take(f.p, f.a, f.s2, f.t1), true, ""},
        {Route::project(Uuid::random()), true, ""},
        {Route::shot(f.p, f.a2, f.s), true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shellTitle(lib, c.route, c.english), c.title) << c.route.key().toStdString();
}

TEST(ShellTitleTest, CrumbsEndAtTheShotAndShortenForMissingRecords)
{
    Fixture f;
    f.shot().code = "3A";
    f.shot().title = "Wide";
    const Library &lib = f.library;
    const std::vector<Crumb> takeTrail = {{"Library", Route::library()},
                                          {"Harbour", Route::project(f.p)},
                                          {"Opening", Route::act(f.p, f.a)},
                                          {"3A Wide", Route::shot(f.p, f.a, f.s)}};
    EXPECT_EQ(crumbs(lib, Route::take(f.p, f.a, f.s, f.t1), true), takeTrail);
    EXPECT_EQ(crumbs(lib, Route::shot(f.p, f.a, f.s), true), takeTrail);
    EXPECT_EQ(crumbs(lib, Route::project(f.p), false),
              (std::vector<Crumb>{{"资料库", Route::library()}, {"Harbour", Route::project(f.p)}}));
    EXPECT_EQ(crumbs(lib, Route::shot(f.p, Uuid::random(), f.s), true).size(), 2u) << "missing act";
    EXPECT_EQ(crumbs(lib, Route::take(f.p, f.a, Uuid::random(), f.t1), true).size(), 3u) << "missing shot";
    EXPECT_TRUE(crumbs(lib, Route::act(Uuid::random(), f.a), true).empty());
    for (const Route &route : {Route::library(), Route::search(), Route::calendar(), Route::settings()})
        EXPECT_TRUE(crumbs(lib, route, true).empty());
}

TEST(SaveIndicatorTest, FourStatesInBothLanguages)
{
    using State = SaveIndicator::State;
    struct Case {
        bool loadFailed, saveFailed, saved, savedAt, english;
        State state;
        const char *symbol, *tone, *text;
        bool time;
    };
    const std::vector<Case> cases = {
        {true, false, true, false, true, State::loadFailed, "exclamationmark.triangle", "danger", "Library could not be read", false},
        {true, false, true, false, false, State::loadFailed, "exclamationmark.triangle", "danger", "资料库读取失败", false},
        {false, true, false, true, true, State::saveFailed, "exclamationmark.triangle", "danger", "Not saved. Please retry", false},
        {false, true, true, true, false, State::saveFailed, "exclamationmark.triangle", "danger", "尚未保存，请重试", false},
        {false, false, true, true, true, State::saved, "checkmark.circle", "completed", "Saved on this computer", true},
        {false, false, true, false, false, State::saved, "checkmark.circle", "completed", "已存于本机", false},
        {false, false, false, true, true, State::saving, "circle.dotted", "warning", "Saving…", false},
        {false, false, false, false, false, State::saving, "circle.dotted", "warning", "正在保存…", false},
    };
    for (const auto &c : cases) {
        const auto indicator = saveIndicator(c.loadFailed, c.saveFailed, c.saved, c.savedAt, c.english);
        EXPECT_EQ(indicator.state, c.state) << c.text;
        EXPECT_EQ(indicator.symbol, c.symbol) << c.text;
        EXPECT_EQ(indicator.tone, c.tone) << c.text;
        EXPECT_EQ(indicator.text, c.text);
        EXPECT_EQ(indicator.showsTime, c.time) << c.text;
    }
}

TEST(NavRowsTest, LibraryRowMarksEveryRecordPage)
{
    Fixture f;
    struct Case { Route route; std::vector<bool> selected; };
    const std::vector<Case> cases = {
        {Route::library(), {true, false, false, false}},
        {Route::take(f.p, f.a, f.s, f.t1), {true, false, false, false}},
        {Route::search(), {false, true, false, false}},
        {Route::calendar(), {false, false, true, false}},
        {Route::settings(), {false, false, false, true}},
    };
    for (const auto &c : cases) {
        const auto rows = navRows(c.route, true);
        ASSERT_EQ(rows.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(rows[i].selected, c.selected[i]) << c.route.key().toStdString() << " row " << i;
    }
    const auto zh = navRows(Route::library(), false);
    EXPECT_EQ(zh[0].title, "资料库");
    EXPECT_EQ(zh[3].shortcut, ",");
    EXPECT_EQ(zh[1].shortcut, "F");
}

TEST(SidebarTextsTest, RowTexts)
{
    Fixture f;
    Act act = Act::make("Counts");
    for (int i = 0; i < 5; ++i)
        act.insertShot(std::nullopt, {}, "S");
    act.shots[0].cancelled = true;
    for (int i : {0, 1, 2}) {
        act.shots[i].newTake();
        act.shots[i].takes[0].result = TakeResult::good;
    }
    EXPECT_EQ(actSubtitle(act, true), "4 shots · 2 done / 2 remaining");
    EXPECT_EQ(actSubtitle(act, false), "4 镜 · 2 完成 / 2 未完");

    Shot shot = Shot::make("3A", "Wide", {});
    EXPECT_EQ(shotTitle(shot), "3A Wide");
    EXPECT_EQ(shotSubtitle(shot), "0 Take · 0★");
    shot.newTake();
    shot.newTake();
    shot.takes[0].stars = 2;
    shot.takes[1].stars = 4;
    shot.takes[0].result = TakeResult::good;
    EXPECT_EQ(shotSubtitle(shot), "2 Take · 4★ · ✓");

    HalvoTake take;
    take.number = 7;
    EXPECT_EQ(takeTitle(take), "Take 7");
    EXPECT_EQ(takeDetail(take), "— · 0★");
    take.result = TakeResult::ng;
    take.stars = 3;
    EXPECT_EQ(takeDetail(take), "NG · 3★");

    Project project = Project::make("Film");
    EXPECT_EQ(projectSubtitle(project, true), "Director: ");
    project.director = "Mira";
    project.conflictKey = "k";
    EXPECT_EQ(projectSubtitle(project, true), "Director: Mira · retained version");
    EXPECT_EQ(projectSubtitle(project, false), "导演：Mira · 保留版本");
}

TEST(SidebarTreeTest, OpenNodesShowTheirChildrenAndSelectionFollowsTheRoute)
{
    Fixture f;
    f.shot().cancelled = true;
    auto kinds = [](const std::vector<TreeRow> &rows) {
        std::string text;
        for (const auto &row : rows)
            text += "pasTn"[int(row.kind)];
        return text;
    };
    EXPECT_EQ(kinds(sidebarRows(f.library, {}, Route::library(), true)), "pp");
    EXPECT_EQ(kinds(sidebarRows(f.library, {f.p}, Route::library(), true)), "paap");
    EXPECT_EQ(kinds(sidebarRows(f.library, {f.p, f.a}, Route::library(), true)), "passap");
    EXPECT_EQ(kinds(sidebarRows(f.library, {f.p, f.a, f.s}, Route::library(), true)), "pasTTTnsap");
    EXPECT_EQ(kinds(sidebarRows(f.library, {f.a, f.s}, Route::library(), true)), "pp")
        << "a closed project hides open children, which keep their state";

    const auto rows = sidebarRows(f.library, allNodeIDs(f.library), Route::take(f.p, f.a, f.s, f.t2), false);
    int selected = 0;
    for (const auto &row : rows)
        selected += row.selected;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(rows[4].selected) << "the second take's row";
    EXPECT_TRUE(rows[2].dimmed) << "cancelled shot";
    EXPECT_FALSE(rows[6].enabled) << "cancelled shot's New take";
    EXPECT_EQ(rows[6].title, "新 Take");
    EXPECT_FALSE(rows[3].dimmed) << "its takes stay at full opacity";
    EXPECT_EQ(rows[2].symbol, "camera");
    EXPECT_EQ(allNodeIDs(f.library).size(), 6u) << "2 projects, 2 acts, 2 shots";
}

TEST(DeletionTextsTest, CountsPerKindInKeyOrder)
{
    EXPECT_EQ(deletionMessage({{"take", 3}, {"shot", 1}}, true),
              "Will delete: 1 Shot, 3 Take\n\nDeletion syncs to other devices with the project. Use "
              "Undo structure change during this app session to restore it. Linked original files "
              "will not be deleted.");
    EXPECT_EQ(deletionMessage({{"take", 3}, {"shot", 1}}, false),
              "将删除：1 分镜、3 Take\n\n删除会随项目同步到其他设备。本次打开软件期间可用「撤销结构修改」恢复；关联的原始文件不会被删除。");
    const std::string project = deletionMessage(
        {{"shot", 1}, {"sheet", 1}, {"project", 1}, {"halvo", 1}, {"act", 1}}, true);
    EXPECT_EQ(project.substr(0, project.find('\n')),
              "Will delete: 1 Act, 1 Halvo member, 1 Project, 1 Call sheet, 1 Shot");
    EXPECT_EQ(deletionAlertTitle("Wide", true), "Delete “Wide”?");
    EXPECT_EQ(deletionAlertTitle("Wide", false), "删除“Wide”？");
    EXPECT_EQ(deleteButtonTitle(false), "删除…");
}

TEST(DeletionTextsTest, PlannedCountsOfARealRemoval)
{
    Fixture f;
    const auto plan = RecordRemoval::plan(f.library, f.s, true);
    ASSERT_TRUE(plan);
    EXPECT_EQ(deletionMessage(plan->counts, true).substr(0, 27), "Will delete: 1 Shot, 3 Take");
}

} // namespace

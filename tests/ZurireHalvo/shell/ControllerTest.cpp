#include "CommandLine.h"
#include "MemoryStore.h"
#include "QuitCheck.h"
#include "ShellApp.h"
#include "ShellController.h"
#include "SidebarTree.h"
#include "StoreBridge.h"
#include "TreeRowModel.h"

#include "sync/SyncDatabase.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace halvo;
using namespace halvo::shell;
using halvo::test::Fixture;
using halvo::test::MemoryStore;

namespace {

QString key(const Route &route) { return route.key(); }
QString id(const Uuid &uuid) { return QString::fromStdString(uuid.text()); }

struct ControllerTest : ::testing::Test {
    Fixture f;
    MemoryStore store;
    std::unique_ptr<ShellController> shell;
    ControllerTest()
    {
        store.lib = store.saved = f.library;
        shell = std::make_unique<ShellController>(store);
    }
};

TEST_F(ControllerTest, OpenTreeNavigatesAndUnfoldsThenTogglesOnTheShownPage)
{
    const Route act = Route::act(f.p, f.a);
    shell->sidebar()->openTree(key(act), id(f.a));
    EXPECT_EQ(shell->navigation()->routeKey(), key(act));
    EXPECT_TRUE(shell->sidebar()->expanded().count(f.a));
    shell->sidebar()->openTree(key(act), id(f.a));
    EXPECT_FALSE(shell->sidebar()->expanded().count(f.a)) << "second click folds";
    EXPECT_EQ(shell->navigation()->routeKey(), key(act));
    shell->sidebar()->openTree(key(act), id(f.a));
    EXPECT_TRUE(shell->sidebar()->expanded().count(f.a));

    store.failSaves = true;
    shell->sidebar()->openTree(key(Route::project(f.p2)), id(f.p2));
    EXPECT_EQ(shell->navigation()->routeKey(), key(act)) << "a failed save keeps the page";
    EXPECT_FALSE(shell->sidebar()->expanded().count(f.p2)) << "and the node closed";
}

TEST_F(ControllerTest, ExpandAllCollapseAndNewProject)
{
    shell->sidebar()->setExpanded(id(f.s), true);
    shell->sidebar()->expandAll();
    EXPECT_EQ(shell->sidebar()->expanded(), allNodeIDs(f.library));
    shell->sidebar()->collapseAll();
    EXPECT_TRUE(shell->sidebar()->expanded().empty());

    // The sheet's Create button and the creation share one rule.
    struct Name { const char16_t *text; bool accepted; };
    for (const Name &n : {Name{u"", false}, Name{u"   ", false}, Name{u"\u0085", false},
                          Name{u"\u3000\t\n", false}, Name{u"\u00a0", false}, Name{u" \u0085x", true},
                          Name{u"雨", true}}) {
        const QString text = QString::fromUtf16(n.text);
        EXPECT_EQ(shell->acceptsProjectName(text), n.accepted) << text.toStdString();
        if (!n.accepted) {
            EXPECT_FALSE(shell->createProject(text, QString())) << text.toStdString();
        }
    }
    EXPECT_EQ(store.lib.projects.size(), 2u);
    shell->go(key(Route::search()));
    EXPECT_TRUE(shell->createProject(QStringLiteral("  Night Ferry  "), QStringLiteral(" Ada ")));
    ASSERT_EQ(store.lib.projects.size(), 3u);
    const Project &created = store.lib.projects.back();
    EXPECT_EQ(created.title, "Night Ferry");
    EXPECT_EQ(created.director, " Ada ") << "the director is kept as typed";
    EXPECT_EQ(shell->navigation()->routeKey(), key(Route::project(created.id)));
    EXPECT_TRUE(shell->sidebar()->expanded().count(created.id));
    shell->goBack();
    EXPECT_EQ(shell->navigation()->routeKey(), key(Route::search()));
}

TEST_F(ControllerTest, LibraryChangesPruneTheRoute)
{
    shell->go(key(Route::take(f.p, f.a, f.s, f.t1)));
    QSignalSpy moved(shell->navigation(), &ShellNavigation::routeChanged);
    Library next = store.lib;
    next.projects[0].acts[0].shots[0].takes.clear();
    store.setLibrary(next);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(shell->navigation()->routeKey(), key(Route::library()));
    EXPECT_FALSE(shell->status()->recordMissing());
}

// The names of the change signals (not `changed`) of `senders` that fired during `action`.
std::set<std::string> announced(std::initializer_list<QObject *> senders, const std::function<void()> &action)
{
    std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> spies;
    for (QObject *sender : senders) {
        const QMetaObject &type = *sender->metaObject();
        for (int i = type.methodOffset(); i < type.methodCount(); ++i) {
            const QMetaMethod method = type.method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() != "changed")
                spies.emplace_back(method.name().toStdString(), std::make_unique<QSignalSpy>(sender, method));
        }
    }
    action();
    std::set<std::string> fired;
    for (const auto &[name, spy] : spies)
        if (spy->count() > 0)
            fired.insert(name);
    return fired;
}

// Those of the controller, its navigation, sidebar, status and alerts.
std::set<std::string> announced(ShellController &shell, const std::function<void()> &action)
{
    return announced({&shell, shell.navigation(), shell.sidebar(), shell.status(), shell.alerts()}, action);
}

TEST_F(ControllerTest, ATitleKeystrokeAnnouncesTheTitleAndCrumbsAlone)
{
    shell->go(key(Route::shot(f.p, f.a, f.s)));
    const auto retitle = [this](const char *title) {
        return [this, title] {
            Library next = store.lib;
            next.projects[0].acts[0].shots[0].title = title;
            store.setLibrary(next);
        };
    };
    announced(*shell, retitle("Dawn")); // the first edit also turns the save indicator
    EXPECT_EQ(announced(*shell, retitle("Dawnx")), (std::set<std::string>{"titleChanged", "crumbsChanged"}));
    EXPECT_TRUE(shell->status()->title().contains(QStringLiteral("Dawnx")));
    EXPECT_EQ(announced(*shell, retitle("Dawnx")), std::set<std::string>()) << "nothing shown changed";
    Library other = store.lib;
    other.projects[1].title = "Elsewhere";
    EXPECT_EQ(announced(*shell, [&] { store.setLibrary(other); }), std::set<std::string>{"treeRowsChanged"})
        << "a project the crumbs do not show: its sidebar row alone";
}

TEST_F(ControllerTest, EachSidebarListIsAnnouncedOnlyWhenItChanges)
{
    using Names = std::set<std::string>;
    const Names both{"navRowsChanged", "treeRowsChanged"};
    SidebarState &sidebar = *shell->sidebar();
    const auto retitle = [this](const char *title) {
        Library next = store.lib;
        next.projects[0].acts[0].shots[1].title = title;
        store.setLibrary(next);
    };
    struct Case { const char *name; std::function<void()> change; Names announced; };
    const Case cases[] = {
        {"a fixed row's page", [&] { shell->go(QStringLiteral("search")); }, {"navRowsChanged"}},
        {"the same page again", [&] { shell->go(QStringLiteral("search")); }, {}},
        {"a project opened", [&] { sidebar.setExpanded(id(f.p), true); }, {"treeAnimatedChanged", "treeRowsChanged"}},
        {"a shot in a closed act retitled", [&] { retitle("Closer"); }, {}},
        {"its act opened by a click", [&] { sidebar.openTree(key(Route::act(f.p, f.a)), id(f.a)); },
         {"treeAnimatedChanged", "treeRowsChanged", "navRowsChanged"}},
        {"the shown shot retitled", [&] { retitle("Closest"); }, {"treeRowsChanged"}},
        {"another language", [&] { store.lang = "zh"; Q_EMIT store.stateChanged(); }, both},
        {"nothing the sidebar shows", [&] { Q_EMIT store.stateChanged(); }, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(announced({&sidebar}, c.change), c.announced) << c.name;
}

TEST_F(ControllerTest, DeletionConfirmationRunsTheCompletionOnlyAfterSuccess)
{
    int completed = 0;
    store.requestDeletion(f.s, [&] { ++completed; });
    EXPECT_TRUE(shell->alerts()->deletionPending());
    EXPECT_EQ(shell->alerts()->deletionTitle(), QStringLiteral("Delete “01 Wide”?"));
    EXPECT_TRUE(shell->alerts()->deletionMessageText().startsWith(QStringLiteral("Will delete: 1 Shot, 3 Take\n\n")));
    shell->alerts()->cancelDeletion();
    EXPECT_FALSE(shell->alerts()->deletionPending());
    EXPECT_TRUE(store.deleted.empty());

    store.deletionSucceeds = false;
    store.requestDeletion(f.s, [&] { ++completed; });
    shell->alerts()->confirmDeletion();
    EXPECT_FALSE(shell->alerts()->deletionPending()) << "cleared before the deletion runs";
    EXPECT_EQ(completed, 0);

    store.deletionSucceeds = true;
    store.requestDeletion(f.s, [&] { ++completed; });
    shell->alerts()->confirmDeletion();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(store.deleted, std::vector<Uuid>{f.s});
}

TEST_F(ControllerTest, DeleteButtonRequestsThroughTheAlertsAndReportsSuccess)
{
    QSignalSpy completed(shell->alerts(), &ShellAlerts::deletionCompleted);
    EXPECT_TRUE(shell->alerts()->canDelete(id(f.s)));
    EXPECT_TRUE(shell->alerts()->canDelete(id(f.p)));
    EXPECT_FALSE(shell->alerts()->canDelete(QStringLiteral("not an id")));
    shell->alerts()->requestDeletion(id(f.s));
    ASSERT_TRUE(shell->alerts()->deletionPending());
    shell->alerts()->confirmDeletion();
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), id(f.s));
}

TEST_F(ControllerTest, EachStatusTextIsAnnouncedOnlyWhenItChanges)
{
    using Names = std::set<std::string>;
    ShellStatus &status = *shell->status();
    const auto renameOther = [this](const char *title) {
        Library next = store.lib;
        next.projects[1].title = title;
        store.setLibrary(next);
    };
    const auto stateChange = [this](const std::function<void()> &change) {
        return [this, change] {
            change();
            Q_EMIT store.stateChanged(); // as the store does after each of them
        };
    };
    struct Case { const char *name; std::function<void()> change; Names announced; };
    const Case cases[] = {
        {"another page", [&] { shell->go(QStringLiteral("search")); }, {"titleChanged"}},
        {"the same page", [&] { shell->go(QStringLiteral("search")); }, {}},
        {"a project's page", [&] { shell->go(key(Route::project(f.p))); }, {"titleChanged", "projectScopedChanged"}},
        {"an edit elsewhere", [&] { renameOther("Elsewhere"); }, {"saveIndicatorChanged"}},
        {"another edit", [&] { renameOther("Further"); }, {}},
        {"saved", stateChange([&] { store.flush(); }), {"saveIndicatorChanged"}},
        {"the project shared read-only", stateChange([&] { store.editable = false; }), {"projectEditableChanged"}},
        {"shared updates", stateChange([&] { store.sharedUpdates = 2; }), {"sharedUpdateCountChanged"}},
        {"nothing the status shows", stateChange([] {}), {}},
        {"another language, not the project's name", stateChange([&] { store.lang = "zh"; }), {"saveIndicatorChanged"}},
        {"a record not there", [&] {
             shell->navigation()->navigator().go(Route::project(Uuid::random()));
             Q_EMIT shell->changed();
         }, {"titleChanged", "recordMissingChanged"}},
        {"the folder still read", stateChange([&] { store.reading = true; }), {"loadingChanged", "saveIndicatorChanged"}},
        {"another folder", [&] { store.root = QStringLiteral("/other"); Q_EMIT store.rootChanged(); }, {"rootPathChanged"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(announced({&status}, c.change), c.announced) << c.name;
}

TEST_F(ControllerTest, EachAlertIsAnnouncedOnlyWhenItChanges)
{
    using Names = std::set<std::string>;
    const Names deletion{"deletionPendingChanged", "deletionTitleChanged", "deletionMessageChanged"};
    ShellAlerts &alerts = *shell->alerts();
    struct Case { const char *name; std::function<void()> change; Names announced; };
    const Case cases[] = {
        {"an error", [&] { store.setError(std::string("Disk full")); }, {"errorTextChanged"}},
        {"the same error", [&] { store.setError(std::string("Disk full")); }, {}},
        {"the error dismissed", [&] { alerts.dismissError(); }, {"errorTextChanged"}},
        {"a notice", [&] { store.setNotice(std::string("Merged")); }, {"noticeTextChanged"}},
        {"the notice dismissed", [&] { alerts.dismissNotice(); }, {"noticeTextChanged"}},
        {"a deletion notice", [&] { store.setStructureNotice(std::string("Deleted")); }, {"structureNoticeChanged"}},
        {"it dismissed", [&] { alerts.dismissStructureNotice(); }, {"structureNoticeChanged"}},
        {"a deletion asked for", [&] { alerts.requestDeletion(id(f.s)); }, deletion},
        {"the same one again", [&] { alerts.requestDeletion(id(f.s)); }, {}},
        {"it cancelled", [&] { alerts.cancelDeletion(); }, deletion},
        {"another language", [&] { store.lang = "zh"; }, {"loadFailedBannerChanged", "deletionTitleChanged"}},
        {"a library that could not be read", [&] { store.readOnly = true; }, {"loadFailedChanged"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(announced({&alerts}, [&] {
                      c.change();
                      Q_EMIT store.stateChanged(); // as the store does after each of them
                  }),
                  c.announced)
            << c.name;
    }
}

TEST_F(ControllerTest, ADataFolderSwitchStartsAFreshRootView)
{
    ShellApp app(store);
    ShellController *first = app.controller();
    first->go(key(Route::project(f.p)));
    first->sidebar()->setExpanded(id(f.p), true);
    QSignalSpy replaced(&app, &ShellApp::controllerChanged);
    Q_EMIT store.rootChanged();
    ASSERT_EQ(replaced.count(), 1);
    ShellController *second = app.controller();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->navigation()->routeKey(), key(Route::library()));
    EXPECT_EQ(second->navigation()->historyLength(), 0);
    EXPECT_TRUE(second->sidebar()->expanded().empty());
}

TEST_F(ControllerTest, SearchAndCalendarStateOutliveThePagesNotTheRootView)
{
    const Date start{800000000};
    ShellController fresh(store, nullptr, start);
    ShellPageState &state = *fresh.pageState();
    EXPECT_EQ(state.searchQuery(), QString());
    EXPECT_EQ(state.calendarState(), (CalendarViewState{start, start, 0, "all"}));

    QSignalSpy queries(&state, &ShellPageState::searchQueryChanged);
    QSignalSpy calendars(&state, &ShellPageState::calendarStateChanged);
    fresh.go(QStringLiteral("search"));
    state.setSearchQuery(QStringLiteral("雨夜 take"));
    state.setSearchQuery(QStringLiteral("雨夜 take"));
    EXPECT_EQ(queries.count(), 1) << "an equal query does not notify";

    const QDateTime day = QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
    fresh.go(QStringLiteral("calendar"));
    state.setCalendarStateMap({{QStringLiteral("day"), day}, {QStringLiteral("mode"), 1},
                               {QStringLiteral("projectFilter"), id(f.p)}});
    EXPECT_EQ(calendars.count(), 1);
    const CalendarViewState chosen{Date::fromDateTime(day), start, 1, f.p.text()};
    EXPECT_EQ(state.calendarState(), chosen) << "the month stays where it was";

    // Values of the wrong kind keep what was there; an equal state does not notify.
    struct Case { const char *name; QVariantMap map; };
    for (const Case &c : {Case{"empty", {}},
                          Case{"wrong kinds", {{QStringLiteral("day"), QStringLiteral("yesterday")},
                                               {QStringLiteral("mode"), QStringLiteral("day")},
                                               {QStringLiteral("projectFilter"), 3}}},
                          Case{"invalid date", {{QStringLiteral("month"), QDateTime()}}},
                          Case{"same values", shell::calendarStateMap(chosen)}}) {
        state.setCalendarStateMap(c.map);
        EXPECT_EQ(state.calendarState(), chosen) << c.name;
    }
    EXPECT_EQ(calendars.count(), 1);

    // Pages come and go; the window state stays.
    fresh.go(key(Route::project(f.p)));
    fresh.go(QStringLiteral("search"));
    EXPECT_EQ(state.searchQuery(), QStringLiteral("雨夜 take"));
    EXPECT_EQ(state.calendarStateMap().value(QStringLiteral("day")).toDateTime(), day);
    EXPECT_EQ(state.calendarStateMap().value(QStringLiteral("mode")).toInt(), 1);

    // A data-folder switch builds a new root view with its own, empty state.
    ShellApp app(store);
    app.controller()->pageState()->setSearchQuery(QStringLiteral("left behind"));
    app.controller()->pageState()->setCalendarStateMap({{QStringLiteral("mode"), 1}});
    Q_EMIT store.rootChanged();
    EXPECT_EQ(app.controller()->pageState()->searchQuery(), QString());
    EXPECT_EQ(app.controller()->pageState()->calendarState().mode, 0);
    EXPECT_EQ(app.controller()->pageState()->calendarState().projectFilter, "all");
}

TEST_F(ControllerTest, OnlyDisclosureTogglesAndExpandAllAnimateTheTree)
{
    auto *model = qobject_cast<TreeRowModel *>(shell->sidebar()->treeModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->rows(), shell->sidebar()->treeRowList());
    struct Case { const char *name; std::function<void()> act; bool animated; };
    const Case cases[] = {
        {"indicator", [&] { shell->sidebar()->setExpanded(id(f.p), true); }, true},
        {"navigating click", [&] { shell->sidebar()->openTree(key(Route::act(f.p, f.a)), id(f.a)); }, false},
        {"second click on the shown row", [&] { shell->sidebar()->openTree(key(Route::act(f.p, f.a)), id(f.a)); }, true},
        {"collapse", [&] { shell->sidebar()->collapseAll(); }, true},
        {"new project", [&] { ASSERT_TRUE(shell->createProject(QStringLiteral("New"), {})); }, false},
        {"expand all", [&] { shell->sidebar()->expandAll(); }, true},
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_EQ(shell->sidebar()->treeAnimated(), c.animated) << c.name;
        EXPECT_EQ(model->rows(), shell->sidebar()->treeRowList()) << c.name << ": the model follows every change";
    }
}

TEST_F(ControllerTest, PageMemoryObjectForThePagesKeysByRouteText)
{
    QSignalSpy panels(shell->pageMemory(), &PageMemoryModel::panelsChanged);
    const QVariant project = key(Route::project(f.p)), other = key(Route::project(f.p2));
    shell->pageMemory()->setPanel(project, QStringLiteral("project-defaults"), true);
    EXPECT_TRUE(shell->pageMemory()->panel(project, QStringLiteral("project-defaults")));
    EXPECT_FALSE(shell->pageMemory()->panel(other, QStringLiteral("project-defaults")));
    EXPECT_EQ(panels.count(), 1);
    shell->pageMemory()->setChoice(project, QStringLiteral("project-section"), 4);
    EXPECT_EQ(shell->pageMemory()->choice(project, QStringLiteral("project-section")), 4);
    EXPECT_EQ(shell->pageMemory()->choice(QVariant(QStringLiteral("bogus")), QStringLiteral("project-section")), 0);
    EXPECT_FALSE(shell->pageMemory()->scrollOffset(project).isValid());
    shell->pageMemory()->setScrollOffset(project, QPointF(0, 240), QStringLiteral("project-4"));
    EXPECT_EQ(shell->pageMemory()->scrollOffset(project, QStringLiteral("project-4")).toPointF(), QPointF(0, 240));
    EXPECT_FALSE(shell->pageMemory()->scrollOffset(project).isValid());
    EXPECT_FALSE(shell->pageMemory()->isActive(project));
    shell->go(key(Route::project(f.p)));
    EXPECT_TRUE(shell->pageMemory()->isActive(project));
}

TEST_F(ControllerTest, PageMemoryFollowsTheShownPage)
{
    const Route take1 = Route::take(f.p, f.a, f.s, f.t1), take2 = Route::take(f.p, f.a, f.s, f.t2);
    shell->go(key(take1));
    shell->pageMemory()->setPageFlag(QStringLiteral("take-parameters"), true);
    shell->go(key(take2));
    EXPECT_FALSE(shell->pageMemory()->pageFlag(QStringLiteral("take-parameters")));
    shell->go(key(take1));
    EXPECT_TRUE(shell->pageMemory()->pageFlag(QStringLiteral("take-parameters")));
}

// The application store over a real SQLite file.
struct LocalStoreTest : ::testing::Test {
    QTemporaryDir folder;
    Fixture f;
    void seed()
    {
        SyncDatabase database(folder.path());
        database.commitLocal(database.read(), f.library);
    }
    static void retitle(HalvoStore &store, const Uuid &project, const std::string &title)
    {
        store.updateProject(project, [&](Project &p) { p.title = title; });
    }
    static void changeElsewhere(const QString &root)
    {
        SyncDatabase other(root);
        Library theirs = other.read();
        theirs.projects[1].title = "Changed elsewhere";
        other.commitLocal(other.read(), theirs);
    }
};

TEST_F(LocalStoreTest, NavigationSavesFirstAndAFailedSaveKeepsThePage)
{
    seed();
    HalvoStore store(folder.path());
    ASSERT_FALSE(store.loader().failed());
    StoreBridge bridge(store);
    ShellController shell(bridge);
    retitle(store, f.p, "Harbour (recut)");
    EXPECT_NE(store.library(), store.savedLibrary());
    ASSERT_TRUE(shell.go(key(Route::project(f.p))));
    EXPECT_EQ(store.library(), store.savedLibrary());
    EXPECT_EQ(SyncDatabase(folder.path()).read().projects[0].title, "Harbour (recut)");

    // Another writer changes the stored library: the next save is refused.
    changeElsewhere(folder.path());
    retitle(store, f.p, "Mine");
    EXPECT_FALSE(shell.go(key(Route::search())));
    EXPECT_EQ(shell.navigation()->routeKey(), key(Route::project(f.p)));
    EXPECT_TRUE(store.saving().failed());
    EXPECT_TRUE(store.notices().error().has_value());
}

TEST_F(LocalStoreTest, QuitAsksWhileEditsAreNotOnDiskEvenAfterTheErrorWasDismissed)
{
    seed();
    HalvoStore halvo(folder.path());
    StoreBridge store(halvo);
    EXPECT_FALSE(quitQuestion(&store)) << "nothing pending";
    EXPECT_FALSE(quitQuestion(nullptr));

    retitle(halvo, f.p, "Pending");
    EXPECT_FALSE(quitQuestion(&store)) << "a pending edit that saves quits without asking";

    changeElsewhere(folder.path());
    retitle(halvo, f.p, "Unsaved");
    const auto question = quitQuestion(&store);
    ASSERT_TRUE(question);
    EXPECT_EQ(question, store.error());
    store.setError(std::nullopt); // the user dismissed the error alert
    EXPECT_TRUE(quitQuestion(&store)) << "dismissing the alert must not drop the edits silently";
}

TEST(QuitCheckTest, AsksWheneverEditsAreNotOnDisk)
{
    struct Case { const char *name; bool failSaves, failedBefore; std::optional<std::string> error; bool edited; std::optional<std::string> question; };
    const std::vector<Case> cases = {
        {"clean", false, false, std::nullopt, false, std::nullopt},
        {"pending edit saves", false, false, std::nullopt, true, std::nullopt},
        {"earlier failure, now saves", false, true, std::string("disk full"), true, std::nullopt},
        {"failure with its text", true, true, std::string("disk full"), true, std::string("disk full")},
        {"failure after the alert was dismissed", true, true, std::nullopt, true, std::string(quitUnsavedText)},
    };
    for (const auto &c : cases) {
        MemoryStore store;
        Fixture f;
        store.lib = store.saved = f.library;
        if (c.edited)
            store.lib.projects[0].title = "edited";
        store.failSaves = c.failSaves;
        store.failedSave = c.failedBefore;
        store.errorText = c.error;
        EXPECT_EQ(quitQuestion(&store), c.question) << c.name;
    }
}

TEST_F(LocalStoreTest, SaveIndicatorFollowsAnEditAndItsSave)
{
    seed();
    HalvoStore store(folder.path());
    store.preferences().setLanguage("en");
    StoreBridge bridge(store);
    ShellController shell(bridge);
    auto text = [&] { return shell.status()->saveIndicatorMap().value(QStringLiteral("text")).toString(); };
    EXPECT_EQ(text(), QStringLiteral("Saved on this computer"));
    EXPECT_TRUE(shell.status()->saveIndicatorMap().value(QStringLiteral("time")).toString().isEmpty())
        << "no save yet in this session";
    retitle(store, f.p, "Typed");
    EXPECT_EQ(text(), QStringLiteral("Saving…"));
    EXPECT_EQ(shell.status()->saveIndicatorMap().value(QStringLiteral("tone")).toString(), QStringLiteral("warning"));
    shell.save();
    EXPECT_EQ(text(), QStringLiteral("Saved on this computer"));
    EXPECT_FALSE(shell.status()->saveIndicatorMap().value(QStringLiteral("time")).toString().isEmpty());
    store.preferences().setLanguage("zh");
    EXPECT_EQ(text(), QStringLiteral("已存于本机"));
}

TEST_F(LocalStoreTest, AProjectSharedByAnotherOwnerCannotBeDeletedFromItsButton)
{
    seed();
    HalvoStore store(folder.path());
    StoreBridge bridge(store);
    ShellController shell(bridge);
    SharedProjectAccess access;
    access.sharedID = Uuid::random();
    access.projectID = f.p;
    access.ownerID = Uuid::random();
    access.role = "editor";
    access.active = true;
    access.revision = 1;
    store.sharing().updateAccess({access});
    EXPECT_FALSE(shell.alerts()->canDelete(id(f.p))) << "only an owner deletes a shared project";
    EXPECT_TRUE(shell.alerts()->canDelete(id(f.s))) << "its shots stay deletable for an editor";
    EXPECT_TRUE(shell.alerts()->canDelete(id(f.p2)));

    access.role = "viewer";
    store.sharing().updateAccess({access});
    shell.go(key(Route::shot(f.p, f.a, f.s)));
    EXPECT_TRUE(shell.status()->projectScoped());
    EXPECT_FALSE(shell.status()->projectEditable()) << "a viewer's project pages are read-only";
    shell.go(key(Route::search()));
    EXPECT_FALSE(shell.status()->projectScoped());
    EXPECT_TRUE(shell.status()->projectEditable());
    shell.go(key(Route::project(f.p2)));
    EXPECT_TRUE(shell.status()->projectEditable());
}

TEST_F(LocalStoreTest, NewTakeOpensItsPageAndARepeatedActivationCreatesOne)
{
    seed();
    HalvoStore store(folder.path());
    StoreBridge bridge(store);
    ShellController shell(bridge);
    const QString shotKey = key(Route::shot(f.p, f.a, f.s));
    ASSERT_TRUE(shell.newTake(shotKey));
    const Shot *shot = findShot(store.library(), f.p, f.a, f.s);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->takes.size(), 4u);
    EXPECT_EQ(shell.navigation()->routeKey(), key(Route::take(f.p, f.a, f.s, shot->takes.back().id)));
    EXPECT_EQ(store.library(), store.savedLibrary()) << "the navigation saved first";
    EXPECT_FALSE(shell.newTake(shotKey)) << "a second activation inside the creation interval";
    EXPECT_EQ(findShot(store.library(), f.p, f.a, f.s)->takes.size(), 4u);

    store.updateProject(f.p, [&](Project &p) { p.acts[0].shots[1].cancelled = true; });
    EXPECT_FALSE(shell.newTake(key(Route::shot(f.p, f.a, f.s2)))) << "a cancelled shot takes no new take";
    EXPECT_TRUE(findShot(store.library(), f.p, f.a, f.s2)->takes.empty());
}

TEST_F(LocalStoreTest, UnreadableDataOpensReadOnly)
{
    {
        QFile file(folder.filePath(QString::fromLatin1(SyncDatabase::fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, just bytes that sqlite refuses to read");
    }
    HalvoStore store(folder.path());
    EXPECT_TRUE(store.loader().failed());
    StoreBridge bridge(store);
    ShellController shell(bridge);
    EXPECT_TRUE(shell.alerts()->loadFailed());
    EXPECT_TRUE(shell.go(key(Route::settings()))) << "navigation goes on in read-only mode";
    EXPECT_EQ(shell.status()->saveIndicatorMap().value(QStringLiteral("text")).toString(),
              QStringLiteral("资料库读取失败"));
    EXPECT_FALSE(shell.createProject(QStringLiteral("New"), {}));
}

// The window's store reads the folder on a worker: until it hands the library over the root
// view says it is loading, never that an empty library is saved.
TEST_F(LocalStoreTest, WhileTheFolderIsReadTheViewShowsLoadingNotAnEmptyLibrary)
{
    seed();
    HalvoStore store(HalvoStore::LoadInBackground{}, folder.path());
    store.preferences().setLanguage("en");
    StoreBridge bridge(store);
    ShellController shell(bridge);
    ASSERT_TRUE(store.loader().running());
    auto indicator = [&](const char *field) {
        return shell.status()->saveIndicatorMap().value(QString::fromLatin1(field)).toString();
    };
    EXPECT_TRUE(shell.status()->loading());
    EXPECT_EQ(indicator("text"), QStringLiteral("Opening the library…"));
    EXPECT_EQ(indicator("tone"), QStringLiteral("muted"));
    EXPECT_EQ(shell.texts().value(QStringLiteral("loading")).toString(), QStringLiteral("Opening the library…"));
    EXPECT_TRUE(shell.sidebar()->treeRowList().isEmpty());

    QSignalSpy changed(&shell, &ShellController::changed);
    QSignalSpy loaded(&store.loader(), &StoreLoader::runningChanged);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_FALSE(shell.status()->loading());
    EXPECT_GT(changed.size(), 0);
    EXPECT_EQ(shell.sidebar()->treeRowList().size(), 2) << "the two stored projects";
    EXPECT_EQ(bridge.knownSaved(), std::optional<bool>(true)) << "known without comparing libraries";
    EXPECT_EQ(indicator("text"), QStringLiteral("Saved on this computer"));
    store.preferences().setLanguage("zh");
    EXPECT_EQ(indicator("text"), QStringLiteral("已存于本机"));
}

TEST_F(LocalStoreTest, NavigatingOrQuittingDuringTheLoadWaitsForIt)
{
    seed();
    {
        HalvoStore store(HalvoStore::LoadInBackground{}, folder.path());
        StoreBridge bridge(store);
        ShellController shell(bridge);
        ASSERT_TRUE(store.loader().running());
        // The route names a stored project: it stays, because navigation saved (and so waited)
        // before the library was checked.
        ASSERT_TRUE(shell.go(key(Route::project(f.p))));
        EXPECT_FALSE(store.loader().running());
        EXPECT_EQ(shell.navigation()->routeKey(), key(Route::project(f.p)));
        EXPECT_FALSE(shell.status()->recordMissing());
    }
    HalvoStore store(HalvoStore::LoadInBackground{}, folder.path());
    StoreBridge bridge(store);
    ASSERT_TRUE(store.loader().running());
    EXPECT_FALSE(quitQuestion(&bridge)) << "nothing was edited";
    EXPECT_FALSE(store.loader().running());
    EXPECT_EQ(SyncDatabase(folder.path()).read(), f.library) << "the quit check saved nothing empty";
}

TEST(CommandLineTest, OptionsMatchWholeArgumentsOnly)
{
    struct Case { QStringList arguments; StartMode mode; bool live; };
    const std::vector<Case> cases = {
        {{"app"}, StartMode::interactive, false},
        {{"app", "--verify"}, StartMode::verify, false},
        {{"app", "--verify", "--verify-review-deletion"}, StartMode::verifyReviewDeletion, false},
        {{"app", "--verify-review-deletion", "--verify"}, StartMode::verifyReviewDeletion, false},
        {{"app", "--verify", "--verify-live-sync"}, StartMode::verify, true},
        {{"app", "--verify-live-sync"}, StartMode::interactive, true},
        {{"app", "--Verify"}, StartMode::interactive, false},
        {{"app", "--verify=1"}, StartMode::interactive, false},
        {{"app", "-verify"}, StartMode::interactive, false},
        {{"app", "--verify-review"}, StartMode::interactive, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(startMode(c.arguments), c.mode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(wantsLiveSync(c.arguments), c.live) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLineTest, ExitStatusAndLines)
{
    int smoke = 0, review = 0;
    VerificationRuns runs{[&] { ++smoke; }, [&] { ++review; }};
    testing::internal::CaptureStdout();
    EXPECT_EQ(runVerification(StartMode::verify, runs), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PASS: persistence, independent records, bilingual PDF export, merge validation\n");
    EXPECT_EQ(runVerification(StartMode::verifyReviewDeletion, runs), 0);
    EXPECT_EQ(smoke, 1);
    EXPECT_EQ(review, 1);

    VerificationRuns failing{[] { throw std::runtime_error("failed(\"Reference save failed\")"); },
                             [] { throw std::runtime_error("stale"); }};
    testing::internal::CaptureStderr();
    EXPECT_EQ(runVerification(StartMode::verify, failing), 1);
    EXPECT_EQ(runVerification(StartMode::verifyReviewDeletion, failing), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Verification failed: failed(\"Reference save failed\")\n"
              "Review/deletion verification failed: stale\n");
}

} // namespace

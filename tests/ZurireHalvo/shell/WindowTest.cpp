#include "BenchLibrary.h"
#include "HalvoMotion.h"
#include "MemoryStore.h"
#include "TestLibrary.h"
#include "TestWindow.h"

#include "sync/SyncDatabase.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;

namespace {

using Window = test::TestWindow;

TEST(WindowTest, OpensOnAnEmptyDataFolder)
{
    QTemporaryDir folder;
    Window w(folder.path() + QStringLiteral("/fresh"));
    ASSERT_TRUE(w.window);
    ASSERT_TRUE(w.firstFrame());
    EXPECT_EQ(w.window->title(), QStringLiteral("Zurire Halvo"));
    EXPECT_GE(w.window->minimumWidth(), 1000);
    ASSERT_TRUE(w.find(QStringLiteral("sidebar")));
    EXPECT_TRUE(w.find(QStringLiteral("page-library")));
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QStringLiteral("资料库"));
    EXPECT_EQ(w.text(QStringLiteral("save-indicator-text")), QStringLiteral("已存于本机"));
    EXPECT_FALSE(w.find(QStringLiteral("header-back"))->isEnabled());

    ShellController *shell = w.app.controller();
    shell->go(QStringLiteral("settings"));
    w.settle();
    EXPECT_TRUE(w.find(QStringLiteral("page-settings")));
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QStringLiteral("设置"));
    EXPECT_TRUE(w.find(QStringLiteral("header-back"))->isEnabled());
    w.grab(QStringLiteral("empty-settings-light"));

    // The destinations' shortcuts reach their pages from anywhere in the window.
    struct Key { Qt::Key key; const char *route; };
    for (const Key &k : {Key{Qt::Key_3, "calendar"}, Key{Qt::Key_F, "search"},
                         Key{Qt::Key_Comma, "settings"}, Key{Qt::Key_1, "library"}}) {
        QTest::keyClick(w.window, k.key, Qt::ControlModifier);
        w.settle();
        EXPECT_EQ(shell->navigation()->routeKey(), QString::fromLatin1(k.route));
    }
    EXPECT_EQ(shell->navigation()->historyLength(), 0) << "the library empties the history";
}

TEST(WindowTest, NewProjectSheetCreatesOnReturnOnlyWithAName)
{
    QTemporaryDir folder;
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    QQuickItem *root = w.find(QStringLiteral("root-view"));
    ASSERT_TRUE(root);
    QObject *sheet = root->findChild<QObject *>(QStringLiteral("new-project-sheet"));
    QQuickItem *button = w.find(QStringLiteral("new-project-button"));
    ASSERT_TRUE(sheet && button);
    QMetaObject::invokeMethod(button, "clicked");
    w.settle();
    ASSERT_TRUE(sheet->property("visible").toBool());
    QQuickItem *name = w.find(QStringLiteral("new-project-name"));
    ASSERT_TRUE(name);
    auto *field = name->property("field").value<QQuickItem *>();
    ASSERT_TRUE(field);
    EXPECT_EQ(w.window->activeFocusItem(), field) << "the sheet opens with its name field focused";
    w.grab(QStringLiteral("new-project-sheet-light"));
    w.store().preferences().setAppearance("dark");
    w.grab(QStringLiteral("new-project-sheet-dark"));
    QQuickItem *create = w.find(QStringLiteral("new-project-create"));
    ASSERT_TRUE(create);
    name->setProperty("value", QStringLiteral("\u0085"));
    EXPECT_FALSE(create->isEnabled()) << "Create follows the shell's name rule";
    name->setProperty("value", QString());
    w.type(QStringLiteral("   "));
    QTest::keyClick(w.window, Qt::Key_Return);
    w.settle();
    EXPECT_TRUE(w.store().library().projects.empty()) << "a name of spaces creates nothing";
    EXPECT_TRUE(sheet->property("visible").toBool());
    w.type(QStringLiteral("Night Ferry "));
    QTest::keyClick(w.window, Qt::Key_Return);
    QTest::keyClick(w.window, Qt::Key_Return); // held down: a repeat inside the creation interval
    w.settle();
    ASSERT_EQ(w.store().library().projects.size(), 1u);
    EXPECT_EQ(w.store().library().projects[0].title, "Night Ferry");
    EXPECT_FALSE(sheet->property("visible").toBool());
    EXPECT_TRUE(w.find(QStringLiteral("page-project")));
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QStringLiteral("Night Ferry"));

    QMetaObject::invokeMethod(button, "clicked");
    w.settle();
    EXPECT_TRUE(w.find(QStringLiteral("new-project-name"))->property("value").toString().isEmpty())
        << "reopening shows empty fields";
}

TEST(WindowTest, TreeClickDeletionConfirmationUndoBarAndErrorAlert)
{
    QTemporaryDir folder;
    Library library;
    Project project = Project::make("Harbour");
    Act act = Act::make("Opening");
    const Uuid shotID = act.insertShot(std::nullopt, {}, "Wide");
    act.shots[0].newTake();
    project.acts = {act};
    library.projects = {project};
    test::writeLibrary(folder.path(), library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.store().preferences().setLanguage("en");
    const QString pid = QString::fromStdString(project.id.text());

    // A click on the project row opens its page and unfolds it.
    QQuickItem *row = w.find(QStringLiteral("tree-project-") + pid);
    ASSERT_TRUE(row);
    QMetaObject::invokeMethod(row, "clicked");
    w.settle();
    EXPECT_EQ(w.app.controller()->navigation()->routeKey(), Route::project(project.id).key());
    EXPECT_TRUE(w.find(QStringLiteral("tree-act-") + QString::fromStdString(act.id.text())));

    // Unfolded to its takes (at once, so that the rows hold their places): the take row opens
    // the take, and the shot ends with New take.
    HalvoMotion::instance()->setSystemReduced(true);
    w.app.controller()->sidebar()->expandAll();
    w.settle();
    HalvoMotion::instance()->setSystemReduced(false);
    const Act &stored = w.store().library().projects[0].acts[0];
    const QString takeName = QStringLiteral("tree-take-") + QString::fromStdString(stored.shots[0].takes[0].id.text());
    const QString newTakeName = QStringLiteral("new-take-") + QString::fromStdString(shotID.text());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.find(takeName) && w.find(newTakeName); }, 5000));
    QQuickItem *takeRow = w.find(takeName);
    QQuickItem *newTake = w.find(newTakeName);
    EXPECT_TRUE(takeRow->isVisible() && newTake->isVisible());
    EXPECT_GT(newTake->mapToScene({}).y(), takeRow->mapToScene({}).y());
    QMetaObject::invokeMethod(takeRow, "clicked");
    w.settle();
    EXPECT_EQ(w.app.controller()->navigation()->routeKey(),
              Route::take(project.id, act.id, shotID, stored.shots[0].takes[0].id).key());

    // Deleting the shot: the window-wide confirmation, then the notice bar with its undo.
    QQuickItem *root = w.find(QStringLiteral("root-view"));
    QObject *alert = root->findChild<QObject *>(QStringLiteral("deletion-alert"));
    ASSERT_TRUE(alert);
    w.app.controller()->alerts()->requestDeletion(QString::fromStdString(shotID.text()));
    w.settle();
    ASSERT_TRUE(alert->property("visible").toBool());
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Delete “01 Wide”?"));
    w.grab(QStringLiteral("deletion-alert"));
    QQuickItem *confirm = w.find(QStringLiteral("confirm-delete-record"));
    ASSERT_TRUE(confirm);
    QMetaObject::invokeMethod(confirm, "clicked");
    w.settle();
    EXPECT_FALSE(alert->property("visible").toBool());
    EXPECT_TRUE(w.store().library().projects[0].acts[0].shots.empty());
    QQuickItem *bar = w.find(QStringLiteral("deletion-bar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    QQuickItem *undo = w.find(QStringLiteral("undo-deletion"));
    ASSERT_TRUE(undo && undo->isEnabled());
    QMetaObject::invokeMethod(undo, "clicked");
    w.settle();
    EXPECT_EQ(w.store().library().projects[0].acts[0].shots.size(), 1u) << "undo restored the shot";
    EXPECT_FALSE(bar->isVisible());

    // The error alert shows the store's error and clears it when dismissed.
    QObject *error = root->findChild<QObject *>(QStringLiteral("error-alert"));
    ASSERT_TRUE(error);
    w.store().notices().setError(std::string("Disk full"));
    w.settle();
    ASSERT_TRUE(error->property("visible").toBool());
    QMetaObject::invokeMethod(error, "accept");
    w.settle();
    EXPECT_FALSE(w.store().notices().error().has_value());
    w.store().notices().setError(std::string("Again"));
    w.settle();
    EXPECT_TRUE(error->property("visible").toBool()) << "setting the field again shows it again";
    QMetaObject::invokeMethod(error, "accept");
}

// The window needs no HalvoStore: over the shell's stand-in it shows the stand-in's library.
TEST(WindowTest, OpensOverTheStandInStore)
{
    test::MemoryStore store;
    test::Fixture fixture;
    store.setLibrary(fixture.library);
    Window w(store);
    ASSERT_TRUE(w.firstFrame());
    EXPECT_FALSE(w.hasStore());
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QStringLiteral("Library"));
    EXPECT_TRUE(w.find(QStringLiteral("tree-project-") + QString::fromStdString(fixture.p.text())));
    w.shell()->go(Route::project(fixture.p).key());
    w.settle();
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QStringLiteral("Harbour"));
}

TEST(WindowTest, MissingRecordRouteShowsTheMissingPage)
{
    QTemporaryDir folder;
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    const Uuid ghost = Uuid::random();
    // A route to a record the library does not hold: nothing to prune yet, so the page shows.
    w.app.controller()->navigation()->navigator().go(Route::project(ghost));
    Q_EMIT w.app.controller()->navigation()->routeChanged();
    Q_EMIT w.app.controller()->changed();
    w.settle();
    EXPECT_TRUE(w.find(QStringLiteral("missing-record")));
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QString());
}

TEST(WindowTest, ClosingAfterAFailedSaveAsksAndGoBackKeepsTheWindow)
{
    QTemporaryDir folder;
    Library library;
    Project project = Project::make("Harbour");
    library.projects = {project, Project::make("Second")};
    test::writeLibrary(folder.path(), library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    {
        SyncDatabase other(folder.path()); // another writer: the next save is refused
        Library theirs = other.read();
        theirs.projects[1].title = "Changed elsewhere";
        other.commitLocal(other.read(), theirs);
    }
    w.store().updateProject(project.id, [](Project &p) { p.title = "Unsaved"; });
    ASSERT_FALSE(w.store().flush());
    w.store().notices().setError(std::nullopt); // the error alert was dismissed

    QObject *alert = w.window->findChild<QObject *>(QStringLiteral("quit-alert"));
    ASSERT_TRUE(alert);
    w.window->close();
    w.settle();
    EXPECT_TRUE(alert->property("visible").toBool()) << "closing asks while edits are not on disk";
    EXPECT_TRUE(w.window->isVisible());
    QMetaObject::invokeMethod(alert, "reject");
    w.settle();
    EXPECT_FALSE(alert->property("visible").toBool());
    EXPECT_TRUE(w.window->isVisible()) << "Go back keeps the window open";
    EXPECT_EQ(w.store().library().projects[0].title, "Unsaved") << "with the edits intact";

    QObject *quit = w.window->findChild<QObject *>(QStringLiteral("quit-action"));
    ASSERT_TRUE(quit);
    QMetaObject::invokeMethod(quit, "trigger");
    w.settle();
    EXPECT_TRUE(alert->property("visible").toBool()) << "the Quit action runs the same check";
    QMetaObject::invokeMethod(alert, "reject");
}

TEST(WindowTest, OpensOnTheLargeLibraryAndShowsRecordPages)
{
    QTemporaryDir folder;
    const Library library = bench::largeLibrary();
    test::writeLibrary(folder.path(), library);
    Window w(folder.path());
    ASSERT_TRUE(w.window);
    ASSERT_TRUE(w.firstFrame());
    ASSERT_EQ(w.store().library().projects.size(), library.projects.size());
    ShellController *shell = w.app.controller();
    w.store().preferences().setLanguage("en");
    w.settle();
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QStringLiteral("Library"));
    w.grab(QStringLiteral("library-light"));

    const Project &project = library.projects[0];
    const Act &act = project.acts[0];
    const Shot &shot = act.shots[0];
    const HalvoTake &take = shot.takes[0];
    shell->sidebar()->openTree(Route::project(project.id).key(), QString::fromStdString(project.id.text()));
    shell->sidebar()->openTree(Route::act(project.id, act.id).key(), QString::fromStdString(act.id.text()));
    w.settle();
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QString::fromStdString(act.title));
    shell->go(Route::project(project.id).key());
    w.settle();
    EXPECT_EQ(w.text(QStringLiteral("header-title")), QString::fromStdString(project.title));
    EXPECT_TRUE(w.find(QStringLiteral("page-project")));
    w.grab(QStringLiteral("project-light"));

    shell->sidebar()->openTree(Route::shot(project.id, act.id, shot.id).key(), QString::fromStdString(shot.id.text()));
    w.settle();
    EXPECT_EQ(w.text(QStringLiteral("header-title")),
              QString::fromStdString(shot.code + " · " + shot.title));
    w.grab(QStringLiteral("shot-light"));
    shell->go(Route::take(project.id, act.id, shot.id, take.id).key());
    w.settle();
    EXPECT_TRUE(w.find(QStringLiteral("page-take")));
    EXPECT_TRUE(w.text(QStringLiteral("header-title")).startsWith(QStringLiteral("Take ")));
    w.grab(QStringLiteral("take-light"));

    w.store().preferences().setAppearance("dark");
    w.grab(QStringLiteral("take-dark"));
    shell->go(Route::shot(project.id, act.id, shot.id).key());
    w.grab(QStringLiteral("shot-dark"));
    shell->go(Route::project(project.id).key());
    w.grab(QStringLiteral("project-dark"));
    shell->go(QStringLiteral("library"));
    w.grab(QStringLiteral("library-dark"));
    EXPECT_EQ(shell->navigation()->historyLength(), 0);
}

// The program's own store reads the folder while the window is built: the window says so
// instead of showing an empty library, and offers nothing to save or create until it is read.
TEST(WindowTest, ShowsLoadingUntilTheLargeLibraryIsRead)
{
    QTemporaryDir folder;
    const Library library = bench::largeLibrary();
    test::writeLibrary(folder.path(), library);
    Window w(folder.path(), {.loadInBackground = true, .platform = {}});
    ASSERT_TRUE(w.window);
    ASSERT_TRUE(w.store().loader().running()) << "nothing is handed over before the event loop runs";
    QQuickItem *loading = w.find(QStringLiteral("library-loading"));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_TRUE(w.find(QStringLiteral("tree-loading"))->isVisible());
    EXPECT_FALSE(w.find(QStringLiteral("page-library"))) << "no empty library page";
    EXPECT_FALSE(w.find(QStringLiteral("new-project-button"))->isEnabled());
    EXPECT_FALSE(w.find(QStringLiteral("expand-all"))->isEnabled());
    EXPECT_FALSE(w.find(QStringLiteral("header-save"))->isEnabled());
    EXPECT_EQ(w.text(QStringLiteral("save-indicator-text")), QStringLiteral("正在打开资料库…"));
    for (const char *action : {"save-action", "export-action", "import-action"})
        EXPECT_FALSE(w.window->findChild<QObject *>(QString::fromLatin1(action))->property("enabled").toBool())
            << action;

    if (w.store().loader().running()) {
        QSignalSpy loaded(&w.store().loader(), &StoreLoader::runningChanged);
        ASSERT_TRUE(loaded.wait(20000));
    }
    w.settle();
    EXPECT_EQ(w.store().library().projects.size(), library.projects.size());
    EXPECT_FALSE(loading->isVisible());
    EXPECT_FALSE(w.find(QStringLiteral("tree-loading"))->isVisible());
    EXPECT_TRUE(w.find(QStringLiteral("page-library")));
    EXPECT_TRUE(w.find(QStringLiteral("new-project-button"))->isEnabled());
    EXPECT_TRUE(w.find(QStringLiteral("header-save"))->isEnabled());
    EXPECT_EQ(w.text(QStringLiteral("save-indicator-text")), QStringLiteral("已存于本机"));
    EXPECT_EQ(w.app.controller()->sidebar()->treeRowList().size(), int(library.projects.size()));
    w.grab(QStringLiteral("library-after-loading"));
}

} // namespace

TEST(WindowTest, ContentsSectionScrollsWithTheTreeAndOnlyDisclosuresAnimate)
{
    QTemporaryDir folder;
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    ShellController *shell = w.app.controller();
    QQuickItem *tree = w.find(QStringLiteral("project-tree"));
    QQuickItem *header = w.find(QStringLiteral("contents-header"));
    ASSERT_TRUE(tree && header);
    bool inList = false;
    for (QQuickItem *p = header->parentItem(); p && !inList; p = p->parentItem())
        inList = p == tree;
    EXPECT_TRUE(inList) << "the section header belongs to the list";
    EXPECT_EQ(w.text(QStringLiteral("contents-header")), QStringLiteral("目录"));
    ASSERT_TRUE(w.find(QStringLiteral("expand-all")));

    ASSERT_TRUE(shell->createProject(QStringLiteral("Rain"), QStringLiteral("Lin")));
    w.settle();
    EXPECT_FALSE(tree->property("animated").toBool()) << "a created project unfolds at once";
    QQuickItem *indicator = w.find(QStringLiteral("tree-indicator"));
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->rotation(), 90);
    shell->sidebar()->collapseAll();
    EXPECT_TRUE(tree->property("animated").toBool());
    EXPECT_GT(tree->property("motionDuration").toInt(), 0);
    EXPECT_NE(indicator->rotation(), 0) << "the indicator turns rather than jumps";
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicator->rotation() == 0; }, 5000));

    HalvoMotion::instance()->setSystemReduced(true);
    EXPECT_FALSE(tree->property("animated").toBool()) << "no motion under reduced motion";
    EXPECT_EQ(tree->property("motionDuration").toInt(), 0);
    shell->sidebar()->expandAll();
    EXPECT_EQ(indicator->rotation(), 90);
    HalvoMotion::instance()->setSystemReduced(false);
    w.settle();
}

namespace {

QString rowKey(const QVariantMap &row)
{
    return row.value(QStringLiteral("kind")).toString() + QLatin1Char(':') + row.value(QStringLiteral("id")).toString();
}

// What is wrong with the rows the outline has made, or nothing: each the model's row of its
// index, fully shown, lying end to end in the model's order.
std::string treeLayoutFault(QQuickItem *tree, const QVariantList &rows)
{
    QQuickItem *previous = nullptr;
    for (int i = 0; i < int(rows.size()); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(tree, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (!item) {
            previous = nullptr; // outside the made range
            continue;
        }
        const std::string key = rowKey(rows[i].toMap()).toStdString();
        if (rowKey(item->property("row").toMap()).toStdString() != key)
            return "row " + std::to_string(i) + " shows another record than " + key;
        if (item->opacity() < 1)
            return "row " + key + " is left faded";
        if (previous && std::abs(previous->y() + previous->height() - item->y()) > 0.5)
            return "row " + key + " overlaps or leaves a gap at y " + std::to_string(item->y());
        previous = item;
    }
    return {};
}

} // namespace

// Animated openings and closings end with the rows lying end to end, as without motion.
TEST(WindowTest, TreeRowsLieEndToEndAfterAnimatedChanges)
{
    QTemporaryDir folder;
    Library library;
    // Titles of one and two lines: rows of unequal height, which a reused row changes.
    for (const char *title : {"Harbour", "雨夜 Rain over the long harbour wall", "Night Ferry"}) {
        Project project = Project::make(title);
        for (const char *actTitle : {"Opening", "渡口 Ending at the crossing at dawn"}) {
            Act act = Act::make(actTitle);
            for (const char *shot : {"Wide", "Close on the ferryman's hands 摆渡人", "Insert"})
                act.insertShot(std::nullopt, {}, shot);
            act.shots[0].newTake();
            act.shots[0].newTake();
            project.acts.push_back(act);
        }
        library.projects.push_back(project);
    }
    test::writeLibrary(folder.path(), library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    ShellController *shell = w.shell();
    QQuickItem *tree = w.find(QStringLiteral("project-tree"));
    ASSERT_TRUE(tree);
    const QString first = QString::fromStdString(library.projects[0].id.text());
    const QString act = QString::fromStdString(library.projects[1].acts[0].id.text());
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"expand all", [&] { shell->sidebar()->expandAll(); }},
        {"collapse", [&] { shell->sidebar()->collapseAll(); }},
        {"expand all again", [&] { shell->sidebar()->expandAll(); }},
        {"close a project by its chevron", [&] { shell->sidebar()->setExpanded(first, false); }},
        {"close an act", [&] { shell->sidebar()->setExpanded(act, false); }},
        {"open them both at once", [&] { shell->sidebar()->setExpanded(first, true); shell->sidebar()->setExpanded(act, true); }},
        {"collapse mid-motion", [&] { shell->sidebar()->setExpanded(first, false); QTest::qWait(60); shell->sidebar()->collapseAll(); }},
        {"expand all mid-motion", [&] { shell->sidebar()->expandAll(); QTest::qWait(60); shell->sidebar()->setExpanded(first, false); }},
    };
    for (const auto &[name, step] : steps) {
        step();
        EXPECT_TRUE(tree->property("animated").toBool()) << name;
        std::string fault;
        (void)QTest::qWaitFor([&] {
            fault = treeLayoutFault(tree, shell->sidebar()->treeRowList());
            return fault.empty();
        }, 3000);
        EXPECT_EQ(fault, "") << name;
    }
    w.grab(QStringLiteral("tree-after-motion"));
}

// Qt's own texts (the file panels, standard buttons) follow the interface language, switched
// with the setting.
TEST(WindowQtTexts, QtsOwnTextsFollowTheInterfaceLanguage)
{
    QTemporaryDir folder;
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    const auto chinese = [](const QString &text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    for (const char *language : {"zh", "en", "zh"}) {
        w.store().preferences().setLanguage(language);
        w.settle();
        if (QByteArray(language) == "zh") {
            EXPECT_TRUE(chinese(lookIn())) << lookIn().toStdString();
            EXPECT_TRUE(chinese(cancel())) << cancel().toStdString();
        } else {
            EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
            EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        }
    }
}

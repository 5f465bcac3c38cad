#include "AccessibleTree.h"
#include "TestLibrary.h"
#include "TestWindow.h"

#include "shell/Route.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace halvo;
using namespace halvo::shell;

namespace {

using Window = test::TestWindow;

std::string joined(const std::vector<std::string> &faults)
{
    std::string text;
    for (const std::string &fault : faults)
        text += fault + "\n";
    return text;
}

bool exposed(QWindow *window, const QString &objectName)
{
    for (const test::AccessibleNode &node : test::accessibleTree(window))
        if (node.objectName == objectName)
            return true;
    return false;
}

struct Fixture : test::ShotLibrary {
    QTemporaryDir folder;
    Uuid take;
    Fixture()
    {
        take = shotRecord().newTake();
        test::writeLibrary(folder.path(), library);
    }
};

// What a screen reader finds in the window, state after state: every interactive item named,
// nothing exposed that is not shown. Record pages check their own pages with the same helper.
TEST(WindowAccessibilityTest, EveryControlIsNamedAndNothingHiddenIsExposed)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    ShellController *shell = w.shell();
    const QString shotID = QString::fromStdString(f.shot.text());
    const std::vector<std::pair<const char *, std::function<void()>>> states = {
        {"library, outline open", [&] { shell->sidebar()->expandAll(); }},
        {"English", [&] { w.store().setLanguage("en"); }},
        {"a project", [&] { shell->go(Route::project(f.project).key()); }},
        {"the file menu", [&] { QMetaObject::invokeMethod(w.window->findChild<QObject *>(QStringLiteral("file-menu")), "open"); }},
        {"a shot", [&] {
             QMetaObject::invokeMethod(w.window->findChild<QObject *>(QStringLiteral("file-menu")), "close");
             shell->go(Route::shot(f.project, f.act, f.shot).key());
         }},
        {"the drawing sheet", [&] { test::pressAccessibly(w.find(QStringLiteral("shot-draw"))); }},
        {"a take", [&] {
             QMetaObject::invokeMethod(w.window->findChild<QObject *>(QStringLiteral("drawing-sheet")), "close");
             shell->go(Route::take(f.project, f.act, f.shot, f.take).key()); }},
        {"settings", [&] { shell->go(QStringLiteral("settings")); }},
        {"a typed password", [&] { w.find(QStringLiteral("sync-password"))->setProperty("text", QStringLiteral("hunter22")); }},
        {"the deletion confirmation", [&] { shell->requestDeletion(shotID); }},
        {"the deletion notice", [&] {
             QMetaObject::invokeMethod(w.find(QStringLiteral("confirm-delete-record")), "clicked");
         }},
        {"the notice dismissed", [&] { shell->dismissStructureNotice(); }},
        {"an error", [&] { w.store().setError(std::string("Disk full")); }},
        {"the new-project sheet", [&] {
             QMetaObject::invokeMethod(w.window->findChild<QObject *>(QStringLiteral("error-alert")), "accept");
             QMetaObject::invokeMethod(w.find(QStringLiteral("new-project-button")), "clicked");
         }},
        {"Chinese again", [&] { w.store().setLanguage("zh"); }},
    };
    for (const auto &[name, step] : states) {
        step();
        std::string faults; // read once a page's arrival and the outline's motion have ended
        (void)QTest::qWaitFor([&] { return (faults = joined(test::accessibilityFaults(w.window))).empty(); }, 2000);
        EXPECT_EQ(faults, "") << name;
    }
}

QObject *named(QWindow *window, const QString &name)
{
    for (const test::AccessibleNode &node : test::accessibleTree(window))
        if (node.name == name)
            return node.object;
    return nullptr;
}

// The accessible Press of a plain button, a menu entry and a switch does what a click does.
TEST(WindowAccessibilityTest, PressDoesWhatAClickDoes)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.store().setLanguage("en");
    ShellController *shell = w.shell();
    shell->go(Route::take(f.project, f.act, f.shot, f.take).key());
    w.settle();
    ASSERT_TRUE(test::pressAccessibly(w.find(QStringLiteral("take-result-1"))));
    w.settle();
    EXPECT_EQ(w.store().take(f.project, f.act, f.shot, f.take).value_or(HalvoTake()).result, TakeResult::good);

    QObject *goMenu = named(w.window, QStringLiteral("Go"));
    ASSERT_TRUE(goMenu);
    ASSERT_TRUE(test::pressAccessibly(goMenu));
    w.settle();
    QObject *searchEntry = nullptr;
    for (const test::AccessibleNode &node : test::accessibleTree(w.window))
        if (node.role == QAccessible::MenuItem && node.name == QStringLiteral("Search"))
            searchEntry = node.object;
    ASSERT_TRUE(searchEntry);
    ASSERT_TRUE(test::pressAccessibly(searchEntry));
    w.settle();
    EXPECT_EQ(shell->routeKey(), QStringLiteral("search"));

    shell->go(QStringLiteral("settings"));
    w.settle();
    const bool reduced = w.find(QStringLiteral("settings-reduce-motion"))->property("checked").toBool();
    ASSERT_TRUE(test::pressAccessibly(w.find(QStringLiteral("settings-reduce-motion"))));
    w.settle();
    EXPECT_NE(w.find(QStringLiteral("settings-reduce-motion"))->property("checked").toBool(), reduced);
}

// A sheet opened from a control takes the focus to its first control and gives it back to the
// control when it closes.
TEST(WindowAccessibilityTest, SheetGivesTheFocusBackToItsOpener)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.shell()->go(Route::shot(f.project, f.act, f.shot).key());
    w.settle();
    QQuickItem *opener = w.find(QStringLiteral("shot-draw"));
    ASSERT_TRUE(opener);
    opener->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(w.window, Qt::Key_Space);
    QObject *drawing = w.window->findChild<QObject *>(QStringLiteral("drawing-sheet"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawing && drawing->property("opened").toBool(); }, 2000));
    w.settle();
    ASSERT_TRUE(w.window->activeFocusItem());
    EXPECT_NE(w.window->activeFocusItem(), opener);
    EXPECT_TRUE(w.window->activeFocusItem()->activeFocusOnTab()) << "a control of the sheet has the focus";
    QMetaObject::invokeMethod(drawing, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawing->property("visible").toBool(); }, 2000));
    w.settle();
    EXPECT_EQ(w.window->activeFocusItem(), opener);
}

TEST(WindowAccessibilityTest, HiddenNoticeButtonsAreNotExposedAndPressActivates)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    ShellController *shell = w.shell();
    EXPECT_FALSE(exposed(w.window, QStringLiteral("undo-deletion"))) << "the notice is hidden";

    // The accessible Press acts as a click: a destination row, then the notice's undo.
    ASSERT_TRUE(test::pressAccessibly(w.find(QStringLiteral("nav-search"))));
    w.settle();
    EXPECT_EQ(shell->routeKey(), QStringLiteral("search"));
    shell->requestDeletion(QString::fromStdString(f.shot.text()));
    w.settle();
    ASSERT_TRUE(test::pressAccessibly(w.find(QStringLiteral("confirm-delete-record"))));
    w.settle();
    ASSERT_TRUE(w.store().library().projects[0].acts[0].shots.empty());
    EXPECT_TRUE(exposed(w.window, QStringLiteral("undo-deletion"))) << "the notice is shown";
    ASSERT_TRUE(test::pressAccessibly(w.find(QStringLiteral("undo-deletion"))));
    w.settle();
    EXPECT_EQ(w.store().library().projects[0].acts[0].shots.size(), 1u);
    EXPECT_FALSE(exposed(w.window, QStringLiteral("undo-deletion")));

    // The menu bar's titles are named; Press opens the menu.
    QObject *fileTitle = nullptr;
    for (const test::AccessibleNode &node : test::accessibleTree(w.window))
        if (node.name == QStringLiteral("文件"))
            fileTitle = node.object;
    ASSERT_TRUE(fileTitle);
    ASSERT_TRUE(test::pressAccessibly(fileTitle));
    w.settle();
    EXPECT_TRUE(w.window->findChild<QObject *>(QStringLiteral("file-menu"))->property("visible").toBool());
    w.store().setAppearance("dark");
    w.grab(QStringLiteral("file-menu-dark"));
}

} // namespace

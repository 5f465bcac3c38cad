#include "AccessibleTree.h"
#include "TestLibrary.h"
#include "TestWindow.h"

#include "shell/Route.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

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
        {"English", [&] { w.store().preferences().setLanguage("en"); }},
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
        {"the deletion confirmation", [&] { shell->alerts()->requestDeletion(shotID); }},
        {"the deletion notice", [&] {
             QMetaObject::invokeMethod(w.find(QStringLiteral("confirm-delete-record")), "clicked");
             w.settle();
             bool alert = false; // read out as an alert, by its text
             for (const test::AccessibleNode &node : test::accessibleTree(w.window))
                 alert = alert || (node.role == QAccessible::AlertMessage && node.name == w.shell()->alerts()->structureNotice());
             EXPECT_TRUE(alert) << "the deletion notice is an alert";
         }},
        {"the notice dismissed", [&] { shell->alerts()->dismissStructureNotice(); }},
        {"an error", [&] { w.store().notices().setError(std::string("Disk full")); }},
        {"the new-project sheet", [&] {
             QMetaObject::invokeMethod(w.window->findChild<QObject *>(QStringLiteral("error-alert")), "accept");
             QMetaObject::invokeMethod(w.find(QStringLiteral("new-project-button")), "clicked");
         }},
        {"Chinese again", [&] { w.store().preferences().setLanguage("zh"); }},
    };
    for (const auto &[name, step] : states) {
        step();
        // Read once a page's arrival and the outline's motion have ended. Under the sanitizers on a
        // busy machine one reading takes most of a second, so the wait allows several.
        std::string faults;
        (void)QTest::qWaitFor([&] { return (faults = joined(test::accessibilityFaults(w.window))).empty(); }, 6000);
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
    w.store().preferences().setLanguage("en");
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
    EXPECT_EQ(shell->navigation()->routeKey(), QStringLiteral("search"));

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
    EXPECT_EQ(shell->navigation()->routeKey(), QStringLiteral("search"));
    shell->alerts()->requestDeletion(QString::fromStdString(f.shot.text()));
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
    w.store().preferences().setAppearance("dark");
    w.grab(QStringLiteral("file-menu-dark"));
}

// The check finds each kind of fault a screen reader meets on a small window that has one of
// each: a figure for a name, two buttons side by side with one name, a disclosure without an
// expanded state, a text in nobody's name, a control that leaves out the choice it shows, an
// unnamed scroll bar and an unnamed menu.
TEST(WindowAccessibilityTest, TheCheckFindsEachKindOfNameFault)
{
    const test::TestSettings settings; // the program's design set up, as for its windows
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        Window {
            width: 400; height: 400; visible: true
            Column {
                Button { text: "0 / 0"; Accessible.name: text }
                Button { text: "-"; Accessible.name: "Adjust" }
                Button { text: "+"; Accessible.name: "Adjust" }
                Button { objectName: "notes-disclosure"; text: "Notes"; Accessible.name: text }
                Text { text: "Nothing scheduled yet"; Accessible.ignored: true }
                Button { text: "Shot 01A"; Accessible.name: "Choose shot" }
                Button {
                    id: opener
                    text: "More"
                    Accessible.name: text
                    Menu {
                        id: menu
                        MenuItem { text: "Rename"; Accessible.name: text }
                        MenuItem { text: "Delete"; Accessible.name: text }
                    }
                }
                ListView {
                    width: 100; height: 40; model: 20; clip: true
                    delegate: Item { width: 100; height: 10 }
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                }
                Pane {
                    Accessible.name: "Preview"
                    ListView {
                        width: 100; height: 40; model: 20; clip: true
                        delegate: Item { width: 100; height: 10 }
                        ScrollBar.vertical: ScrollBar { objectName: "preview-bar"; policy: ScrollBar.AlwaysOn }
                    }
                }
            }
            Component.onCompleted: { opener.forceActiveFocus(); menu.parent = contentItem; menu.open() }
        }
    )", QUrl(QStringLiteral("qrc:/check-fixture.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    QTest::qWait(100);
    const std::string faults = joined(test::accessibilityFaults(window));
    const std::vector<std::pair<const char *, const char *>> kinds = {
        {"a name that is only a number: ", "named \"0 / 0\""},
        {"two buttons side by side with one name: ", "named \"Adjust\""},
        {"a disclosure without an expanded state: ", "\"notes-disclosure\""},
        {"a shown text missing from the tree: ", "\"Nothing scheduled yet\""},
        {"the name leaves out what it shows: ", "\"Shot 01A\""},
        {"no name: ", "(ScrollBar"},
        {"no name: ", "(QQuickPopupItem)"}, // the menu: its opener is not around it
    };
    std::istringstream lines(faults);
    std::vector<std::string> found(kinds.size());
    for (std::string line; std::getline(lines, line);)
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (line.rfind(kinds[i].first, 0) == 0 && line.find(kinds[i].second) != std::string::npos)
                found[i] = line;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_FALSE(found[i].empty()) << kinds[i].first << kinds[i].second << " in:\n" << faults;
    for (const test::AccessibleNode &node : test::accessibleTree(window)) // named for what it scrolls
        if (node.objectName == QStringLiteral("preview-bar")) {
            EXPECT_EQ(node.name, QStringLiteral("Preview"));
        }
    EXPECT_EQ(faults.find("preview-bar"), std::string::npos) << faults;
}

// The items named `prefix`<id> that are shown, as the tree lists them, as Tab reaches them
// from the first drawn, and as they are drawn, top to bottom.
struct Orders {
    std::vector<std::string> tree, tab, drawn;
};

Orders orders(Window &w, const QString &prefix)
{
    Orders o;
    std::vector<QQuickItem *> items;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName().startsWith(prefix))
            items.push_back(item);
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(w.window->contentItem());
    std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    for (QQuickItem *item : items)
        o.drawn.push_back(item->objectName().toStdString());
    for (const test::AccessibleNode &node : test::accessibleTree(w.window))
        if (node.objectName.startsWith(prefix))
            o.tree.push_back(node.objectName.toStdString());
    if (items.empty())
        return o;
    items.front()->forceActiveFocus(Qt::TabFocusReason);
    o.tab.push_back(items.front()->objectName().toStdString());
    for (int i = 0; i < 80 && o.tab.size() < items.size(); ++i) {
        QTest::keyClick(w.window, Qt::Key_Tab);
        const QString focus = w.window->activeFocusItem() ? w.window->activeFocusItem()->objectName() : QString();
        const std::string name = focus.toStdString();
        if (focus.startsWith(prefix) && std::find(o.tab.begin(), o.tab.end(), name) == o.tab.end())
            o.tab.push_back(name);
    }
    return o;
}

// After a move, Tab and the accessible tree go through the shots as they are drawn: on the
// act board and in the sidebar's outline.
TEST(WindowAccessibilityTest, TabAndTheTreeFollowTheDrawnOrderAfterAMove)
{
    Fixture f;
    Act &act = f.library.projects[0].acts[0];
    act.insertShot(std::nullopt, {}, "Close");
    const Uuid last = act.insertShot(std::nullopt, {}, "Insert");
    test::writeLibrary(f.folder.path(), f.library);
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.shell()->go(Route::act(f.project, f.act).key());
    w.shell()->sidebar()->expandAll();
    w.settle();
    w.store().moveShot(f.project, f.act, last, -2); // to the top, as Move up twice
    w.settle();
    ASSERT_EQ(w.store().library().projects[0].acts[0].shots.front().id, last);
    for (const QString &prefix : {QStringLiteral("shot-open-"), QStringLiteral("tree-shot-")}) {
        Orders o; // once rows folding away for the move have gone
        (void)QTest::qWaitFor([&] { return (o = orders(w, prefix)).drawn.size() == 3; }, 3000);
        ASSERT_EQ(o.drawn.size(), 3u) << prefix.toStdString();
        EXPECT_EQ(o.drawn.front(), prefix.toStdString() + last.text()) << prefix.toStdString();
        EXPECT_EQ(o.tree, o.drawn) << prefix.toStdString();
        EXPECT_EQ(o.tab, o.drawn) << prefix.toStdString();
    }
}

} // namespace

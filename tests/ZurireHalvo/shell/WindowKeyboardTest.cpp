#include "AccessibleTree.h"
#include "TestLibrary.h"
#include "TestWindow.h"

#include "shell/Route.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;

namespace {

using Window = test::TestWindow;

struct Fixture : test::ShotLibrary {
    QTemporaryDir folder;
    Fixture() { test::writeLibrary(folder.path(), library); }
};

bool opened(Window &w, const char *menu)
{
    QObject *item = w.window->findChild<QObject *>(QString::fromLatin1(menu));
    return item && item->property("visible").toBool();
}

// Return and Enter press the focused button as Space does; F10 and a lone Alt open the menu bar.
TEST(WindowKeyboardTest, ReturnPressesButtonsAndTheMenuBarIsReachable)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.shell()->go(QStringLiteral("calendar"));
    w.settle();
    QQuickItem *next = w.find(QStringLiteral("calendar-next-month"));
    ASSERT_TRUE(next);
    const QString title = w.text(QStringLiteral("calendar-month-title"));
    next->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(w.window, Qt::Key_Return);
    w.settle();
    const QString after = w.text(QStringLiteral("calendar-month-title"));
    EXPECT_NE(after, title) << "Return pressed the focused button";
    w.find(QStringLiteral("calendar-next-month"))->forceActiveFocus(Qt::TabFocusReason); // a new month, new cells
    QTest::keyClick(w.window, Qt::Key_Enter, Qt::KeypadModifier);
    w.settle();
    EXPECT_NE(w.text(QStringLiteral("calendar-month-title")), after) << "so did Enter";

    EXPECT_FALSE(opened(w, "file-menu"));
    QTest::keyClick(w.window, Qt::Key_F10);
    w.settle();
    EXPECT_TRUE(opened(w, "file-menu")) << "F10 opens the first menu";
    QTest::keyClick(w.window, Qt::Key_Escape);
    w.settle();
    ASSERT_FALSE(opened(w, "file-menu"));
    QTest::keyPress(w.window, Qt::Key_Alt);
    QTest::keyRelease(w.window, Qt::Key_Alt);
    w.settle();
    EXPECT_TRUE(opened(w, "file-menu")) << "so does Alt alone";
}

// The month's 42 days are one Tab stop, moved by the arrow keys.
TEST(WindowKeyboardTest, CalendarDaysAreOneTabStopMovedByTheArrows)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.shell()->go(QStringLiteral("calendar"));
    w.settle();
    const auto stops = [&] {
        QList<QQuickItem *> found;
        for (int i = 0; i < 42; ++i)
            if (QQuickItem *cell = w.find(QStringLiteral("calendar-day-%1").arg(i)); cell && cell->activeFocusOnTab())
                found.append(cell);
        return found;
    };
    ASSERT_EQ(stops().size(), 1);
    QQuickItem *stop = stops().first();
    const QString name = stop->objectName();
    const int index = name.mid(name.lastIndexOf('-') + 1).toInt();
    // reached by Tab from the next-month button
    w.find(QStringLiteral("calendar-next-month"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(w.window, Qt::Key_Tab);
    w.settle();
    ASSERT_EQ(w.window->activeFocusItem(), stop);

    // a week and a day within the month shown (a day of another month shows that month)
    const int to = index + 8 < 42 && w.find(QStringLiteral("calendar-day-%1").arg(index + 8))->property("inMonth").toBool()
        ? index + 7 : index - 7;
    QTest::keyClick(w.window, to > index ? Qt::Key_Down : Qt::Key_Up);
    w.settle();
    ASSERT_EQ(stops().size(), 1);
    EXPECT_NE(stops().first(), stop) << "a week on";
    EXPECT_TRUE(stops().first()->hasActiveFocus());
    EXPECT_TRUE(stops().first()->property("selected").toBool());
    QQuickItem *week = stops().first();
    QTest::keyClick(w.window, to > index ? Qt::Key_Right : Qt::Key_Left);
    w.settle();
    EXPECT_NE(stops().first(), week) << "a day on";
    EXPECT_TRUE(stops().first()->hasActiveFocus());
}

std::string focusName(Window &w)
{
    QQuickItem *focus = w.window->activeFocusItem();
    return focus ? QString::fromLatin1(focus->metaObject()->className()).toStdString() + " " + focus->objectName().toStdString() : "none";
}

// The focus is on the page's heading or one of its controls.
bool onThePage(Window &w)
{
    QQuickItem *focus = w.window->activeFocusItem();
    if (!focus || !focus->isVisible() || focus->inherits("QQuickContentItem"))
        return false;
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(focus);
    if (!node || (node->role() != QAccessible::Heading && !focus->activeFocusOnTab()))
        return false;
    for (QQuickItem *i = focus; i; i = i->parentItem())
        if (i->objectName().startsWith(QStringLiteral("page-")))
            return true;
    return false;
}

// Tab runs through the shot page with every focused control scrolled into sight; a page change
// and a deletion leave the focus on the new page's heading or first control.
TEST(WindowKeyboardTest, FocusStaysInSightAndOnThePageAfterChanges)
{
    Fixture f;
    Window w(f.folder.path());
    ASSERT_TRUE(w.firstFrame());
    QAccessible::setActive(true);
    w.shell()->go(Route::shot(f.project, f.act, f.shot).key());
    w.settle();
    EXPECT_TRUE(onThePage(w)) << "the new page has the focus, not " << focusName(w);
    w.window->resize(w.window->width(), 600); // a page longer than the window
    w.settle();
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(w.window, Qt::Key_Tab);
        w.settle();
        QQuickItem *focus = w.window->activeFocusItem();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(test::inSight(focus)) << "Tab " << i << ": " << focus->objectName().toStdString();
    }

    w.find(QStringLiteral("shot-draw"))->forceActiveFocus(Qt::TabFocusReason); // in the page that goes
    w.shell()->go(Route::act(f.project, f.act).key());
    w.settle();
    EXPECT_TRUE(onThePage(w)) << "after a page change, not " << focusName(w);
    w.shell()->go(Route::shot(f.project, f.act, f.shot).key());
    w.settle();
    w.shell()->alerts()->requestDeletion(QString::fromStdString(f.shot.text()));
    w.settle();
    QTest::keyClick(w.window, Qt::Key_Tab); // from Cancel to Delete
    QTest::keyClick(w.window, Qt::Key_Return);
    w.settle();
    ASSERT_TRUE(w.store().library().projects[0].acts[0].shots.empty());
    QQuickItem *focus = w.window->activeFocusItem();
    EXPECT_TRUE(focus && focus != w.window->contentItem() && focus->isVisible()) << "after a deletion";
}

} // namespace

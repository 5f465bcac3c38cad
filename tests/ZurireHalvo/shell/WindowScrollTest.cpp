#include "ShellApp.h"
#include "StoreBridge.h"
#include "TestWindow.h"

#include "PageScrollMemory.h"

#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace halvo;
using namespace halvo::shell;

namespace {

// A page of the shell's kind in a window of its own: a HalvoPage (the scroll view with its probe)
// inside a Loader, with the real window's page memory and a route of the test's choosing.
const char *const scene = R"(
import QtQuick
import Halvo.Design
import Halvo.Shell
Window {
    id: win
    width: 400; height: 300; visible: true
    property QtObject memory
    property string route: "library"
    property string scope: ""
    property bool shown: true
    property real contentHeight: 3000
    Item {
        anchors.fill: parent
        HalvoEnv.pageMemory: win.memory
        HalvoEnv.pageRoute: win.route
        Loader {
            objectName: "loader"
            anchors.fill: parent
            active: win.shown
            sourceComponent: HalvoPage {
                objectName: "probe-page"
                memoryKey: win.scope
                Rectangle { width: parent.width; height: win.contentHeight; color: "gray" }
            }
        }
    }
}
)";

struct ScrollFixture : ::testing::Test {
    test::TestSettings settings;
    QTemporaryDir folder;
    HalvoStore store{folder.path(), settings.platform()};
    StoreBridge bridge{store};
    ShellApp app{bridge};
    QQmlApplicationEngine engine;
    std::unique_ptr<QQuickWindow> window;

    void SetUp() override
    {
        ASSERT_TRUE(app.load(engine)); // registers the shell's and design's QML modules
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(QStringLiteral("qrc:/scroll-test.qml")));
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{QStringLiteral("memory"), QVariant::fromValue<QObject *>(shell()->pageMemory())}}));
        ASSERT_TRUE(made) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(made.release()));
        ASSERT_TRUE(window);
    }

    ShellController *shell() { return app.controller(); }
    QQuickItem *page() { return findItem(window->contentItem(), QStringLiteral("probe-page")); }
    PageScrollMemory *probe()
    {
        QQuickItem *p = page();
        return p ? p->findChild<PageScrollMemory *>() : nullptr;
    }
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }
    // Waits for the probe's deferred attach and restore.
    bool restored()
    {
        return QTest::qWaitFor([&] {
            PageScrollMemory *p = probe();
            return p && p->isAttached() && !p->restoring();
        }, 5000);
    }
    void rebuild()
    {
        window->setProperty("shown", false);
        window->setProperty("shown", true);
    }
    qreal y() { return page()->property("contentY").toReal(); }
    void scrollTo(qreal y) { page()->setProperty("contentY", y); }
    QVariant saved(const QString &route, const QString &scope = {})
    {
        return shell()->pageMemory()->scrollOffset(route, scope);
    }
};

TEST_F(ScrollFixture, PageComesBackWhereItWasLeftAndRecordsOnlyAfterRestoring)
{
    ASSERT_TRUE(restored());
    EXPECT_EQ(probe()->acceptedMouseButtons(), Qt::NoButton) << "clicks pass through to the page";
    EXPECT_TRUE(saved(QStringLiteral("library")).isNull()) << "nothing saved before a scroll";
    scrollTo(640);
    EXPECT_EQ(saved(QStringLiteral("library")).toPointF(), QPointF(0, 640));

    rebuild();
    EXPECT_EQ(y(), 0) << "the new page starts at the top until it is restored";
    // Scrolling between attachment and restoration is not recorded; the saved offset wins.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe() && probe()->isAttached(); }, 5000));
    if (probe()->restoring()) {
        scrollTo(17);
        EXPECT_EQ(saved(QStringLiteral("library")).toPointF(), QPointF(0, 640));
    }
    ASSERT_TRUE(restored());
    EXPECT_EQ(y(), 640);
    scrollTo(900);
    EXPECT_EQ(saved(QStringLiteral("library")).toPointF(), QPointF(0, 900)) << "recording resumes";

    // Content that has become shorter is shown at its end, not beyond it.
    window->setProperty("contentHeight", 600);
    rebuild();
    ASSERT_TRUE(restored());
    EXPECT_EQ(y(), 600 + 48 - 300);
}

TEST_F(ScrollFixture, OnlyTheActivePageAttachesAndALeftPageKeepsItsOffset)
{
    ASSERT_TRUE(restored());
    scrollTo(300);
    ASSERT_TRUE(shell()->go(QStringLiteral("settings")));
    // The page being left cannot overwrite its offset while it is torn down.
    scrollTo(50);
    EXPECT_EQ(saved(QStringLiteral("library")).toPointF(), QPointF(0, 300));

    // A page whose route is not the one shown never attaches.
    rebuild();
    QTest::qWait(50);
    EXPECT_FALSE(probe()->isAttached());
    scrollTo(120);
    EXPECT_TRUE(saved(QStringLiteral("settings")).isNull());

    window->setProperty("route", QStringLiteral("settings"));
    rebuild();
    ASSERT_TRUE(restored());
    EXPECT_EQ(y(), 0) << "a page never scrolled opens at its top";
    scrollTo(120);
    EXPECT_EQ(saved(QStringLiteral("settings")).toPointF(), QPointF(0, 120));
    EXPECT_EQ(saved(QStringLiteral("library")).toPointF(), QPointF(0, 300)) << "other pages keep theirs";

    // The search page forgets its offset when its query or scope changes.
    shell()->pageMemory()->forgetScrollOffset(QStringLiteral("settings"));
    rebuild();
    ASSERT_TRUE(restored());
    EXPECT_EQ(y(), 0);
}

TEST_F(ScrollFixture, EachScopeKeepsItsOwnOffset)
{
    struct Step { const char *scope; qreal scroll; };
    for (const Step &step : {Step{"project-1", 410}, Step{"project-4", 1200}}) {
        window->setProperty("scope", QString::fromLatin1(step.scope));
        rebuild();
        ASSERT_TRUE(restored());
        scrollTo(step.scroll);
    }
    EXPECT_TRUE(saved(QStringLiteral("library")).isNull()) << "scoped views leave the page's own entry";
    for (const Step &step : {Step{"project-1", 410}, Step{"project-4", 1200}}) {
        window->setProperty("scope", QString::fromLatin1(step.scope));
        rebuild();
        ASSERT_TRUE(restored());
        EXPECT_EQ(y(), step.scroll) << step.scope;
        EXPECT_EQ(saved(QStringLiteral("library"), QString::fromLatin1(step.scope)).toPointF(),
                  QPointF(0, step.scroll));
    }
    // A scope never scrolled opens at its top even though the page has unscoped offsets.
    shell()->pageMemory()->setScrollOffset(QStringLiteral("library"), QPointF(0, 700));
    window->setProperty("scope", QStringLiteral("project-2"));
    rebuild();
    ASSERT_TRUE(restored());
    EXPECT_EQ(y(), 0);
}

TEST_F(ScrollFixture, ProbeLeavingTheWindowBeforeAttachingNeverAttaches)
{
    ASSERT_TRUE(restored());
    scrollTo(250);
    rebuild();
    QQuickItem *taken = page();
    ASSERT_TRUE(taken);
    PageScrollMemory *p = probe();
    ASSERT_TRUE(p && !p->isAttached());
    taken->setParentItem(nullptr); // out of the window before its deferred attach ran
    QTest::qWait(50);
    EXPECT_FALSE(p->isAttached());
    taken->setProperty("contentY", 75);
    EXPECT_EQ(saved(QStringLiteral("library")).toPointF(), QPointF(0, 250));
}

} // namespace

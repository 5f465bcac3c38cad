#include "TestLibrary.h"
#include "TestWindow.h"

#include "shell/Route.h"

#include <QQuickItem>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;

namespace {

using Window = test::TestWindow;

// At the window's minimum size long crumbs end in "…" inside the window, in both languages.
TEST(WindowLayoutTest, BreadcrumbsElideInsideTheMinimumWindow)
{
    QTemporaryDir folder;
    const test::ShotLibrary f("港口夜渡 The night ferry across the harbour and back again before dawn",
                              "第一幕 Opening on the pier where the fishermen mend their nets in the rain",
                              "摆渡人的手 Close on the ferryman's hands as the rope runs out");
    test::writeLibrary(folder.path(), f.library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.window->resize(w.window->minimumWidth(), w.window->minimumHeight());
    w.shell()->go(Route::shot(f.project, f.act, f.shot).key());
    for (const char *language : {"zh", "en"}) {
        w.store().preferences().setLanguage(language);
        w.settle();
        QQuickItem *row = w.find(QStringLiteral("crumbs"));
        ASSERT_TRUE(row && row->isVisible());
        int truncated = 0;
        for (int i = 0; i < 4; ++i) {
            auto *crumb = w.find(QStringLiteral("crumb-") + QString::number(i));
            ASSERT_TRUE(crumb) << i;
            const QRectF box = crumb->mapRectToScene(QRectF(0, 0, crumb->width(), crumb->height()));
            EXPECT_LE(box.right(), w.window->width() - 24 + 0.5) << language << " crumb " << i;
            EXPECT_GT(box.width(), 0) << language << " crumb " << i;
            auto *label = crumb->property("contentItem").value<QQuickItem *>();
            ASSERT_TRUE(label);
            EXPECT_LE(label->width(), crumb->width() + 0.5);
            truncated += label->property("truncated").toBool();
        }
        EXPECT_GE(truncated, 2) << language << ": the long crumbs end in an ellipsis";
        EXPECT_EQ(w.find(QStringLiteral("crumb-0"))->property("contentItem").value<QQuickItem *>()->property("truncated").toBool(), false)
            << "the library crumb is short enough to show whole";
        w.grab(QStringLiteral("minimum-size-crumbs-") + QLatin1String(language));
    }
}

// The header shows at most two lines of a long title, the second ending in "…"; a rename
// changes the current crumb in place and leaves the others as they were.
TEST(WindowLayoutTest, LongTitlesKeepTheHeaderToTwoLinesAndRenamesKeepTheCrumbs)
{
    QTemporaryDir folder;
    std::string longTitle;
    while (longTitle.size() < 900)
        longTitle += "码头 harbour at dawn 渔船 ";
    const test::ShotLibrary f("Harbour", "Opening", longTitle);
    test::writeLibrary(folder.path(), f.library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.shell()->go(Route::shot(f.project, f.act, f.shot).key());
    w.settle();
    QQuickItem *title = w.find(QStringLiteral("header-title"));
    ASSERT_TRUE(title);
    const QString whole = w.shell()->status()->title();
    const QString shown = title->property("text").toString();
    EXPECT_EQ(title->property("lineCount").toInt(), 2);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
    EXPECT_EQ(QQmlProperty(title, QStringLiteral("Accessible.name"), qmlContext(title)).read().toString(), whole);

    // Typing on past the cut leaves the shown texts; the accessible name follows the whole title.
    const QString crumb = w.find(QStringLiteral("crumb-3"))->property("text").toString();
    EXPECT_TRUE(crumb.endsWith(QChar(0x2026))) << crumb.toStdString();
    EXPECT_LT(crumb.size(), whole.size()) << crumb.toStdString();
    w.store().updateShot(f.project, f.act, f.shot, [](Shot &shot) { shot.title += " more"; });
    w.settle();
    EXPECT_EQ(title->property("text").toString(), shown);
    EXPECT_EQ(w.find(QStringLiteral("crumb-3"))->property("text").toString(), crumb);
    EXPECT_TRUE(QQmlProperty(title, QStringLiteral("Accessible.name"), qmlContext(title)).read().toString().endsWith(
        QStringLiteral(" more")));

    QQuickItem *first = w.find(QStringLiteral("crumb-0"));
    w.store().updateShot(f.project, f.act, f.shot, [](Shot &shot) { shot.title = "Pier"; });
    w.settle();
    EXPECT_EQ(title->property("text").toString(), w.shell()->status()->title());
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
    EXPECT_EQ(QQmlProperty(title, QStringLiteral("Accessible.name"), qmlContext(title)).read().toString(),
              w.shell()->status()->title());
    EXPECT_EQ(w.find(QStringLiteral("crumb-0")), first) << "the other crumbs are not built again";
    EXPECT_TRUE(w.find(QStringLiteral("crumb-3"))->property("text").toString().contains(QStringLiteral("Pier")));
}

// In a wide window short crumbs show whole.
TEST(WindowLayoutTest, ShortBreadcrumbsShowWholeInAWideWindow)
{
    QTemporaryDir folder;
    const test::ShotLibrary f("长片 Feature 1", "第1场", "街道远景 0");
    test::writeLibrary(folder.path(), f.library);
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.shell()->go(Route::shot(f.project, f.act, f.shot).key());
    for (const char *language : {"zh", "en"}) {
        w.store().preferences().setLanguage(language);
        w.settle();
        for (int i = 0; i < 4; ++i) {
            auto *crumb = w.find(QStringLiteral("crumb-") + QString::number(i));
            ASSERT_TRUE(crumb) << i;
            auto *label = crumb->property("contentItem").value<QQuickItem *>();
            EXPECT_FALSE(label->property("truncated").toBool())
                << language << " crumb " << i << " width " << crumb->width() << " implicit " << crumb->implicitWidth()
                << " label " << label->width() << " / " << label->implicitWidth();
        }
    }
}

} // namespace

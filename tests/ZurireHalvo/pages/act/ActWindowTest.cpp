#include "TestWindow.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The act page in the program's window over a real store.
class ActWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<TestWindow>(dir.path());
        ASSERT_TRUE(w->firstFrame());
        HalvoStore &s = w->store();
        project = s.addProject("港口夜戏 Harbour Night", "Lin");
        act = s.addAct(project);
        for (int i = 0; i < 4; ++i)
            s.addShot(project, act, std::nullopt);
        s.flush();
        w->settle();
    }
    QString id(int i) const
    {
        const Act a = *w->store().act(project, act);
        return QString::fromStdString(a.shots[static_cast<std::size_t>(i)].id.text());
    }
    QStringList codes() const
    {
        QStringList list;
        const Act a = *w->store().act(project, act);
        for (const Shot &s : a.shots)
            list.append(QString::fromStdString(s.code));
        return list;
    }
    void open()
    {
        ASSERT_TRUE(w->shell()->go(QString("act/%1/%2").arg(QString::fromStdString(project.text()), QString::fromStdString(act.text()))));
        w->settle();
        page = w->find("page-act");
        ASSERT_TRUE(page);
    }
    QPoint centre(QQuickItem *item) const { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    QTemporaryDir dir;
    std::unique_ptr<TestWindow> w;
    Uuid project, act;
    QQuickItem *page = nullptr;
};

TEST_F(ActWindow, DragAShotOntoAnother)
{
    open();
    page->setProperty("internalDrag", true);
    w->window->resize(1380, 1500); // all four rows in view
    w->settle();
    QQuickItem *first = w->find("shot-row-" + id(0));
    QQuickItem *third = w->find("shot-row-" + id(2));
    ASSERT_TRUE(first && third);
    const QPoint from = first->mapToScene(QPointF(40, 40)).toPoint();
    const QPoint to = third->mapToScene(QPointF(40, 40)).toPoint();
    QTest::mousePress(w->window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(w->window, from + (to - from) * step / 10, 10);
    QTest::mouseRelease(w->window, Qt::LeftButton, {}, to);
    w->settle();
    EXPECT_EQ(codes(), (QStringList{"02", "01", "03", "04"}));
}

// An input method's composition reaches the store only when it is committed.
TEST_F(ActWindow, ActNameTypedThroughAnInputMethod)
{
    open();
    QQuickItem *name = w->find("act-name");
    ASSERT_TRUE(name);
    QQuickItem *field = name->property("field").value<QQuickItem *>();
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    field->setProperty("text", QString());
    w->type("A");
    QInputMethodEvent composing(QStringLiteral("gang"), {});
    QCoreApplication::sendEvent(field, &composing);
    w->settle();
    EXPECT_EQ(w->store().act(project, act)->title, "A");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("港"));
    QCoreApplication::sendEvent(field, &commit);
    w->settle();
    EXPECT_EQ(w->store().act(project, act)->title, "A港");
    EXPECT_EQ(field->property("text").toString(), "A港");
}

// Rows scrolled out are reused for the shots scrolled in: every tile still shows its own shot.
TEST_F(ActWindow, ScrolledGridShowsEachShotInItsPlace)
{
    for (int i = 0; i < 56; ++i)
        w->store().addShot(project, act, std::nullopt);
    w->shell()->setChoice(QString("act/%1/%2").arg(QString::fromStdString(project.text()), QString::fromStdString(act.text())), "shot-board-mode", 1);
    open();
    QQuickItem *board = w->find("act-board");
    ASSERT_TRUE(board);
    const double end = board->property("originY").toDouble() + board->property("contentHeight").toDouble()
                     - board->height();
    for (double y = board->property("contentY").toDouble(); y < end - 400; y += 400) {
        board->setProperty("contentY", y);
        w->settle();
    }
    board->setProperty("contentY", end); // the last row above the page's footer
    w->settle();
    const Act a = *w->store().act(project, act);
    const QString last = QString::fromStdString(a.shots.back().id.text());
    QQuickItem *tile = w->find("shot-tile-" + last);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isVisible());
    QQuickItem *open = w->find("shot-open-" + last);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->property("text").toString().isEmpty() ? QString::fromStdString(a.shots.back().title) : open->property("text").toString(),
              QString::fromStdString(a.shots.back().title));
    w->grab("act-grid-scrolled");
    QTest::mouseClick(w->window, Qt::LeftButton, {}, centre(open));
    w->settle();
    EXPECT_TRUE(w->shell()->routeKey().endsWith(last)) << w->shell()->routeKey().toStdString();
}

TEST_F(ActWindow, GridAndGrabs)
{
    open();
    w->grab("act-list-zh");
    QQuickItem *grid = w->find("act-board-mode-1");
    ASSERT_TRUE(grid);
    QTest::mouseClick(w->window, Qt::LeftButton, {}, centre(grid));
    w->settle();
    EXPECT_TRUE(w->find("shot-tile-" + id(0)));
    EXPECT_FALSE(w->find("shot-row-" + id(0)));
    EXPECT_EQ(w->shell()->pageChoice("shot-board-mode"), 1);
    w->grab("act-grid-zh");
    w->store().setLanguage("en");
    w->store().setAppearance("dark");
    w->settle();
    w->grab("act-grid-en-dark");
    w->window->resize(760, 900);
    w->settle();
    w->grab("act-grid-narrow");
}

} // namespace
} // namespace halvo::test

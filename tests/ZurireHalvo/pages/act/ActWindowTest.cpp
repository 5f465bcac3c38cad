#include "FieldCheck.h"
#include "TestWindow.h"

#include "StoryboardFrame.h"
#include "model/Codec.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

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
    Uuid shotId(int i) const { return w->store().act(project, act)->shots[static_cast<std::size_t>(i)].id; }
    QString id(int i) const { return QString::fromStdString(shotId(i).text()); }
    QStringList codes() const
    {
        QStringList list;
        const Act a = *w->store().act(project, act);
        for (const Shot &s : a.shots)
            list.append(QString::fromStdString(s.code));
        return list;
    }
    QString route() const { return QString("act/%1/%2").arg(QString::fromStdString(project.text()), QString::fromStdString(act.text())); }
    void open()
    {
        ASSERT_TRUE(w->shell()->go(QString("act/%1/%2").arg(QString::fromStdString(project.text()), QString::fromStdString(act.text()))));
        w->settle();
        page = w->find("page-act");
        ASSERT_TRUE(page);
    }
    QPoint centre(QQuickItem *item) const { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
    void click(QQuickItem *item)
    {
        QTest::mouseClick(w->window, Qt::LeftButton, {}, centre(item));
        w->settle();
    }
    // A media file in the store's folder, named by the hash of its bytes as imports name them.
    std::string writeMedia()
    {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const std::string key = Codec::hash(std::string(bytes.constData(), std::size_t(bytes.size())));
        const QString path = *w->store().media().mediaPath(key);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return key;
    }

    QTemporaryDir dir;
    std::unique_ptr<TestWindow> w;
    Uuid project, act;
    QQuickItem *page = nullptr;
};

// The act name field is its full 350 wide where there is room, and shows a long name from its
// start while it has no focus.
TEST_F(ActWindow, ActNameFieldShowsALongNameFromItsStart)
{
    w->store().updateAct(project, act, [](Act &a) { a.title = "Act One: The Harbour House and the Long Walk Along the Bund"; });
    w->window->resize(1600, 1000);
    open();
    QQuickItem *row = w->find("act-name");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->width(), 350);
    EXPECT_EQ(fieldsNotAtStart(page).join(" | ").toStdString(), "");
    w->grab("act-long-name-1600");
}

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
    w->shell()->pageMemory()->setChoice(QString("act/%1/%2").arg(QString::fromStdString(project.text()), QString::fromStdString(act.text())), "shot-board-mode", 1);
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
    EXPECT_TRUE(w->shell()->navigation()->routeKey().endsWith(last)) << w->shell()->navigation()->routeKey().toStdString();
}

// The items at or below `item` that follow every move of the view they sit in.
int viewportObservers(QQuickItem *item)
{
    int count = item->flags().testFlag(QQuickItem::ItemObservesViewport) ? 1 : 0;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        count += viewportObservers(child);
    return count;
}

// No item of a scrolled board, list or grid, follows each scroll step: an empty text (no stars,
// a hidden pill's title, an icon-only button's label) would rebuild its node at every step.
TEST_F(ActWindow, ScrolledBoardsLeaveNoTextObservingTheView)
{
    for (int i = 0; i < 30; ++i)
        w->store().addShot(project, act, std::nullopt);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "grid" : "list");
        w->shell()->pageMemory()->setChoice(route(), "shot-board-mode", mode);
        open();
        QQuickItem *board = w->find("act-board");
        ASSERT_TRUE(board);
        for (int step = 0; step < 6; ++step) { // far enough that rows are handed other shots
            board->setProperty("contentY", board->property("contentY").toDouble() + 300);
            w->settle();
        }
        auto *content = board->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(content);
        EXPECT_EQ(viewportObservers(content), 0);
        ASSERT_TRUE(w->shell()->go("library"));
        w->settle();
    }
}

// A shot added or deleted elsewhere leaves a scrolled grid where it was, also when the grid
// gains or loses a row of tiles.
TEST_F(ActWindow, ScrolledGridKeepsItsPlaceAsShotsComeAndGo)
{
    for (int i = 0; i < 56; ++i)
        w->store().addShot(project, act, std::nullopt);
    w->shell()->pageMemory()->setChoice(route(), "shot-board-mode", 1);
    open();
    QQuickItem *board = w->find("act-board");
    ASSERT_TRUE(board);
    board->setProperty("contentY", board->property("originY").toDouble() + 2000);
    w->settle();
    const double at = board->property("contentY").toDouble();
    for (int step = 0; step < 6; ++step) {
        if (step < 3)
            w->store().addShot(project, act, std::nullopt);
        else
            w->store().updateAct(project, act, [](Act &a) { a.shots.pop_back(); });
        w->settle();
        EXPECT_DOUBLE_EQ(board->property("contentY").toDouble(), at) << step;
    }
}

// Each entry of a shot's actions menu, opened from a row and from a tile with the mouse and
// run through the page; the store after each step.
TEST_F(ActWindow, ShotActionsMenuFromRowsAndTiles)
{
    w->store().preferences().setLanguage("en");
    open();
    w->window->resize(1380, 1700);
    w->settle();
    struct Step {
        int mode; // 0 row, 1 tile
        int shot;
        const char *entry;
        QStringList codes;
        bool firstCancelled = false;
        bool opensNewShot = false;
        bool disabled = false;
    };
    const Step steps[] = {
        {0, 0, "shot-move-up-", {"01", "02", "03", "04"}, false, false, true},
        {0, 0, "shot-move-down-", {"02", "01", "03", "04"}},
        {1, 3, "shot-move-down-", {"02", "01", "03", "04"}, false, false, true},
        {1, 3, "shot-move-up-", {"02", "01", "04", "03"}},
        {0, 1, "shot-insert-after-", {"02", "01", "01A", "04", "03"}, false, true},
        {1, 0, "shot-cancel-", {"02", "01", "01A", "04", "03"}, true},
        {0, 0, "shot-cancel-", {"02", "01", "01A", "04", "03"}, false},
        {1, 4, "delete-record-", {"02", "01", "01A", "04"}},
    };
    for (const Step &step : steps) {
        const std::string what = std::string(step.mode ? "tile " : "row ") + step.entry + std::to_string(step.shot);
        if (w->shell()->navigation()->routeKind() != "act")
            open();
        click(w->find(QStringLiteral("act-board-mode-%1").arg(step.mode)));
        const QString shot = id(step.shot);
        QQuickItem *holder = w->find((step.mode ? "shot-tile-" : "shot-row-") + shot);
        ASSERT_TRUE(holder && holder->isVisible()) << what;
        QQuickItem *button = w->find("shot-actions-" + shot);
        ASSERT_TRUE(button) << what;
        click(button);
        QQuickItem *entry = w->find(step.entry + shot);
        ASSERT_TRUE(entry && entry->isVisible()) << what;
        EXPECT_EQ(entry->isEnabled(), !step.disabled) << what;
        click(entry);
        if (step.disabled)
            QTest::keyClick(w->window, Qt::Key_Escape);
        if (QString(step.entry) == "delete-record-")
            click(w->find("confirm-delete-record"));
        w->settle();
        EXPECT_EQ(codes(), step.codes) << what;
        EXPECT_EQ(w->store().act(project, act)->shots.front().cancelled, step.firstCancelled) << what;
        const QString route = w->shell()->navigation()->routeKey();
        EXPECT_EQ(route.startsWith("shot/"), step.opensNewShot) << what << " " << route.toStdString();
        if (step.opensNewShot) {
            EXPECT_TRUE(route.endsWith(id(step.shot + 1))) << what;
        }
        EXPECT_FALSE(w->find("shot-actions-menu-" + shot) && w->find("shot-actions-menu-" + shot)->isVisible()) << what;
    }
}

// A click on a storyboard opens the viewer with that shot's image or strokes; a frame without
// one opens nothing.
TEST_F(ActWindow, StoryboardFrameOpensTheViewer)
{
    const std::string key = writeMedia();
    w->store().updateShot(project, act, shotId(0), [&](Shot &s) { s.imageKey = key; });
    w->store().updateShot(project, act, shotId(1), [](Shot &s) { s.strokes = {Stroke{Uuid::random(), {{0.1, 0.1}, {0.9, 0.9}}}}; });
    w->store().preferences().setLanguage("en");
    open();
    w->window->resize(1380, 1300); // the three shots in view in either mode
    w->settle();
    for (int mode : {0, 1}) {
        click(w->find(QStringLiteral("act-board-mode-%1").arg(mode)));
        // The strokes, drawn off the main thread, cross the middle of their frame once shown.
        const QPoint middle = centre(w->find("shot-frame-" + id(1)));
        bool inked = false;
        for (int wait = 0; wait < 40 && !inked; ++wait) {
            w->settle();
            inked = qGray(w->window->grabWindow().pixel(middle)) < 128;
        }
        EXPECT_TRUE(inked) << mode;
        w->grab(mode ? "act-storyboards-grid" : "act-storyboards-list");
        EXPECT_FALSE(w->find("shot-frame-" + id(2))->isEnabled()) << "no storyboard, nothing to enlarge";
        for (int shot : {0, 1}) {
            click(w->find("shot-frame-" + id(shot)));
            QQuickItem *viewer = w->find("viewer-area");
            ASSERT_TRUE(viewer && viewer->isVisible()) << mode << shot;
            QQuickItem *image = w->find("viewer-image");
            ASSERT_TRUE(image);
            EXPECT_EQ(image->property("imageKey").toString().toStdString(), shot == 0 ? key : std::string());
            EXPECT_EQ(image->property("strokes").value<pages::StrokeList>().strokes.size(), shot == 1 ? 1u : 0u);
            if (mode == 1 && shot == 0)
                w->grab("act-storyboard-viewer");
            QTest::keyClick(w->window, Qt::Key_Escape);
            w->settle();
            EXPECT_FALSE(w->find("viewer-area") && w->find("viewer-area")->isVisible());
        }
    }
    w->store().preferences().setLanguage("zh");
    w->store().preferences().setAppearance("dark");
    w->settle();
    w->grab("act-storyboards-grid-zh-dark");
}

// Opened from the library as a user opens it, the board shows its heading from the top, in
// either mode; a board at its top stays there when the heading grows in a narrower window.
TEST_F(ActWindow, OpensAtItsTopFromTheLibrary)
{
    const QString projectText = QString::fromStdString(project.text());
    const QString actText = QString::fromStdString(act.text());
    for (int mode : {0, 1}) {
        w->window->resize(1380, 1400); // the project's act in view
        w->shell()->pageMemory()->setChoice(route(), "shot-board-mode", mode);
        w->shell()->go("library");
        w->settle();
        ASSERT_EQ(w->shell()->navigation()->routeKind(), "library") << mode;
        // Each page comes in over a few frames, which a loaded machine draws late: wait for it.
        const auto shown = [&](const QString &name) {
            QQuickItem *item = nullptr;
            (void)QTest::qWaitFor([&] { return (item = w->find(name)) && item->isVisible(); }, 10000);
            return item;
        };
        QQuickItem *card = shown("project-card-" + projectText);
        ASSERT_TRUE(card) << mode;
        click(card);
        QQuickItem *actRow = shown("overview-act-" + actText);
        ASSERT_TRUE(actRow) << mode;
        click(actRow);
        ASSERT_EQ(w->shell()->navigation()->routeKey().toStdString(), route().toStdString()) << mode;
        QQuickItem *board = shown("act-board");
        ASSERT_TRUE(board) << mode;
        EXPECT_TRUE(shown(mode ? "shot-tile-" + id(0) : "shot-row-" + id(0))) << mode;
        EXPECT_NEAR(board->property("contentY").toDouble(), board->property("originY").toDouble(), 0.5) << mode;
        w->grab(mode ? "act-opened-grid" : "act-opened-list");
        w->window->resize(520, 1400);
        // The narrow relayout settles over a few frames; a loaded machine draws them late.
        const auto offTop = [&] { return board->property("contentY").toDouble() - board->property("originY").toDouble(); };
        for (int wait = 0; wait < 60 && std::abs(offTop()) > 0.5; ++wait)
            QTest::qWait(50);
        EXPECT_NEAR(offTop(), 0, 0.5) << mode << " narrow";
        w->grab(mode ? "act-opened-grid-narrow" : "act-opened-list-narrow");
    }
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
    EXPECT_EQ(w->shell()->pageMemory()->pageChoice("shot-board-mode"), 1);
    w->grab("act-grid-zh");
    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    w->settle();
    w->grab("act-grid-en-dark");
    w->window->resize(760, 900);
    w->settle();
    w->grab("act-grid-narrow");
}

// The cards of a grid row share the row's height, that of its tallest card: a scheduled shot
// shows one line more, and the others of its row follow.
TEST_F(ActWindow, CardsOfAGridRowShareItsHeight)
{
    w->store().updateShot(project, act, shotId(1), [](Shot &shot) {
        shot.title = "The long crane shot over the harbour wall at the last light of the evening";
        shot.scheduledAt = Date::fromUnixSeconds(1772360000);
    });
    w->shell()->pageMemory()->setChoice(route(), "shot-board-mode", 1);
    open();
    for (const char *language : {"zh", "en"}) {
        w->store().preferences().setLanguage(language);
        w->settle();
        std::vector<QQuickItem *> row; // the tiles of the first row, left to right
        for (int i = 0; i < 4; ++i)
            if (QQuickItem *tile = w->find("shot-tile-" + id(i)); tile && tile->isVisible()
                && std::abs(tile->mapToScene(QPointF()).y() - w->find("shot-tile-" + id(0))->mapToScene(QPointF()).y()) < 1)
                row.push_back(tile);
        ASSERT_GE(row.size(), 2u) << language;
        qreal tallest = 0;
        for (QQuickItem *tile : row)
            tallest = std::max(tallest, tile->implicitHeight());
        EXPECT_GT(tallest, row[0]->implicitHeight()) << language << ": the scheduled shot's card is taller";
        const auto newTakeY = [&](QQuickItem *tile) { // the card's New take, in the window
            QQuickItem *button = w->find("shot-new-take-" + tile->objectName().mid(QStringLiteral("shot-tile-").size()));
            return button ? button->mapToScene(QPointF()).y() : -1.0;
        };
        for (QQuickItem *tile : row) {
            EXPECT_DOUBLE_EQ(tile->height(), tallest) << language << " " << tile->objectName().toStdString();
            EXPECT_DOUBLE_EQ(newTakeY(tile), newTakeY(row[0])) << language << ": the controls stand in one line";
        }
    }
    w->grab("act-grid-row-heights");
}

} // namespace
} // namespace halvo::test

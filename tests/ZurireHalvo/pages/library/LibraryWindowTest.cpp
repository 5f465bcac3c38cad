#include "BenchLibrary.h"
#include "TestWindow.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

class LibraryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<TestWindow>(dir.path());
        ASSERT_TRUE(w->firstFrame());
        w->settle();
    }
    QPoint centre(QQuickItem *item) const { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
    QTemporaryDir dir;
    std::unique_ptr<TestWindow> w;
};

TEST_F(LibraryWindow, EmptyLibrary)
{
    ASSERT_TRUE(w->find("page-library"));
    EXPECT_TRUE(w->find("library-empty")->isVisible());
    w->grab("library-empty-zh");
    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    w->settle();
    w->grab("library-empty-en-dark");
}

TEST_F(LibraryWindow, DeleteAProjectFromTheContextMenuAfterConfirmation)
{
    const Uuid p = w->store().addProject("Harbour", "Lin");
    w->settle();
    const QString id = QString::fromStdString(p.text());
    QQuickItem *card = w->find("project-card-" + id);
    ASSERT_TRUE(card);
    QTest::mouseClick(w->window, Qt::RightButton, {}, centre(card));
    w->settle();
    QQuickItem *entry = w->find("project-card-delete-" + id);
    ASSERT_TRUE(entry && entry->isVisible());
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();
    // The card's actions button offers the same entry.
    ASSERT_TRUE(w->click("project-card-actions-" + id));
    QQuickItem *menuEntry = w->find("project-card-menu-delete-" + id);
    ASSERT_TRUE(menuEntry && menuEntry->isVisible());
    EXPECT_TRUE(menuEntry->isEnabled());
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();
    QTest::mouseClick(w->window, Qt::RightButton, {}, centre(card));
    w->settle();
    entry = w->find("project-card-delete-" + id);
    ASSERT_TRUE(entry && entry->isVisible());
    QTest::mouseClick(w->window, Qt::LeftButton, {}, centre(entry));
    w->settle();
    EXPECT_TRUE(w->store().project(p)); // nothing until confirmed
    EXPECT_TRUE(w->shell()->alerts()->deletionPending());
    w->shell()->alerts()->confirmDeletion();
    w->settle();
    EXPECT_FALSE(w->store().project(p));
    EXPECT_TRUE(w->find("library-empty")->isVisible());
}

TEST_F(LibraryWindow, OnlyARetainedVersionCarriesThePill)
{
    Library library;
    Project plain = Project::make("Harbour");
    Project retained = Project::make("Harbour");
    retained.conflictKey = "kept";
    library.projects = {plain, retained};
    w->store().setLibrary(library);
    w->settle();
    const auto pill = [&](const Project &p) {
        auto *loader = w->find("project-card-retained-" + QString::fromStdString(p.id.text()));
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    };
    EXPECT_FALSE(pill(plain));
    ASSERT_TRUE(pill(retained));
    EXPECT_TRUE(pill(retained)->isVisible());
    EXPECT_GT(pill(retained)->height(), 0);
    w->grab("library-retained-zh");
}

// Every card of a large library shows inside the window, none over another, wide and narrow.
TEST_F(LibraryWindow, LargeLibraryCardsFitTheWindow)
{
    const Library library = bench::largeLibrary();
    w->store().setLibrary(library);
    const auto checkCards = [&](const char *state) {
        w->settle();
        ASSERT_EQ(w->find("library-projects")->property("value").toString(),
                  QString::number(library.projects.size()))
            << state;
        std::vector<QRectF> cards;
        for (const Project &p : library.projects) {
            QQuickItem *card = w->find("project-card-" + QString::fromStdString(p.id.text()));
            ASSERT_TRUE(card && card->isVisible()) << state << " " << p.title;
            const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            EXPECT_GT(box.width(), 0) << state;
            EXPECT_GE(box.left(), 0) << state << " " << p.title;
            EXPECT_LE(box.right(), w->window->width()) << state << " " << p.title;
            for (const QRectF &other : cards)
                EXPECT_FALSE(box.intersects(other)) << state << " " << p.title;
            cards.push_back(box);
        }
    };
    checkCards("wide, zh");
    w->grab("library-large-zh");
    w->store().preferences().setLanguage("en");
    w->window->resize(1000, 800);
    checkCards("narrow, en");
    w->grab("library-large-narrow-en");
}

} // namespace
} // namespace halvo::test

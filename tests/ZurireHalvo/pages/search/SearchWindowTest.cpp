#include "TestWindow.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The search page in the program's window over a real store.
class SearchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<TestWindow>(dir.path());
        ASSERT_TRUE(w->firstFrame());
    }
    void fill()
    {
        HalvoStore &s = w->store();
        project = s.addProject("港口夜戏 Harbour Night", "Lin");
        act = s.addAct(project);
        for (int i = 0; i < 3; ++i)
            s.addShot(project, act, std::nullopt);
        const Act a = *s.act(project, act);
        shot = a.shots[1].id;
        s.updateShot(project, act, shot, [](Shot &sh) {
            sh.title = "Café at dawn 清晨咖啡馆";
            sh.takes = {HalvoTake{}, HalvoTake{}};
            sh.takes[0].id = Uuid::random();
            sh.takes[0].number = 1;
            sh.takes[0].notes = "The first line of the café take, with a long note that runs past the excerpt "
                                "so that it is cut at the end and shows the ellipsis after ninety characters.";
            sh.takes[1].id = Uuid::random();
            sh.takes[1].number = 2;
            sh.takes[1].result = TakeResult::good;
        });
        s.flush();
        w->settle();
    }
    void open()
    {
        ASSERT_TRUE(w->shell()->go("search"));
        w->settle();
        ASSERT_TRUE(w->find("page-search"));
    }
    void click(const QString &name) { ASSERT_TRUE(w->click(name)) << name.toStdString(); }
    QString id(const Uuid &u) const { return QString::fromStdString(u.text()); }

    QTemporaryDir dir;
    std::unique_ptr<TestWindow> w;
    Uuid project, act, shot;
};

TEST_F(SearchWindow, TypeOpenClearAndReturn)
{
    fill();
    open();
    QQuickItem *field = w->find("search-field");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus()) << "the field takes focus when the page is shown";
    EXPECT_TRUE(w->find("search-hint")->isVisible());
    EXPECT_FALSE(w->find("search-clear")->isVisible());
    w->type("cafe");
    EXPECT_EQ(w->shell()->pageState()->searchQuery(), "cafe");
    EXPECT_TRUE(w->find("search-clear")->isVisible());
    ASSERT_TRUE(w->find("search-shot-" + id(shot)));
    w->grab("search-results-zh");

    click("workspace-tab-1"); // projects only: nothing
    EXPECT_TRUE(w->find("search-empty")->isVisible());
    EXPECT_EQ(w->shell()->pageMemory()->pageChoice("search-scope"), 1);
    click("workspace-tab-0");
    ASSERT_TRUE(w->find("search-shot-row-" + id(shot)));

    click("search-shot-row-" + id(shot));
    EXPECT_TRUE(w->shell()->navigation()->routeKey().startsWith("shot/"));
    ASSERT_TRUE(w->shell()->go("search"));
    w->settle();
    EXPECT_EQ(w->find("search-field")->property("text").toString(), "cafe") << "the query outlives the page";

    click("search-clear");
    EXPECT_EQ(w->shell()->pageState()->searchQuery(), "");
    EXPECT_TRUE(w->find("search-field")->hasActiveFocus());
    EXPECT_TRUE(w->find("search-hint")->isVisible());
    click("search-hint-" + id(shot));
    EXPECT_EQ(w->shell()->navigation()->routeKey(), QString("shot/%1/%2/%3").arg(id(project), id(act), id(shot)));
}

TEST_F(SearchWindow, TakeRowsOpenTheirTake)
{
    fill();
    open();
    w->type("T02");
    const Shot s = *w->store().shot(project, act, shot);
    click("search-take-" + id(s.takes[1].id));
    EXPECT_TRUE(w->shell()->navigation()->routeKey().startsWith("take/"));
    EXPECT_TRUE(w->shell()->navigation()->routeKey().endsWith(id(s.takes[1].id)));
}

TEST_F(SearchWindow, ScrollPositionComesBackWithTheSameSearch)
{
    HalvoStore &s = w->store();
    project = s.addProject("Harbour Night", "Lin");
    act = s.addAct(project);
    for (int i = 0; i < 40; ++i)
        s.addShot(project, act, std::nullopt);
    s.flush();
    open();
    w->window->resize(1200, 700);
    w->type("0");
    auto *results = w->find<QQuickItem>("search-results");
    ASSERT_TRUE(results);
    results->setProperty("contentY", 900);
    w->settle();
    ASSERT_TRUE(w->shell()->go("library"));
    w->settle();
    ASSERT_TRUE(w->shell()->go("search"));
    w->settle();
    w->settle();
    results = w->find<QQuickItem>("search-results");
    ASSERT_TRUE(results);
    // The list places the cards it has not built yet by estimate, so the origin may shift a little.
    EXPECT_NEAR(results->property("contentY").toReal(), 900, 40) << "the same query and scope";
    EXPECT_GT(results->property("contentY").toReal(), 400);
    w->type("1");
    results = w->find<QQuickItem>("search-results");
    ASSERT_TRUE(results);
    EXPECT_LE(results->property("contentY").toReal(), 0.5) << "a new query starts at the top";
}

// An empty library at three widths below 600 high, both languages, three queries: the header
// and the results fit, nothing grows without bound.
TEST_F(SearchWindow, LayoutBelow600High)
{
    open();
    for (const char *language : {"zh", "en"}) {
        w->store().preferences().setLanguage(language);
        for (int width : {640, 720, 1100}) {
            w->window->resize(width + 260, 560); // the sidebar takes its share
            for (const char *query : {"", "10", "no matching record"}) {
                w->shell()->pageState()->setSearchQuery(query);
                w->settle();
                SCOPED_TRACE(std::string(language) + " " + std::to_string(width) + " " + query);
                QQuickItem *page = w->find("page-search");
                QQuickItem *results = w->find("search-results");
                ASSERT_TRUE(page && results);
                EXPECT_LT(page->height(), 600);
                EXPECT_GT(results->height(), 0);
                EXPECT_LE(results->y() + results->height(), page->height() + 0.5);
                EXPECT_TRUE(qIsFinite(results->property("contentHeight").toReal()));
                EXPECT_EQ(w->find("search-empty")->isVisible(), std::string(query).size() > 0);
            }
        }
    }
    w->grab("search-narrow-en");
}

TEST_F(SearchWindow, Grabs)
{
    fill();
    open();
    w->window->resize(1380, 900);
    w->type("café");
    w->grab("search-light-zh");
    EXPECT_EQ(w->unnamedControls(w->find("page-search")), QStringList{}) << "every control has a name";
    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    w->settle();
    w->grab("search-dark-en");
    w->shell()->pageState()->setSearchQuery("");
    w->settle();
    w->grab("search-hint-dark-en");
}

} // namespace
} // namespace halvo::test

#include "PageFixture.h"

#include "BenchLibrary.h"
#include "SearchPageModel.h"
#include "SearchRules.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using pages::SearchPageModel;

HalvoTake takeOf(std::int64_t number, std::string notes = {}, std::string camera = {}, TakeResult result = TakeResult::pending)
{
    HalvoTake t;
    t.id = Uuid::random();
    t.number = number;
    t.notes = std::move(notes);
    t.cameraFile = std::move(camera);
    t.result = result;
    return t;
}

// Two projects: a harbour film with staff, cast and files, and a Chinese short.
Library smallLibrary()
{
    Project harbour = Project::make("Harbour Night");
    harbour.director = "Lin";
    harbour.setHalvo({HalvoMember::make(HalvoRole::cinematographer, "Ada")});
    harbour.setCast({CastMember::make("Detective", "Ｂｏ Ｗｕ")});
    Act dock = Act::make("Dock");
    Shot s1 = Shot::make("1A", "Café at dawn", {});
    s1.takes = {takeOf(5), takeOf(7, "Boom in frame"), takeOf(12, "", "A001C007")};
    Shot s2 = Shot::make("2", "Gulls", {});
    s2.takes = {takeOf(1, "Great wave, café lights behind")};
    s2.cancelled = true;
    s2.takes.push_back(takeOf(2, "", "", TakeResult::good));
    dock.shots = {s1, s2};
    Act street = Act::make("Street café");
    harbour.acts = {dock, street};

    Project shortFilm = Project::make("雨夜短片");
    Act rain = Act::make("第一场");
    Shot s3 = Shot::make("3", "街道远景", {});
    s3.description = "雨中的街道";
    s3.takes = {takeOf(1, "焦点偏软"), takeOf(2, "", "", TakeResult::good)};
    rain.shots = {s3};
    shortFilm.acts = {rain};
    Library library;
    library.projects = {harbour, shortFilm};
    return library;
}

class SearchModel : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        store->setLibrary(smallLibrary());
        model.setStore(store.get());
    }
    QStringList column(const pages::KeyedRowsModel &rows, const char *key) const
    {
        QStringList list;
        for (const QVariantMap &row : rows.rows())
            list.append(row.value(key).toString());
        return list;
    }
    // "code:take,take" per shot card.
    QStringList cards()
    {
        QStringList list;
        for (const QVariantMap &row : model.shotRows().rows()) {
            QStringList takes;
            for (const QVariant &t : row.value("takes").toList())
                takes.append(t.toMap().value("number").toString().mid(5));
            list.append(row.value("line").toString().section(" · ", 0, 0) + ":" + takes.join(","));
        }
        return list;
    }
    SearchPageModel model;
};

TEST_F(SearchModel, FindsRecordsInLibraryOrder)
{
    struct Case {
        const char *query;
        QStringList projects, acts, shots;
    };
    const std::vector<Case> cases = {
        {"café", {}, {"Street café"}, {"1A:", "2:01"}},
        {"CAFE", {}, {"Street café"}, {"1A:", "2:01"}},             // case and accents
        {"  1a \n", {}, {}, {"1A:"}},                                // trimmed
        {"bo wu", {"Harbour Night"}, {}, {}},                        // full-width cast name
        {"摄影指导", {"Harbour Night"}, {}, {}},                       // role title, Chinese
        {"director of photography", {"Harbour Night"}, {}, {}},      // and English
        {"焦点", {}, {}, {"3:01"}},                                   // only through a take
        {"雨", {"雨夜短片"}, {}, {"3:"}},
        {"take 05", {}, {}, {"1A:05"}},
        {"Take 7", {}, {}, {"1A:07"}},
        {"T07", {}, {}, {"1A:07"}},
        {"T7", {}, {}, {"1A:07"}},
        {"Take 1", {}, {}, {"1A:12", "2:01", "3:01"}},               // substring: 12 too
        {"a001c007", {}, {}, {"1A:12"}},
        {"no such record", {}, {}, {}},
    };
    for (const Case &c : cases) {
        model.setQuery(QString::fromUtf8(c.query));
        SCOPED_TRACE(c.query);
        EXPECT_EQ(column(model.projectRows(), "title"), c.projects);
        EXPECT_EQ(column(model.actRows(), "title"), c.acts);
        EXPECT_EQ(cards(), c.shots);
        EXPECT_EQ(model.showEmpty(), c.projects.isEmpty() && c.acts.isEmpty() && c.shots.isEmpty());
    }
}

TEST_F(SearchModel, ScopesHideSectionsOnly)
{
    model.setQuery("café");
    struct Case {
        int scope;
        bool projects, acts, shots, empty;
    };
    for (const Case c : {Case{0, false, true, true, false}, Case{1, false, false, false, true},
                         Case{2, false, true, false, false}, Case{3, false, false, true, false}}) {
        model.setScope(c.scope);
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(model.showProjects(), c.projects);
        EXPECT_EQ(model.showActs(), c.acts);
        EXPECT_EQ(model.showShots(), c.shots);
        EXPECT_EQ(model.showEmpty(), c.empty);
        EXPECT_EQ(model.shotRows().count(), 2); // matching itself never changes
    }
    EXPECT_EQ(model.identity(), "café-3");
}

TEST_F(SearchModel, RowsTellWhatTheyAre)
{
    model.setQuery("a");
    const QVariantMap harbour = model.projectRows().rows().at(0);
    EXPECT_EQ(harbour.value("subtitle").toString(), "导演：Lin");
    const QVariantMap gulls = model.shotRows().rows().at(1);
    EXPECT_EQ(gulls.value("path").toString(), "Harbour Night / Dock");
    EXPECT_EQ(gulls.value("pill").toString(), "已取消"); // cancelled wins over complete
    EXPECT_FALSE(gulls.value("pillGood").toBool());
    model.setQuery("雨");
    EXPECT_EQ(model.projectRows().rows().at(0).value("subtitle").toString(), "导演未填写");
    EXPECT_EQ(model.shotRows().rows().at(0).value("pill").toString(), "已完成");
    store->preferences().setLanguage("en");
    EXPECT_EQ(model.projectRows().rows().at(0).value("subtitle").toString(), "Director not entered");
    EXPECT_EQ(model.shotRows().rows().at(0).value("pill").toString(), "Complete");
    EXPECT_EQ(model.shotCount(), "1 shots");
    model.setQuery("T02");
    const QVariantMap take = model.shotRows().rows().at(0).value("takes").toList().at(0).toMap();
    EXPECT_EQ(take.value("mark").toString(), "good");
    EXPECT_EQ(take.value("excerpt").toString(), "");
    EXPECT_TRUE(take.value("route").toString().startsWith("take/"));
}

TEST_F(SearchModel, EmptyQueryHintsTheFirstThreeShots)
{
    Library lib = smallLibrary();
    lib.projects[1].acts[0].shots.push_back(Shot::make("4", "Extra", {}));
    store->setLibrary(lib);
    for (const char *raw : {"", "   ", "\n\t"}) {
        model.setQuery(raw);
        SCOPED_TRACE(raw);
        EXPECT_TRUE(model.hinting());
        EXPECT_FALSE(model.showEmpty());
        EXPECT_EQ(model.clearVisible(), *raw != 0);
        EXPECT_EQ(column(model.hintRows(), "code"), (QStringList{"1A", "2", "3"})); // cancelled kept
        EXPECT_EQ(model.shotRows().count(), 0);
    }
    EXPECT_EQ(model.hintRows().rows().at(2).value("project").toString(), "雨夜短片");
    store->setLibrary({});
    model.setQuery("");
    EXPECT_EQ(model.hintRows().count(), 0);
    model.setQuery("10");
    EXPECT_TRUE(model.showEmpty());
}

TEST_F(SearchModel, ResultsFollowTheLibrary)
{
    model.setQuery("gulls");
    ASSERT_EQ(model.shotRows().count(), 1);
    const Uuid p = store->library().projects[0].id;
    const Uuid a = store->library().projects[0].acts[0].id;
    const Uuid s = store->library().projects[0].acts[0].shots[1].id;
    store->updateShot(p, a, s, [](Shot &shot) { shot.title = "Terns"; });
    EXPECT_EQ(model.shotRows().count(), 0);
}

TEST(SearchExcerpt, CutsAroundTheFirstMatch)
{
    const QString before = QString(50, 'a');
    const QString after = QString(100, 'b');
    struct Case {
        QString notes, camera, query, excerpt;
    };
    const std::vector<Case> cases = {
        {"Boom in frame", "", "frame", "Boom in frame"},
        {before + "XY" + after, "", "xy", "…" + QString(40, 'a') + "XY" + QString(90, 'b') + "…"},
        {"line one\nline two", "", "two", "line one line two"},
        {QString(200, 'n'), "", "T5", QString(140, 'n')},                       // found by number
        {"", "A001C007", "c007", "A001C007"},                                   // first holding text
        {"note", "A001C007", "c007", "A001C007"},
        {"", "", "T5", ""},
        {QString::fromUtf8("e\u0301").repeated(45) + "Z", "", "z",
         "…" + QString::fromUtf8("e\u0301").repeated(40) + "Z"},                 // graphemes, not units
        {"Ｃａｆé " + after, "", "cafe", "Ｃａｆé " + QString(89, 'b') + "…"},
    };
    for (const Case &c : cases) {
        HalvoTake t = takeOf(5, c.notes.toStdString(), c.camera.toStdString());
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(pages::takeExcerpt(t, c.query), c.excerpt);
    }
}

// The large generated library: order, counts and excerpts against a plain walk of it.
TEST_F(SearchModel, LargeLibrary)
{
    store->setLibrary(bench::largeLibrary());
    const std::vector<ShotLocation> all = store->locations();
    model.setQuery("焦点偏软");
    QStringList expected;
    int takes = 0;
    for (const ShotLocation &at : all) {
        int n = 0;
        for (const HalvoTake &t : at.shot->takes)
            n += t.notes == "焦点偏软";
        if (n > 0)
            expected.append(QString::fromStdString(at.shot->id.text()));
        takes += n;
    }
    ASSERT_GT(expected.size(), 100);
    EXPECT_EQ(column(model.shotRows(), "id"), expected);
    int listed = 0;
    for (const QVariantMap &row : model.shotRows().rows()) {
        for (const QVariant &t : row.value("takes").toList()) {
            EXPECT_EQ(t.toMap().value("excerpt").toString(), "焦点偏软");
            ++listed;
        }
    }
    EXPECT_EQ(listed, takes);

    model.setQuery("t05"); // every shot's fifth take, no other
    EXPECT_EQ(model.shotRows().count(), int(all.size()));
    EXPECT_EQ(cards().filter(QRegularExpression(":05$")).size(), int(all.size()));
    model.setQuery("第3场");
    EXPECT_EQ(model.actRows().count(), 4);
    EXPECT_EQ(model.projectRows().count(), 0);
    model.setQuery("LIN WEI");
    EXPECT_EQ(column(model.projectRows(), "title"),
              (QStringList{"长片 Feature 1", "长片 Feature 2", "长片 Feature 3", "长片 Feature 4"}));
}

} // namespace
} // namespace halvo::test

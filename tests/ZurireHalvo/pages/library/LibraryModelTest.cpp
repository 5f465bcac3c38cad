#include "PageFixture.h"

#include "LibraryPageModel.h"

namespace halvo::test {
namespace {

class LibraryTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        model.setStore(store.get());
        model.setClock([this] { return now; });
    }
    Uuid shotAt(const Uuid &p, const Uuid &a, const std::string &code, std::optional<Date> at, bool cancelled = false)
    {
        const Uuid s = store->addShot(p, a, std::nullopt);
        store->updateShot(p, a, s, [&](Shot &shot) {
            shot.code = code;
            shot.scheduledAt = at;
            shot.cancelled = cancelled;
        });
        return s;
    }
    QStringList upcomingCodes()
    {
        QStringList list;
        for (int i = 0; i < model.upcomingRows().count(); ++i)
            list.append(model.upcomingRows().row(i).value("codeTitle").toString().section(" · ", 0, 0));
        return list;
    }
    Date now = Date::fromUnixSeconds(1772360000);
    pages::LibraryPageModel model;
};

TEST_F(LibraryTest, EmptyLibrary)
{
    EXPECT_EQ(model.projectCount(), 0);
    EXPECT_EQ(model.plannedShots(), 0);
    EXPECT_EQ(model.completedShots(), 0);
    EXPECT_EQ(model.upcomingRows().count(), 0);
    EXPECT_TRUE(model.canCreate());
}

TEST_F(LibraryTest, CountsAndCardsLeaveCancelledShotsOut)
{
    const Uuid p = store->addProject("Harbour", "");
    const Uuid a = store->addAct(p);
    store->addAct(p); // an empty act still counts
    const Uuid good = shotAt(p, a, "01", std::nullopt);
    const Uuid cancelled = shotAt(p, a, "02", now, true);
    shotAt(p, a, "03", std::nullopt);
    for (const Uuid &s : {good, cancelled}) {
        store->addTake(p, a, s);
        store->updateShot(p, a, s, [](Shot &shot) { if (!shot.takes.empty()) shot.takes[0].result = TakeResult::good; });
    }
    EXPECT_EQ(model.plannedShots(), 2);
    EXPECT_EQ(model.completedShots(), 1);
    const QVariantMap card = model.projectRows().row(0);
    EXPECT_EQ(card.value("actsText").toString(), "2 幕");
    EXPECT_EQ(card.value("shotsText").toString(), "2 镜");
    EXPECT_EQ(card.value("completeText").toString(), "1 已完成");
    EXPECT_EQ(card.value("directorLine").toString(), "导演 · 待填写");
    EXPECT_FALSE(card.value("retained").toBool());
    EXPECT_TRUE(upcomingCodes().isEmpty());
    store->preferences().setLanguage("en");
    EXPECT_EQ(model.projectRows().row(0).value("actsText").toString(), "2 acts");
    EXPECT_EQ(model.projectRows().row(0).value("directorLine").toString(), "Director · Not set");
    store->updateProject(p, [](Project &project) { project.conflictKey = "import"; project.director = " "; });
    EXPECT_TRUE(model.projectRows().row(0).value("retained").toBool());
    EXPECT_EQ(model.projectRows().row(0).value("directorLine").toString(), "Director ·  ");
}

TEST_F(LibraryTest, ComingUpUntilTheEnd)
{
    const Uuid p = store->addProject("P", "");
    const Uuid a = store->addAct(p);
    const Date start = Date::fromUnixSeconds(1772359200); // 30 minutes of shooting from here
    shotAt(p, a, "01", start);
    for (const auto &[minutes, listed] : {std::pair{29, true}, {30, true}, {31, false}}) {
        now = start.adding(minutes * 60.0);
        model.setClock([this] { return now; });
        EXPECT_EQ(upcomingCodes().size(), listed ? 1 : 0) << minutes;
    }
}

TEST_F(LibraryTest, ComingUpTopThreeByStartInLibraryOrder)
{
    const Uuid p1 = store->addProject("One", "");
    const Uuid a1 = store->addAct(p1);
    const Uuid p2 = store->addProject("Two", "");
    const Uuid a2 = store->addAct(p2);
    const Date t = now.adding(3600);
    shotAt(p2, a2, "late", t.adding(7200));
    shotAt(p2, a2, "tieB", t);
    shotAt(p1, a1, "tieA", t);
    shotAt(p1, a1, "cancelled", now, true);
    shotAt(p1, a1, "first", now.adding(60));
    shotAt(p1, a1, "past", now.adding(-7200));
    EXPECT_EQ(upcomingCodes(), (QStringList{"first", "tieA", "tieB"}));
    EXPECT_EQ(model.upcomingRows().row(1).value("projectTitle").toString(), "One");
    EXPECT_EQ(model.upcomingRows().row(1).value("projectID").toString(), QString::fromStdString(p1.text()));
}

} // namespace
} // namespace halvo::test

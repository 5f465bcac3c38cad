#include "PageStore.h"
#include "ShotPageModel.h"
#include "StoryboardFrame.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;

namespace {

class ShotPage : public test::PageStoreTest {
protected:
    void SetUp() override
    {
        PageStoreTest::SetUp();
        open(fixture->act1, fixture->shot1);
    }
    void open(const Uuid &act, const Uuid &shot)
    {
        page = std::make_unique<ShotPageModel>();
        page->setStore(store.get());
        page->setRouteKey(shotRoute(fixture->project, act, shot));
    }
    std::unique_ptr<ShotPageModel> page;
};

TEST_F(ShotPage, FieldEditsAreStoredAsTypedWithoutACheckpoint)
{
    store->checkpoint();
    const std::size_t undoBefore = store->undoHistory().count();
    struct Case { const char *field; const char *value; std::string Shot::*member; };
    const Case cases[] = {
        {"code", "01A", &Shot::code},
        {"title", " 港口 dawn ", &Shot::title},
        {"description", "第一行\nsecond", &Shot::description},
        {"framing", "CU", &Shot::framing},
        {"movement", "Dolly in", &Shot::movement},
        {"soundDescription", "海浪", &Shot::soundDescription},
    };
    for (const Case &c : cases) {
        QSignalSpy notified(page.get(), &RecordPageModel::changed);
        page->edit(QString::fromLatin1(c.field), QString::fromUtf8(c.value));
        EXPECT_EQ(shot(fixture->act1, fixture->shot1).*(c.member), c.value) << c.field;
        EXPECT_GE(notified.count(), 1);
    }
    EXPECT_EQ(page->title(), QString::fromUtf8(" 港口 dawn "));
    EXPECT_EQ(page->sectionLine(), QString::fromUtf8("分镜计划 · 01A"));
    page->setSoundMode(int(SoundMode::mos));
    EXPECT_EQ(shot(fixture->act1, fixture->shot1).soundMode, SoundMode::mos);
    page->toggleCancelled();
    EXPECT_TRUE(page->cancelled());
    page->toggleCancelled();
    EXPECT_FALSE(page->cancelled()) << "restore";
    QVariantMap parameters{{QStringLiteral("iso"), QStringLiteral("800")}};
    page->editParameters(parameters);
    page->finishParameters(parameters);
    EXPECT_EQ(page->parameterSummaryText(), QStringLiteral("ISO 800"));
    EXPECT_EQ(store->project(fixture->project)->defaults["iso"], "800") << "first-used value adopted";
    store->checkpoint();
    EXPECT_EQ(store->undoHistory().count(), undoBefore + 1)
        << "all of these together are one step: none took a checkpoint of its own";
}

TEST_F(ShotPage, RefusedWritesSnapBack)
{
    for (const bool loadFailed : {false, true}) {
        SCOPED_TRACE(loadFailed ? "load failed" : "read-only project");
        if (loadFailed) {
            failedLoad();
            open(fixture->act1, fixture->shot1);
        } else {
            readOnly();
        }
        ASSERT_EQ(page->title(), QStringLiteral("Harbour at dawn"));
        QSignalSpy notified(page.get(), &RecordPageModel::changed);
        page->edit(QStringLiteral("title"), QStringLiteral("Harbourx"));
        EXPECT_EQ(page->title(), QStringLiteral("Harbour at dawn")) << "stored value unchanged";
        EXPECT_GE(notified.count(), 1) << "re-announced, so a bound field shows the stored value";
        EXPECT_FALSE(store->notices().errorText().isEmpty() && !loadFailed) << "the store says why";
        notified.clear();
        EXPECT_EQ(page->saveDrawing(QVariant::fromValue(StrokeList{{Stroke::make({{0.5, 0.5}})}})), QStringLiteral("refused"));
        EXPECT_GE(notified.count(), 1);
        EXPECT_EQ(page->newTake(), QString()) << "stopped at the creation gate";
        EXPECT_EQ(page->takes()->count(), 0);
        if (!loadFailed) {
            EXPECT_FALSE(page->canEdit());
        }
    }
}

TEST_F(ShotPage, AChangeAnnouncesOnlyTheValuesItChanged)
{
    using Names = std::set<std::string>;
    struct Case { const char *what; std::function<void()> action; Names expected; };
    const auto editing = [this](const char *field, const char *value) {
        return [this, field, value] { page->edit(QString::fromLatin1(field), QString::fromUtf8(value)); };
    };
    const Case cases[] = {
        {"a title keystroke", editing("title", "Harbour at dawnx"), {"titleChanged"}},
        {"the code, and the section line that shows it", editing("code", "01B"), {"codeChanged", "sectionLineChanged"}},
        {"the description", editing("description", "浪\nwave"), {"descriptionChanged"}},
        {"the sound mode", [this] { page->setSoundMode(int(SoundMode::mos)); }, {"soundModeChanged"}},
        {"a take added elsewhere", [this] { store->addTake(fixture->project, fixture->act1, fixture->shot1); },
         {"takeCountTextChanged"}},
        {"cancelling", [this] { page->toggleCancelled(); }, {"cancelledChanged", "cancelShotTextChanged"}},
        {"another shot's title", [this] { store->updateShot(fixture->project, fixture->act1, fixture->shot2, [](Shot &s) { s.title = "x"; }); },
         {}},
        {"the language", [this] { store->preferences().setLanguage("en"); }, {"sectionLineChanged", "cancelShotTextChanged"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(test::announced(*page, c.action), c.expected) << c.what;
    EXPECT_EQ(page->sectionLine(), QStringLiteral("Shot plan · 01B"));
    EXPECT_EQ(page->takes()->count(), 1);

    readOnly();
    const Names all = test::announced(*page, editing("title", "refused"));
    EXPECT_EQ(page->title(), QStringLiteral("Harbour at dawnx"));
    for (const char *name : {"titleChanged", "codeChanged", "strokesChanged", "parametersChanged", "cancelledChanged"})
        EXPECT_TRUE(all.count(name)) << name << ": a refused write announces every value again";
}

TEST_F(ShotPage, MissingShotReadsFallbacksAndWritesNothing)
{
    open(fixture->act1, Uuid::random());
    EXPECT_TRUE(page->missing());
    EXPECT_EQ(page->title(), QString());
    EXPECT_EQ(page->soundMode(), int(SoundMode::sync));
    EXPECT_EQ(page->takeCountText(), QStringLiteral("0"));
    const Library before = store->library();
    page->edit(QStringLiteral("title"), QStringLiteral("x"));
    EXPECT_EQ(page->newTake(), QString());
    EXPECT_EQ(page->saveDrawing(QVariant::fromValue(StrokeList{})), QStringLiteral("missing"));

    open(fixture->act1, fixture->shot3);
    EXPECT_FALSE(page->missing());
    store->updateAct(fixture->project, fixture->act1, [&](Act &a) { erase_if(a.shots, [&](const Shot &s) { return s.id == fixture->shot3; }); });
    EXPECT_TRUE(page->missing()) << "a deletion elsewhere turns the page into the missing view";
}

TEST_F(ShotPage, NewTakeOpensTheTakeItMadeAndOnlyThat)
{
    const QString route = page->newTake();
    const Shot after = shot(fixture->act1, fixture->shot1);
    ASSERT_EQ(after.takes.size(), 1u);
    EXPECT_EQ(route, takeRoute(fixture->project, fixture->act1, fixture->shot1, after.takes[0].id));
    EXPECT_TRUE(store->undoHistory().canUndo()) << "a checkpoint before the take";
    EXPECT_EQ(page->newTake(), QString()) << "a second press within the gate interval creates nothing";
    EXPECT_EQ(shot(fixture->act1, fixture->shot1).takes.size(), 1u);

    // A cancelled shot gets no take, no navigation and no undo step.
    later();
    open(fixture->act1, fixture->shot2);
    store->flush();
    const std::size_t undo = store->undoHistory().count();
    const bool pending = store->undoHistory().hasOpenStep();
    EXPECT_EQ(page->newTake(), QString());
    EXPECT_TRUE(shot(fixture->act1, fixture->shot2).takes.empty());
    EXPECT_EQ(store->undoHistory().count(), undo);
    EXPECT_EQ(store->undoHistory().hasOpenStep(), pending);
}

TEST_F(ShotPage, InsertShotAfterAndNewShot)
{
    page->edit(QStringLiteral("code"), QStringLiteral("03"));
    store->updateProject(fixture->project, [](Project &p) { p.defaults.set("fps", "25"); });
    const QString route = page->insertShotAfter();
    const Act act = *store->act(fixture->project, fixture->act1);
    ASSERT_EQ(act.shots.size(), 4u);
    const Shot &inserted = act.shots[1];
    EXPECT_EQ(route, shotRoute(fixture->project, fixture->act1, inserted.id));
    EXPECT_EQ(inserted.code, "03A");
    EXPECT_EQ(inserted.title, "未命名镜头");
    EXPECT_EQ(inserted.parameters["fps"], "25");
    EXPECT_TRUE(store->undoHistory().canUndo());

    later();
    const QString made = page->newShot();
    const Act again = *store->act(fixture->project, fixture->act1);
    ASSERT_EQ(again.shots.size(), 5u);
    EXPECT_EQ(made, shotRoute(fixture->project, fixture->act1, again.shots[1].id)) << "right after this shot";

    readOnly();
    later();
    EXPECT_EQ(page->newShot(), QString());
    EXPECT_EQ(page->insertShotAfter(), QString());
    EXPECT_EQ(store->act(fixture->project, fixture->act1)->shots.size(), 5u);
}

TEST_F(ShotPage, TakeRowsReadEveryTakeField)
{
    store->updateShot(fixture->project, fixture->act1, fixture->shot1, [](Shot &s) {
        for (int n : {7, 100}) {
            const Uuid id = s.newTake();
            HalvoTake &t = s.takes.back();
            (void)id;
            t.number = n;
        }
        s.takes[0].result = TakeResult::good;
        s.takes[0].stars = 5;
        s.takes[0].notes = "   ";
        s.takes[1].result = TakeResult::ng;
        s.takes[1].conflictKey = "merge";
    });
    const auto rows = page->takes()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("label"), QStringLiteral("Take 07"));
    EXPECT_EQ(rows[0].value("resultText"), QStringLiteral("Good"));
    EXPECT_EQ(rows[0].value("resultKind"), 1);
    EXPECT_EQ(rows[0].value("starsText"), QString::fromUtf8("5 ★"));
    EXPECT_EQ(rows[0].value("notes"), QStringLiteral("   ")) << "spaces are shown as they are";
    EXPECT_EQ(rows[0].value("retained"), false);
    EXPECT_EQ(rows[1].value("label"), QStringLiteral("Take 100"));
    EXPECT_EQ(rows[1].value("resultText"), QStringLiteral("NG"));
    EXPECT_EQ(rows[1].value("starsText"), QString());
    EXPECT_EQ(rows[1].value("notes"), QString::fromUtf8("还没有现场笔记"));
    EXPECT_EQ(rows[1].value("retained"), true);
    EXPECT_EQ(page->takeCountText(), QStringLiteral("2"));

    // Editing a take changes its row in place: no rows removed or inserted.
    QSignalSpy removed(page->takes(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(page->takes(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(page->takes(), &QAbstractItemModel::modelReset);
    store->updateShot(fixture->project, fixture->act1, fixture->shot1, [](Shot &s) { s.takes[1].notes = "wind"; });
    EXPECT_EQ(page->takes()->rows()[1].value("notes"), QStringLiteral("wind"));
    EXPECT_EQ(removed.count() + inserted.count() + reset.count(), 0);
    store->preferences().setLanguage("en");
    EXPECT_EQ(page->takes()->rows()[1].value("notes"), QStringLiteral("wind"));
    EXPECT_EQ(page->texts().value("newTake"), QStringLiteral("New take"));
}

TEST_F(ShotPage, ImageRemovalAndDrawingSave)
{
    store->updateShot(fixture->project, fixture->act1, fixture->shot1, [](Shot &s) { s.imageKey = std::string(64, 'b'); });
    const std::vector<Stroke> strokes{Stroke::make({{0.1, 0.1}, {0.2, 0.3}})};
    store->flush();
    const std::size_t undo = store->undoHistory().count();
    EXPECT_EQ(page->saveDrawing(QVariant::fromValue(StrokeList{strokes})), QStringLiteral("saved"));
    EXPECT_EQ(shot(fixture->act1, fixture->shot1).strokes, strokes);
    store->flush();
    EXPECT_EQ(store->undoHistory().count(), undo) << "saving a drawing takes no checkpoint";
    page->removeImage();
    EXPECT_FALSE(shot(fixture->act1, fixture->shot1).imageKey);
    EXPECT_EQ(shot(fixture->act1, fixture->shot1).strokes, strokes) << "the drawing stays";
    store->undo();
    EXPECT_TRUE(shot(fixture->act1, fixture->shot1).imageKey) << "undo brings the image back";
}

} // namespace

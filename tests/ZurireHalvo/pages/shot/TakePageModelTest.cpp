#include "PageStore.h"
#include "TakePageModel.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;

namespace {

class TakePage : public test::PageStoreTest {
protected:
    void SetUp() override
    {
        PageStoreTest::SetUp();
        takeID = store->addTake(fixture->project, fixture->act1, fixture->shot1);
        later();
        page = open(fixture->act1, fixture->shot1, takeID);
    }
    std::unique_ptr<TakePageModel> open(const Uuid &act, const Uuid &shot, const Uuid &take)
    {
        auto model = std::make_unique<TakePageModel>();
        model->setStore(store.get());
        model->setRouteKey(takeRoute(fixture->project, act, shot, take));
        return model;
    }
    HalvoTake take() const { return store->take(fixture->project, fixture->act1, fixture->shot1, takeID).value_or(HalvoTake()); }
    Uuid takeID;
    std::unique_ptr<TakePageModel> page;
};

TEST_F(TakePage, ResultStarsNotesAndMediaNames)
{
    EXPECT_EQ(page->numberText(), QStringLiteral("Take 01"));
    page->setResult(int(TakeResult::good));
    EXPECT_EQ(take().result, TakeResult::good);
    struct Press { int n, stars; };
    for (const Press &p : {Press{3, 3}, Press{3, 0}, Press{5, 5}, Press{1, 1}}) {
        page->pressStar(p.n);
        EXPECT_EQ(take().stars, p.stars) << p.n;
    }
    page->edit(QStringLiteral("notes"), QString::fromUtf8("风大，第二句 NG"));
    page->edit(QStringLiteral("cameraFile"), QStringLiteral("A001C003\nB001C003"));
    page->edit(QStringLiteral("mixerFile"), QStringLiteral("T01.wav"));
    EXPECT_EQ(take().notes, "风大，第二句 NG");
    EXPECT_EQ(take().cameraFile, "A001C003\nB001C003");
    EXPECT_EQ(page->mixerFile(), QStringLiteral("T01.wav"));
    EXPECT_EQ(page->cameraCaption(), QString::fromUtf8("相机 Take 1 · 多机位分行填写"));
    EXPECT_EQ(page->soundCaption(), QString::fromUtf8("声音 Take 1"));
}

TEST_F(TakePage, AnEditAnnouncesOnlyTheValuesItChanged)
{
    using Names = std::set<std::string>;
    struct Case { const char *what; std::function<void()> action; Names expected; };
    const auto editing = [this](const char *field, const char *value) {
        return [this, field, value] { page->edit(QString::fromLatin1(field), QString::fromUtf8(value)); };
    };
    const Case cases[] = {
        {"a notes keystroke", editing("notes", "风"), {"notesChanged"}},
        {"a camera name keystroke", editing("cameraFile", "A001"), {"cameraFileChanged"}},
        {"a star", [this] { page->pressStar(4); }, {"starsChanged"}},
        {"the shot's title", [this] { store->updateShot(fixture->project, fixture->act1, fixture->shot1, [](Shot &s) { s.title = "港口"; }); },
         {"shotTitleChanged"}},
        {"the sound mode, and what it hides", [this] { page->setSoundMode(int(SoundMode::mos)); },
         {"soundModeChanged", "showsMixerChanged"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(test::announced(*page, c.action), c.expected) << c.what;
    EXPECT_EQ(page->stars(), 4);
    EXPECT_FALSE(page->showsMixer());

    readOnly();
    const Names all = test::announced(*page, editing("notes", "refused"));
    EXPECT_EQ(page->notes(), QString::fromUtf8("风"));
    for (const char *name : {"notesChanged", "starsChanged", "cameraFileChanged", "parametersChanged"})
        EXPECT_TRUE(all.count(name)) << name << ": a refused write announces every value again";
}

TEST_F(TakePage, SoundModesHideButKeepMediaNames)
{
    page->edit(QStringLiteral("mixerFile"), QStringLiteral("T01.wav"));
    struct Step { SoundMode mode; bool camera, mixer, retained; };
    const Step steps[] = {
        {SoundMode::mos, true, false, true},
        {SoundMode::sync, true, true, false},
        {SoundMode::roomTone, false, true, false}, // no camera names to keep
    };
    for (const Step &s : steps) {
        page->setSoundMode(int(s.mode));
        EXPECT_EQ(page->showsCamera(), s.camera);
        EXPECT_EQ(page->showsMixer(), s.mixer);
        EXPECT_EQ(page->namesRetained(), s.retained);
        EXPECT_EQ(take().mixerFile, "T01.wav") << "never cleared";
    }
    page->edit(QStringLiteral("cameraFile"), QStringLiteral(" "));
    EXPECT_TRUE(page->namesRetained()) << "a single space counts as text";

    // A take without numbers gets the shot's next ones as its mode needs them.
    store->updateShot(fixture->project, fixture->act1, fixture->shot1, [&](Shot &s) {
        s.takes[0].cameraNumber.reset();
        s.takes[0].soundNumber.reset();
        s.takes[0].soundMode = SoundMode::mos;
    });
    EXPECT_EQ(page->soundCaption(), QString::fromUtf8("声音 Take —"));
    EXPECT_EQ(page->cameraCaption(), QString::fromUtf8("相机 Take — · 多机位分行填写"));
    page->setSoundMode(int(SoundMode::sync));
    EXPECT_EQ(take().soundNumber, 1);
    EXPECT_EQ(take().cameraNumber, 1);
    page->setSoundMode(int(SoundMode::mos));
    EXPECT_EQ(take().soundNumber, 1) << "a number once given is kept";
}

TEST_F(TakePage, NextShotSkipsCancelledShotsAndCrossesActs)
{
    const auto &f = *fixture;
    const Uuid on3 = store->addTake(f.project, f.act1, f.shot3);
    const Uuid on4 = store->addTake(f.project, f.act2, f.shot4);
    store->updateShot(f.project, f.act1, f.shot2, [](Shot &s) { s.cancelled = false; s.newTake(); s.cancelled = true; });
    const Uuid on2 = store->shot(f.project, f.act1, f.shot2)->takes[0].id;
    struct Case { Uuid act, shot, take; QString next; };
    const Case cases[] = {
        {f.act1, f.shot1, takeID, shotRoute(f.project, f.act1, f.shot3)}, // over the cancelled 02
        {f.act1, f.shot3, on3, shotRoute(f.project, f.act2, f.shot4)},    // into the next act
        {f.act2, f.shot4, on4, QString()},                                // the last active shot
        {f.act1, f.shot2, on2, QString()},                                // a cancelled shot's take
    };
    for (const Case &c : cases)
        EXPECT_EQ(open(c.act, c.shot, c.take)->nextShotRoute(), c.next);
}

TEST_F(TakePage, CreationAndCheckpoints)
{
    store->checkpoint();
    page->edit(QStringLiteral("notes"), QStringLiteral("a"));
    const std::size_t entries = store->undoHistory().count();
    page->edit(QStringLiteral("notes"), QStringLiteral("ab"));
    page->setResult(int(TakeResult::ng));
    page->pressStar(2);
    page->setSoundMode(int(SoundMode::mos));
    page->finishParameters({{QStringLiteral("focal"), QStringLiteral("35mm")}});
    EXPECT_EQ(store->undoHistory().count(), entries) << "field edits, sound, rating and defaults take no checkpoint";

    const QString route = page->newTake();
    const Shot shot = *store->shot(fixture->project, fixture->act1, fixture->shot1);
    ASSERT_EQ(shot.takes.size(), 2u);
    EXPECT_EQ(route, takeRoute(fixture->project, fixture->act1, fixture->shot1, shot.takes[1].id));
    EXPECT_EQ(shot.takes[1].number, 2);
    EXPECT_EQ(page->newTake(), QString()) << "the gate refuses a repeat";

    later();
    store->updateShot(fixture->project, fixture->act1, fixture->shot1, [](Shot &s) { s.cancelled = true; });
    store->checkpoint();
    const std::size_t before = store->undoHistory().count();
    EXPECT_EQ(page->newTake(), QString()) << "nothing for a cancelled shot";
    store->checkpoint();
    EXPECT_EQ(store->undoHistory().count(), before) << "and no undo step";

    later();
    const QString shotRoute = page->newShot();
    EXPECT_EQ(store->act(fixture->project, fixture->act1)->shots.size(), 4u);
    EXPECT_EQ(shotRoute, pages::shotRoute(fixture->project, fixture->act1, store->act(fixture->project, fixture->act1)->shots[1].id));
}

TEST_F(TakePage, MissingTakeAndReadOnlyProject)
{
    auto gone = open(fixture->act1, fixture->shot1, Uuid::random());
    EXPECT_TRUE(gone->missing());
    EXPECT_EQ(gone->result(), int(TakeResult::pending));
    EXPECT_EQ(gone->stars(), 0);
    EXPECT_EQ(gone->notes(), QString());

    page->edit(QStringLiteral("notes"), QStringLiteral("kept"));
    readOnly();
    QSignalSpy notified(page.get(), &RecordPageModel::changed);
    page->edit(QStringLiteral("notes"), QStringLiteral("keptx"));
    page->setSoundMode(int(SoundMode::roomTone));
    EXPECT_EQ(page->notes(), QStringLiteral("kept"));
    EXPECT_EQ(page->soundMode(), int(SoundMode::sync)) << "the picker shows the stored mode again";
    EXPECT_GE(notified.count(), 2);
    EXPECT_FALSE(page->canEdit());
    later();
    EXPECT_EQ(page->newTake(), QString());
    EXPECT_EQ(store->notices().errorText(), QString::fromUtf8("此项目为只读。"));
}

} // namespace

#include "StoreFixture.h"

namespace halvo::test {

TEST_F(StoreTest, ActTitlesCountTheActs)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    const Uuid first = store->addAct(project);
    store->preferences().setLanguage("en");
    store->addAct(project);
    EXPECT_EQ(store->project(project)->acts[0].title, "第 1 幕");
    EXPECT_EQ(store->project(project)->acts[1].title, "Act 2");
    store->updateProject(project, [&](Project &p) {
        erase_if(p.acts, [&](const Act &a) { return a.id == first; });
    });
    store->addAct(project);
    EXPECT_EQ(store->project(project)->acts[1].title, "Act 2"); // a count, not the highest number
}

TEST_F(StoreTest, AddShotUsesTheProjectDefaults)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    store->updateProject(project, [](Project &p) { p.defaults.values["iso"] = "800"; });
    const Uuid act = store->addAct(project);
    const Uuid shot = store->addShot(project, act, std::nullopt);
    ASSERT_TRUE(store->shot(project, act, shot));
    EXPECT_EQ(store->shot(project, act, shot)->title, "未命名镜头");
    EXPECT_EQ(store->shot(project, act, shot)->parameters.values.at("iso"), "800");
}

TEST_F(StoreTest, AddTakeFillsDefaultsAndSkipsCancelledShots)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    store->updateProject(project, [](Project &p) { p.defaults.values["fps"] = "25"; });
    const Uuid act = store->addAct(project);
    const Uuid shot = store->addShot(project, act, std::nullopt);
    store->updateShot(project, act, shot, [](Shot &s) {
        s.parameters.values["fps"] = "";
        s.parameters.values["iso"] = "1600";
    });
    const Uuid take = store->addTake(project, act, shot);
    ASSERT_TRUE(store->take(project, act, shot, take));
    EXPECT_EQ(store->shot(project, act, shot)->parameters.values.at("fps"), "25");
    EXPECT_EQ(store->project(project)->defaults.values.at("iso"), "1600");

    store->updateShot(project, act, shot, [](Shot &s) { s.cancelled = true; });
    const Uuid none = store->addTake(project, act, shot);
    EXPECT_FALSE(store->take(project, act, shot, none));
}

TEST_F(StoreTest, MovingShots)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    const Uuid act = store->addAct(project);
    const Uuid a = store->addShot(project, act, std::nullopt);
    const Uuid b = store->addShot(project, act, std::nullopt);
    const Uuid c = store->addShot(project, act, std::nullopt);
    auto order = [&] {
        std::vector<Uuid> ids;
        const Act current = *store->act(project, act);
        for (const Shot &s : current.shots)
            ids.push_back(s.id);
        return ids;
    };
    store->flush();
    const std::size_t entries = store->undoHistory().count();
    store->moveShot(project, act, a, -1);
    store->flush();
    EXPECT_EQ(order(), (std::vector<Uuid>{a, b, c}));
    EXPECT_EQ(store->undoHistory().count(), entries); // no change, no entry
    store->moveShot(project, act, a, +1);
    EXPECT_EQ(order(), (std::vector<Uuid>{b, a, c}));
    store->moveShotBefore(project, act, c, b);
    EXPECT_EQ(order(), (std::vector<Uuid>{c, b, a}));
    store->moveShotBefore(project, act, c, c);
    store->moveShotBefore(project, act, b, Uuid::random());
    EXPECT_EQ(order(), (std::vector<Uuid>{c, b, a}));
}

TEST_F(StoreTest, InsertShotForEditing)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    const Uuid act = store->addAct(project);
    const Uuid anchor = store->addShot(project, act, std::nullopt);
    ASSERT_TRUE(store->flush());
    store.reset();

    StorePlatform p = platform();
    bool editEnds = false;
    p.endTextEditing = [&]() -> std::optional<bool> { return editEnds; };
    HalvoStore focused(folder(), p);
    focused.preferences().setLanguage("en");
    EXPECT_FALSE(focused.insertShotForEditing(project, act, anchor));
    EXPECT_EQ(*focused.notices().error(), "Finish the current edit first.");
    editEnds = true;
    focused.notices().setError(std::nullopt);
    EXPECT_FALSE(focused.insertShotForEditing(project, act, Uuid::random()));
    EXPECT_FALSE(focused.notices().error());

    const auto inserted = focused.insertShotForEditing(project, act, anchor);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(focused.act(project, act)->shots[1].id, *inserted);
    EXPECT_EQ(focused.act(project, act)->shots[1].code, "01A");
    EXPECT_FALSE(focused.hasUnsavedChanges());
    // A second command within the gate's interval inserts nothing.
    EXPECT_FALSE(focused.insertShotForEditing(project, act, anchor));
    EXPECT_EQ(focused.act(project, act)->shots.size(), 2u);
}

TEST_F(StoreTest, ChangeActionsIsOneUndoStep)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    const Uuid act = store->addAct(project);
    const Uuid shot = store->addShot(project, act, std::nullopt);
    store->flush();
    store->changeActions(project, act, shot, [](std::vector<ShotAction> &actions) {
        ShotAction a;
        a.id = Uuid::random();
        a.description = "walks in";
        actions.push_back(a);
    });
    EXPECT_EQ(store->shot(project, act, shot)->actions().size(), 1u);
    store->undo();
    EXPECT_TRUE(store->shot(project, act, shot)->actions().empty());
}

} // namespace halvo::test

namespace halvo::test {

TEST_F(StoreTest, LocationsListEveryShotAndCallSheetInLibraryOrder)
{
    auto store = open();
    const Uuid p1 = store->addProject("One", "");
    const Uuid a1 = store->addAct(p1);
    const Uuid s1 = store->addShot(p1, a1, std::nullopt);
    const Uuid s2 = store->addShot(p1, a1, std::nullopt);
    const Uuid p2 = store->addProject("Two", "");
    const Uuid a2 = store->addAct(p2);
    const Uuid s3 = store->addShot(p2, a2, std::nullopt);
    const CallSheet sheet = CallSheet::make(Date::now());
    store->updateProject(p2, [&](Project &p) { p.setCallSheets({sheet}); });
    std::vector<Uuid> ids;
    for (const ShotLocation &l : store->locations())
        ids.push_back(l.id());
    EXPECT_EQ(ids, (std::vector<Uuid>{s1, s2, s3}));
    EXPECT_EQ(store->locations()[2].project->title, "Two");
    ASSERT_EQ(store->callSheetLocations().size(), 1u);
    EXPECT_EQ(store->callSheetLocations()[0].id(), sheet.id);

    Parameters used;
    used.values["lut"] = "Rec709";
    store->recordDefaults(p1, used);
    EXPECT_EQ(store->project(p1)->defaults.values.at("lut"), "Rec709");
}

} // namespace halvo::test

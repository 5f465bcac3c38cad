#include "StoreFixture.h"

#include "sync/SyncDatabase.h"

#include <QSignalSpy>

namespace halvo::test {

class DeletionTest : public StoreTest {
protected:
    void build()
    {
        store = open();
        store->preferences().setLanguage("en");
        project = store->addProject("Film", "");
        act = store->addAct(project);
        shot = store->addShot(project, act, std::nullopt);
        take = store->addTake(project, act, shot);
        ASSERT_TRUE(store->flush());
    }
    std::unique_ptr<HalvoStore> store;
    Uuid project, act, shot, take;
};

TEST_F(DeletionTest, UnknownRecordRequestsNothing)
{
    build();
    QSignalSpy requests(&store->deletions(), &StoreDeletions::pendingChanged);
    store->deletions().request(Uuid::random());
    EXPECT_FALSE(store->deletions().pending());
    EXPECT_FALSE(store->deletions().operationIDs());
    EXPECT_EQ(requests.size(), 0); // nothing was requested before either

    // A request for an unknown record replaces a shown one.
    store->deletions().request(shot);
    ASSERT_TRUE(store->deletions().pending());
    store->deletions().request(Uuid::random());
    EXPECT_FALSE(store->deletions().pending());
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(DeletionTest, PendingDeletionIsAnnouncedWhenShownReplacedOrCleared)
{
    build();
    StoreDeletions &deletions = store->deletions();
    QSignalSpy announced(&deletions, &StoreDeletions::pendingChanged);
    struct Step {
        const char *what;
        std::function<void()> act;
        int announcements;
        bool pending;
    };
    const Step steps[] = {
        {"clearing when nothing is shown", [&] { deletions.clear(); }, 0, false},
        {"a plan shown", [&] { deletions.request(take); }, 1, true},
        {"the same plan again replaces it", [&] { deletions.request(take); }, 1, true},
        {"the completion taken", [&] { deletions.takeCompletion(); }, 0, true},
        {"cleared", [&] { deletions.clear(); }, 1, false},
        {"cleared again", [&] { deletions.clear(); }, 0, false},
    };
    for (const Step &step : steps) {
        announced.clear();
        step.act();
        EXPECT_EQ(announced.size(), step.announcements) << step.what;
        EXPECT_EQ(deletions.pending().has_value(), step.pending) << step.what;
    }
    EXPECT_FALSE(deletions.operationIDs()) << "cleared with the plan";
}

TEST_F(DeletionTest, ConfirmedDeletionCommitsAndUndoRestoresTheSubtree)
{
    build();
    bool completed = false;
    store->deletions().request(shot, [&] { completed = true; });
    ASSERT_TRUE(store->deletions().pending());
    EXPECT_EQ(store->deletions().pending()->counts.at("shot"), 1);
    EXPECT_EQ(store->deletions().pending()->counts.at("take"), 1);
    EXPECT_EQ(store->deletions().operationIDs(), std::set<Uuid>()); // never signed in
    const RecordRemoval plan = *store->deletions().pending();
    const auto ids = store->deletions().operationIDs();
    auto completion = store->deletions().takeCompletion();
    store->deletions().clear();
    ASSERT_TRUE(store->deletions().deleteRecord(plan, ids));
    completion();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(store->shot(project, act, shot));
    EXPECT_EQ(*store->notices().structureNotice(), "Deleted: " + plan.title);
    EXPECT_TRUE(store->database()->read().projects[0].acts[0].shots.empty());
    EXPECT_FALSE(store->hasUnsavedChanges());

    store->undo();
    ASSERT_TRUE(store->take(project, act, shot, take));
    EXPECT_FALSE(store->notices().structureNotice());
    EXPECT_EQ(store->database()->read().projects[0].acts[0].shots.size(), 1u);
}

TEST_F(DeletionTest, EditorsDeleteRecordsButNotTheSharedProject)
{
    build();
    store->sharing().updateAccess({accessFor(project, "editor")});
    store->deletions().request(project);
    ASSERT_TRUE(store->deletions().pending());
    EXPECT_FALSE(store->deletions().deleteRecord(*store->deletions().pending(), std::nullopt));
    EXPECT_EQ(*store->notices().error(), "You cannot delete this record with current permissions. Only the "
                               "owner can delete a shared project.");
    EXPECT_TRUE(store->project(project));

    store->deletions().request(take);
    EXPECT_TRUE(store->deletions().deleteRecord(*store->deletions().pending(), store->deletions().operationIDs()));
    EXPECT_FALSE(store->take(project, act, shot, take));
}

TEST_F(DeletionTest, NewOperationsSinceTheRequestStopTheDeletion)
{
    build();
    const std::string account = "0f6e2b5c-3d1a-4e8f-9b7a-2c4d6e8f0a1b";
    store->database()->enable(account, {project});
    store->syncStatus().setAccount(account);
    store->deletions().request(shot);
    ASSERT_TRUE(store->deletions().pending());
    EXPECT_FALSE(store->deletions().operationIDs()->empty());
    const RecordRemoval plan = *store->deletions().pending();
    const auto ids = store->deletions().operationIDs();
    // An edit of the project arrives between request and confirmation.
    store->updateProject(project, [](Project &p) { p.notes = "changed meanwhile"; });
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(store->deletions().deleteRecord(plan, ids));
    EXPECT_EQ(*store->notices().error(), "Nothing was deleted. The record may have changed; review it and try "
                               "again.\n另一个进程已修改本机数据，草稿已保留。请重新读取后再合并。 / Another "
                               "process changed the library. Your draft is retained.");
    EXPECT_TRUE(store->shot(project, act, shot));
}

TEST_F(DeletionTest, ChangedSubtreeStopsTheDeletion)
{
    build();
    store->deletions().request(shot);
    const RecordRemoval plan = *store->deletions().pending();
    store->updateShot(project, act, shot, [](Shot &s) { s.title = "renamed"; });
    EXPECT_FALSE(store->deletions().deleteRecord(plan, std::nullopt));
    EXPECT_EQ(store->notices().error()->rfind("Nothing was deleted.", 0), 0u);
    EXPECT_TRUE(store->shot(project, act, shot));
}

TEST_F(DeletionTest, DeleteProjectOfUnknownIdDoesNothing)
{
    build();
    store->deletions().deleteProject(Uuid::random());
    EXPECT_FALSE(store->notices().error());
    store->deletions().deleteProject(project);
    EXPECT_FALSE(store->project(project));
    EXPECT_EQ(store->notices().structureNotice()->rfind("Deleted: ", 0), 0u);
}

} // namespace halvo::test

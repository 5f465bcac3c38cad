#include "StoreFixture.h"

#include "sync/SyncDatabase.h"

#include <QSignalSpy>

namespace halvo::test {

class DeletionTest : public StoreTest {
protected:
    void build()
    {
        store = open();
        store->setLanguage("en");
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
    QSignalSpy requests(store.get(), &HalvoStore::deletionRequestChanged);
    store->requestDeletion(Uuid::random());
    EXPECT_FALSE(store->deletionRequest());
    EXPECT_FALSE(store->deletionOperationIDs());
    EXPECT_EQ(requests.size(), 0); // nothing was requested before either

    // A request for an unknown record replaces a shown one.
    store->requestDeletion(shot);
    ASSERT_TRUE(store->deletionRequest());
    store->requestDeletion(Uuid::random());
    EXPECT_FALSE(store->deletionRequest());
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(DeletionTest, ConfirmedDeletionCommitsAndUndoRestoresTheSubtree)
{
    build();
    bool completed = false;
    store->requestDeletion(shot, [&] { completed = true; });
    ASSERT_TRUE(store->deletionRequest());
    EXPECT_EQ(store->deletionRequest()->counts.at("shot"), 1);
    EXPECT_EQ(store->deletionRequest()->counts.at("take"), 1);
    EXPECT_EQ(store->deletionOperationIDs(), std::set<Uuid>()); // never signed in
    const RecordRemoval plan = *store->deletionRequest();
    const auto ids = store->deletionOperationIDs();
    auto completion = store->takeDeletionCompletion();
    store->clearDeletionRequest();
    ASSERT_TRUE(store->deleteRecord(plan, ids));
    completion();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(store->shot(project, act, shot));
    EXPECT_EQ(*store->structureNotice(), "Deleted: " + plan.title);
    EXPECT_TRUE(store->database()->read().projects[0].acts[0].shots.empty());
    EXPECT_FALSE(store->hasUnsavedChanges());

    store->undo();
    ASSERT_TRUE(store->take(project, act, shot, take));
    EXPECT_FALSE(store->structureNotice());
    EXPECT_EQ(store->database()->read().projects[0].acts[0].shots.size(), 1u);
}

TEST_F(DeletionTest, EditorsDeleteRecordsButNotTheSharedProject)
{
    build();
    store->sharing().updateAccess({accessFor(project, "editor")});
    store->requestDeletion(project);
    ASSERT_TRUE(store->deletionRequest());
    EXPECT_FALSE(store->deleteRecord(*store->deletionRequest(), std::nullopt));
    EXPECT_EQ(*store->error(), "You cannot delete this record with current permissions. Only the "
                               "owner can delete a shared project.");
    EXPECT_TRUE(store->project(project));

    store->requestDeletion(take);
    EXPECT_TRUE(store->deleteRecord(*store->deletionRequest(), store->deletionOperationIDs()));
    EXPECT_FALSE(store->take(project, act, shot, take));
}

TEST_F(DeletionTest, NewOperationsSinceTheRequestStopTheDeletion)
{
    build();
    const std::string account = "0f6e2b5c-3d1a-4e8f-9b7a-2c4d6e8f0a1b";
    store->database()->enable(account, {project});
    store->syncStatus().setAccount(account);
    store->requestDeletion(shot);
    ASSERT_TRUE(store->deletionRequest());
    EXPECT_FALSE(store->deletionOperationIDs()->empty());
    const RecordRemoval plan = *store->deletionRequest();
    const auto ids = store->deletionOperationIDs();
    // An edit of the project arrives between request and confirmation.
    store->updateProject(project, [](Project &p) { p.notes = "changed meanwhile"; });
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(store->deleteRecord(plan, ids));
    EXPECT_EQ(*store->error(), "Nothing was deleted. The record may have changed; review it and try "
                               "again.\n另一个进程已修改本机数据，草稿已保留。请重新读取后再合并。 / Another "
                               "process changed the library. Your draft is retained.");
    EXPECT_TRUE(store->shot(project, act, shot));
}

TEST_F(DeletionTest, ChangedSubtreeStopsTheDeletion)
{
    build();
    store->requestDeletion(shot);
    const RecordRemoval plan = *store->deletionRequest();
    store->updateShot(project, act, shot, [](Shot &s) { s.title = "renamed"; });
    EXPECT_FALSE(store->deleteRecord(plan, std::nullopt));
    EXPECT_EQ(store->error()->rfind("Nothing was deleted.", 0), 0u);
    EXPECT_TRUE(store->shot(project, act, shot));
}

TEST_F(DeletionTest, DeleteProjectOfUnknownIdDoesNothing)
{
    build();
    store->deleteProject(Uuid::random());
    EXPECT_FALSE(store->error());
    store->deleteProject(project);
    EXPECT_FALSE(store->project(project));
    EXPECT_EQ(store->structureNotice()->rfind("Deleted: ", 0), 0u);
}

} // namespace halvo::test

#include "StoreFixture.h"

#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace halvo::test {

TEST_F(StoreTest, DebouncedSaveOfFieldEditsRunsOffTheMainThreadAndKeepsOrder)
{
    auto store = open();
    const Uuid a = store->addProject("A", "");
    const Uuid b = store->addProject("B", "");
    QSignalSpy commits(store.get(), &HalvoStore::committed);
    store->updateProject(a, [](Project &p) { p.title = "A1"; });
    ASSERT_TRUE(commits.wait(2000));
    // Edits made while (or after) the worker commits are saved by the next save, in order.
    store->updateProject(b, [](Project &p) { p.title = "B1"; });
    store->updateProject(a, [](Project &p) { p.title = "A2"; });
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->saving().running());
    EXPECT_FALSE(store->hasUnsavedChanges());
    const Library stored = store->database()->read();
    EXPECT_EQ(stored, store->library());
    EXPECT_EQ(DiskStore::read(QDir(store->root()).filePath("library.json")), store->library());
    EXPECT_EQ(store->savedLibrary(), store->library());
}

TEST_F(StoreTest, FlushWaitsForARunningBackgroundSave)
{
    auto store = open();
    const Uuid a = store->addProject("A", "");
    store->updateProject(a, [](Project &p) { p.notes = "one"; });
    QTest::qWait(StoreSaving::delayMilliseconds + 5); // the timer has started the worker
    store->updateProject(a, [](Project &p) { p.notes += " two"; });
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->database()->read().projects[0].notes, "one two");
    EXPECT_FALSE(store->hasUnsavedChanges());
}

TEST_F(StoreTest, FailedBackgroundSaveIsVisibleAndRetried)
{
    auto store = open();
    const Uuid a = store->addProject("A", "");
    {
        SyncDatabase other(store->root());
        Library changed = other.read();
        changed.projects[0].notes = "elsewhere";
        other.commitLocal(other.read(), changed);
    }
    QSignalSpy failed(&store->saving(), &StoreSaving::failedChanged);
    store->updateProject(a, [](Project &p) { p.title = "mine"; });
    ASSERT_TRUE(failed.wait(2000));
    EXPECT_TRUE(store->saving().failed());
    EXPECT_NE(store->notices().error()->find("Another process changed the library."), std::string::npos);
    EXPECT_EQ(store->project(a)->title, "mine");
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_FALSE(store->flush());
}

TEST_F(StoreTest, DebouncedSaveOfAReadOnlyProjectTakesTheOrdinaryRefusal)
{
    auto store = open();
    const Uuid shared = store->addProject("Shared", "");
    store->sharing().updateAccess({accessFor(shared, "editor")});
    store->updateProject(shared, [](Project &p) { p.title = "edited"; });
    store->sharing().updateAccess({accessFor(shared, "viewer")});
    QSignalSpy failed(&store->saving(), &StoreSaving::failedChanged);
    ASSERT_TRUE(failed.wait(2000));
    EXPECT_TRUE(store->notices().error());
    EXPECT_EQ(store->database()->read().projects[0].title, "Shared");
    EXPECT_EQ(drafts(*store).back().library.projects[0].title, "edited");
}

} // namespace halvo::test

namespace halvo::test {

// An edit that leaves the project as saved is announced, and its save writes nothing.
TEST_F(StoreTest, DebouncedSaveOfAnUnchangedProjectWritesNothing)
{
    auto store = open();
    const Uuid a = store->addProject("A", "");
    ASSERT_TRUE(store->flush());
    const std::int64_t revision = store->database()->revision();
    const std::string json = readFile(QDir(store->root()).filePath("library.json"));
    QSignalSpy edited(store.get(), &HalvoStore::libraryChanged);
    QSignalSpy commits(store.get(), &HalvoStore::committed);
    QSignalSpy saved(store.get(), &HalvoStore::savedLibraryChanged);
    QSignalSpy savedAt(&store->saving(), &StoreSaving::savedAtChanged);
    store->updateProject(a, [](Project &p) { p.title = "A"; });
    EXPECT_EQ(edited.size(), 1);
    QTest::qWait(StoreSaving::delayMilliseconds * 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store->saving().running(); }, 5000));
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->database()->revision(), revision);
    EXPECT_EQ(commits.size(), 0);
    EXPECT_EQ(saved.size(), 0);
    EXPECT_EQ(savedAt.size(), 0);
    EXPECT_EQ(readFile(QDir(store->root()).filePath("library.json")), json);
    EXPECT_FALSE(store->saving().failed());
}

} // namespace halvo::test

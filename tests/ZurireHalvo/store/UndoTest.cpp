#include "StoreFixture.h"

#include "model/Codec.h"
#include "sync/SyncDatabase.h"

#include <QSignalSpy>

namespace halvo::test {

TEST_F(StoreTest, StructuralEditIsOneUndoEntryAndLaterEditsSurvive)
{
    auto store = open();
    store->setLanguage("en");
    const Uuid project = store->addProject("P", "");
    const Uuid act = store->addAct(project);
    const Uuid older = store->addShot(project, act, std::nullopt);
    ASSERT_TRUE(store->flush());
    const std::size_t before = store->undoCount();

    const Uuid added = store->addShot(project, act, std::nullopt);
    EXPECT_EQ(store->undoCount(), before + 1);
    EXPECT_TRUE(store->canUndo());
    // A later field edit of another shot is not part of the entry.
    store->updateShot(project, act, older, [](Shot &s) { s.title = "renamed later"; });
    EXPECT_EQ(store->undoCount(), before + 1);

    store->undo();
    EXPECT_FALSE(store->shot(project, act, added));
    EXPECT_EQ(store->shot(project, act, older)->title, "renamed later");
    EXPECT_EQ(store->undoCount(), before);
    EXPECT_FALSE(store->hasUnsavedChanges()); // undo saves at once
    EXPECT_FALSE(store->database()->read().projects[0].acts[0].shots.size() == 2);
}

TEST_F(StoreTest, CheckpointsWithoutChangeMakeNoEntry)
{
    auto store = open();
    store->checkpoint();
    store->checkpoint();
    EXPECT_EQ(store->undoCount(), 0u);
    EXPECT_FALSE(store->canUndo());
    // A refused change leaves no entry either.
    const Uuid id = store->addProject("Shared", "");
    const std::size_t n = store->undoCount();
    store->sharing().updateAccess({accessFor(id, "viewer")});
    store->checkpoint();
    store->updateProject(id, [](Project &p) { p.title = "x"; });
    store->flush();
    EXPECT_EQ(store->undoCount(), n);
}

TEST_F(StoreTest, HistoryKeepsTheLastTwentyEntries)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    for (int i = 0; i < 21; ++i)
        store->addAct(project);
    store->flush();
    EXPECT_EQ(store->undoCount(), HalvoStore::undoLimit);
    for (int i = 0; i < 25; ++i)
        store->undo();
    // The project and its first act stay: those entries were dropped.
    ASSERT_TRUE(store->project(project));
    EXPECT_EQ(store->project(project)->acts.size(), 1u);
    EXPECT_FALSE(store->canUndo());
}

TEST_F(StoreTest, PendingCheckpointCountsAsUndoable)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    store->flush();
    const std::size_t n = store->undoCount();
    store->checkpoint();
    Library changed = store->library();
    changed.projects[0].acts.push_back(Act::make("direct"));
    store->setLibrary(changed);
    EXPECT_TRUE(store->canUndo());
    store->undo();
    EXPECT_TRUE(store->project(project)->acts.empty());
    EXPECT_EQ(store->undoCount(), n);
}

TEST_F(StoreTest, CheckpointClearsTheStructureNotice)
{
    auto store = open();
    store->setStructureNotice("Deleted: X");
    store->checkpoint();
    EXPECT_FALSE(store->structureNotice());
}

TEST_F(StoreTest, UndoIntoAReadOnlyProjectKeepsADraft)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    store->addAct(project);
    store->flush();
    store->sharing().updateAccess({accessFor(project, "viewer")});
    const Library before = store->library();
    store->undo();
    EXPECT_EQ(store->library(), before);
    EXPECT_TRUE(store->error());
    ASSERT_EQ(drafts(*store).size(), 1u);
}

TEST_F(StoreTest, CanUndoNotifiesOnChangeOnly)
{
    auto store = open();
    QSignalSpy spy(store.get(), &HalvoStore::canUndoChanged);
    const Uuid project = store->addProject("P", "");
    EXPECT_EQ(spy.count(), 1);
    store->updateProject(project, [](Project &p) { p.title = "a"; });
    store->updateProject(project, [](Project &p) { p.title = "ab"; });
    EXPECT_EQ(spy.count(), 1);
}

} // namespace halvo::test

namespace halvo::test {

// The saved library, the pending checkpoint and every undo entry share records with the library
// being edited: many edits with saves between them (at once and debounced on the worker) never
// reach an earlier copy, and undo walks back through the exact state of every step, keeping the
// later edits that belong to no step.
TEST_F(StoreTest, UndoAfterManyEditsAndSavesRestoresEveryStepExactly)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    const Uuid act = store->addAct(project);
    std::vector<Uuid> shots;
    for (int i = 0; i < 3; ++i)
        shots.push_back(store->addShot(project, act, std::nullopt));
    const Uuid take = store->addTake(project, act, shots[0]);
    ASSERT_TRUE(store->flush());
    QSignalSpy commits(store.get(), &HalvoStore::committed);
    std::vector<Library> steps{store->library()};
    for (int step = 0; step < 8; ++step) {
        const char mark = char('a' + step);
        // The first edit after a checkpoint makes the step.
        store->checkpoint();
        store->updateShot(project, act, shots[std::size_t(step % 3)], [&](Shot &s) { s.title += mark; });
        steps.push_back(store->library());
        // Edits of another field that no step holds, saved on the worker or at once.
        store->updateTake(project, act, shots[0], take, [&](HalvoTake &t) { t.notes += mark; });
        if (step % 2 == 0) {
            ASSERT_TRUE(commits.wait(2000));
        } else {
            ASSERT_TRUE(store->flush());
        }
        EXPECT_EQ(store->savedLibrary(), store->library());
        EXPECT_EQ(Codec::encode(store->database()->read()), Codec::encode(store->library()));
    }
    const std::string notes = store->take(project, act, shots[0], take)->notes;
    for (std::size_t step = steps.size() - 1; step-- > 0;) {
        store->undo();
        Library expected = steps[step];
        expected.projects[0].acts[0].shots[0].takes[0].notes = notes;
        EXPECT_EQ(Codec::encode(store->library()), Codec::encode(expected)) << "undone to step " << step;
        EXPECT_EQ(Codec::encode(store->database()->read()), Codec::encode(expected));
    }
}

} // namespace halvo::test

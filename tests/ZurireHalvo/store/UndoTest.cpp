#include "StoreFixture.h"

#include "model/Codec.h"
#include "sync/SyncDatabase.h"

#include <QSignalSpy>

namespace halvo::test {

TEST_F(StoreTest, StructuralEditIsOneUndoEntryAndLaterEditsSurvive)
{
    auto store = open();
    store->preferences().setLanguage("en");
    const Uuid project = store->addProject("P", "");
    const Uuid act = store->addAct(project);
    const Uuid older = store->addShot(project, act, std::nullopt);
    ASSERT_TRUE(store->flush());
    const std::size_t before = store->undoHistory().count();

    const Uuid added = store->addShot(project, act, std::nullopt);
    EXPECT_EQ(store->undoHistory().count(), before + 1);
    EXPECT_TRUE(store->undoHistory().canUndo());
    // A later field edit of another shot is not part of the entry.
    store->updateShot(project, act, older, [](Shot &s) { s.title = "renamed later"; });
    EXPECT_EQ(store->undoHistory().count(), before + 1);

    store->undo();
    EXPECT_FALSE(store->shot(project, act, added));
    EXPECT_EQ(store->shot(project, act, older)->title, "renamed later");
    EXPECT_EQ(store->undoHistory().count(), before);
    EXPECT_FALSE(store->hasUnsavedChanges()); // undo saves at once
    EXPECT_FALSE(store->database()->read().projects[0].acts[0].shots.size() == 2);
}

TEST_F(StoreTest, CheckpointsWithoutChangeMakeNoEntry)
{
    auto store = open();
    store->checkpoint();
    store->checkpoint();
    EXPECT_EQ(store->undoHistory().count(), 0u);
    EXPECT_FALSE(store->undoHistory().canUndo());
    // A refused change leaves no entry either.
    const Uuid id = store->addProject("Shared", "");
    const std::size_t n = store->undoHistory().count();
    store->sharing().updateAccess({accessFor(id, "viewer")});
    store->checkpoint();
    store->updateProject(id, [](Project &p) { p.title = "x"; });
    store->flush();
    EXPECT_EQ(store->undoHistory().count(), n);
}

TEST_F(StoreTest, HistoryKeepsTheLastTwentyEntries)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    for (int i = 0; i < 21; ++i)
        store->addAct(project);
    store->flush();
    EXPECT_EQ(store->undoHistory().count(), StoreUndo::limit);
    for (int i = 0; i < 25; ++i)
        store->undo();
    // The project and its first act stay: those entries were dropped.
    ASSERT_TRUE(store->project(project));
    EXPECT_EQ(store->project(project)->acts.size(), 1u);
    EXPECT_FALSE(store->undoHistory().canUndo());
}

TEST_F(StoreTest, PendingCheckpointCountsAsUndoable)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    store->flush();
    const std::size_t n = store->undoHistory().count();
    store->checkpoint();
    Library changed = store->library();
    changed.projects[0].acts.push_back(Act::make("direct"));
    store->setLibrary(changed);
    EXPECT_TRUE(store->undoHistory().canUndo());
    store->undo();
    EXPECT_TRUE(store->project(project)->acts.empty());
    EXPECT_EQ(store->undoHistory().count(), n);
}

TEST_F(StoreTest, CheckpointClearsTheStructureNotice)
{
    auto store = open();
    store->notices().setStructureNotice("Deleted: X");
    store->checkpoint();
    EXPECT_FALSE(store->notices().structureNotice());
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
    EXPECT_TRUE(store->notices().error());
    ASSERT_EQ(drafts(*store).size(), 1u);
}

TEST_F(StoreTest, CanUndoIsAnnouncedOnlyWhenItChanges)
{
    auto store = open();
    StoreUndo &history = store->undoHistory();
    QSignalSpy announced(&history, &StoreUndo::canUndoChanged);
    Uuid project;
    const auto replaceWhole = [&] {
        store->checkpoint();
        Library changed = store->library();
        changed.projects.push_back(Project::make("whole"));
        store->setLibrary(changed);
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        int announcements;
        bool canUndo;
    };
    const Step steps[] = {
        {"a checkpoint without a change", [&] { store->checkpoint(); }, 0, false},
        {"a project added", [&] { project = store->addProject("P", ""); }, 1, true},
        {"a field edit after it", [&] { store->updateProject(project, [](Project &p) { p.title = "a"; }); }, 0, true},
        {"another field edit", [&] { store->updateProject(project, [](Project &p) { p.title = "ab"; }); }, 0, true},
        {"the step undone", [&] { store->undo(); }, 1, false},
        {"undo with nothing left", [&] { store->undo(); }, 0, false},
        {"an open step that changed the library", replaceWhole, 1, true},
        {"the open step closed by a save", [&] { ASSERT_TRUE(store->flush()); }, 0, true},
        {"that step undone", [&] { store->undo(); }, 1, false},
    };
    for (const Step &step : steps) {
        announced.clear();
        step.act();
        EXPECT_EQ(announced.size(), step.announcements) << step.what;
        EXPECT_EQ(history.canUndo(), step.canUndo) << step.what;
    }
    EXPECT_TRUE(store->library().projects.empty());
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

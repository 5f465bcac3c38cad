#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include "SyncTestLibrary.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace halvo;

namespace {

const Uuid deviceA = *Uuid::parse("AAAAAAAA-0000-4000-8000-000000000001");
const Uuid deviceB = *Uuid::parse("BBBBBBBB-0000-4000-8000-000000000002");

std::vector<Uuid> projectIDs(const Library &library)
{
    std::vector<Uuid> ids;
    for (const Project &p : library.projects)
        ids.push_back(p.id);
    return ids;
}

std::set<Uuid> projectSet(const Library &library)
{
    auto ids = projectIDs(library);
    return {ids.begin(), ids.end()};
}

void append(std::vector<SyncOperation> &log, const std::vector<SyncOperation> &ops)
{
    log.insert(log.end(), ops.begin(), ops.end());
}

std::vector<SyncOperation> seedLog(const Library &library)
{
    return SyncGraph::changes(Library(), library, {}, deviceA, projectSet(library));
}

} // namespace

TEST(SyncGraphFlatten, RecordsHaveKindsParentsAndPaths)
{
    const Library library = synctest::sampleLibrary();
    const auto records = SyncGraph::flatten(library);
    const Project &p = library.projects[0];
    const SyncRecord &root = records.at(SyncGraph::libraryRootID());
    EXPECT_EQ(root.kind, "library");
    EXPECT_FALSE(root.parentID);
    EXPECT_EQ(root.projectID, SyncGraph::libraryRootID());
    EXPECT_TRUE(jsonEqual(root.fields.at("/format"), "ZurireHalvo"));

    const SyncRecord &project = records.at(p.id);
    EXPECT_EQ(project.kind, "project");
    EXPECT_EQ(project.projectID, p.id);
    EXPECT_EQ(project.parentID, SyncGraph::libraryRootID());
    EXPECT_FALSE(project.fields.count("/acts"));
    EXPECT_FALSE(project.fields.count("/id"));
    EXPECT_EQ(project.fields.at("@order/acts").size(), 2u);
    EXPECT_TRUE(project.fields.at("@order/castMembers").is_array()); // present, empty
    EXPECT_EQ(project.fields.at("@order/castMembers").size(), 0u);
    EXPECT_TRUE(jsonEqual(project.fields.at("/title"), p.title));

    const Shot &s = p.acts[0].shots[0];
    const SyncRecord &shot = records.at(s.id);
    EXPECT_EQ(shot.kind, "shot");
    EXPECT_EQ(shot.parentID, p.acts[0].id);
    EXPECT_EQ(shot.projectID, p.id);
    EXPECT_TRUE(shot.fields.count("/strokes"));
    EXPECT_FALSE(shot.fields.count("/takes"));
    const SyncRecord &person = records.at(p.callSheetRecords->at(0).people[0].id);
    EXPECT_EQ(person.kind, "person");
    EXPECT_EQ(person.parentID, p.callSheetRecords->at(0).id);

    const Library second = synctest::sampleLibrary(2, 2);
    EXPECT_TRUE(SyncGraph::flatten(second).at(second.projects[1].id).fields.at("@order/halvoMembers").is_null());
}

TEST(SyncGraphFlatten, AssembleIsTheInverseOfFlatten)
{
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Library library = synctest::sampleLibrary(seed, 1 + int(seed % 3));
        synctest::Editor editor(seed);
        for (int i = 0; i < int(seed); ++i)
            editor.edit(library);
        const Library rebuilt = SyncGraph::assemble(SyncGraph::flatten(library), projectIDs(library));
        ASSERT_EQ(rebuilt, library) << "seed " << seed;
        EXPECT_EQ(Codec::encode(rebuilt), Codec::encode(library));
    }
}

TEST(SyncGraphFlatten, DuplicateIdsAreRefused)
{
    Library library = synctest::sampleLibrary();
    library.projects[1].acts[0].id = library.projects[0].acts[0].id;
    EXPECT_THROW(SyncGraph::flatten(library), HalvoError);
}

TEST(SyncGraphProject, SeededLogProjectsTheLibraryWhateverTheLogOrder)
{
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Library library = synctest::sampleLibrary(seed, 4);
        for (Project &p : library.projects)
            p.createdAt = Date{690000000.0}; // a tie, decided by id
        library.projects[2].createdAt = Date{600000000.0}; // the oldest
        const auto log = seedLog(library);
        Library expected = library;
        SyncGraph::orderProjects(expected.projects);
        ASSERT_EQ(expected.projects[0].id, library.projects[2].id);
        for (std::size_t i = 2; i < expected.projects.size(); ++i)
            EXPECT_LT(expected.projects[i - 1].id, expected.projects[i].id);
        const SyncProjection projection = SyncGraph::project(log);
        EXPECT_EQ(projection.library, expected) << "seed " << seed;
        EXPECT_TRUE(projection.conflicts.empty());
        // Delivery order does not matter, not even for the order of projects.
        auto reversed = log;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(SyncGraph::project(reversed), projection) << "seed " << seed;
        auto shuffled = log;
        std::mt19937_64 random(seed);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_EQ(SyncGraph::project(shuffled), projection) << "seed " << seed;
    }
}

TEST(SyncGraphChanges, EveryEditRoundTripsThroughTheLog)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        Library library = synctest::sampleLibrary(seed, 2);
        std::vector<SyncOperation> log = seedLog(library);
        synctest::Editor editor(seed * 7);
        for (int step = 0; step < 40; ++step) {
            Library next = library;
            editor.edit(next);
            const auto ops = SyncGraph::changes(library, next, log, deviceA, projectSet(next));
            if (next == library) {
                EXPECT_TRUE(ops.empty());
            }
            append(log, ops);
            const SyncProjection projection = SyncGraph::project(log);
            ASSERT_EQ(projection.library, next) << "seed " << seed << " step " << step;
            ASSERT_TRUE(projection.conflicts.empty()) << "seed " << seed << " step " << step;
            library = next;
        }
    }
}

TEST(SyncGraphChanges, OneOperationPerChangedPathWithHeadsAsParents)
{
    const Library base = synctest::sampleLibrary();
    const auto log = seedLog(base);
    Library edited = base;
    HalvoTake &take = edited.projects[0].acts[0].shots[1].takes[0];
    take.notes = "soft focus";
    take.stars = 3;
    const auto ops = SyncGraph::changes(base, edited, log, deviceB, projectSet(edited));
    ASSERT_EQ(ops.size(), 2u);
    for (const SyncOperation &op : ops) {
        EXPECT_EQ(op.recordID, take.id);
        EXPECT_EQ(op.kind, "take");
        EXPECT_EQ(op.deviceID, deviceB);
        EXPECT_EQ(op.projectID, edited.projects[0].id);
        EXPECT_EQ(op.parentID, edited.projects[0].acts[0].shots[1].id);
        ASSERT_EQ(op.parents.size(), 1u);
        auto parent = std::find_if(log.begin(), log.end(), [&](const SyncOperation &o) { return o.id == op.parents[0]; });
        ASSERT_NE(parent, log.end());
        EXPECT_EQ(parent->path, op.path);
    }
    // Only the named projects are compared.
    EXPECT_TRUE(SyncGraph::changes(base, edited, log, deviceB, {edited.projects[1].id}).empty());
}

TEST(SyncGraphChanges, MovingARecordToAnotherParentIsRefused)
{
    const Library base = synctest::sampleLibrary();
    Library edited = base;
    auto &acts = edited.projects[0].acts;
    acts[1].shots.push_back(acts[0].shots.back());
    acts[0].shots.pop_back();
    EXPECT_THROW(SyncGraph::changes(base, edited, seedLog(base), deviceA, projectSet(base)), SyncStoreError);
}

namespace {

struct TwoDevices {
    Library base = synctest::sampleLibrary();
    std::vector<SyncOperation> log = seedLog(base);

    std::vector<SyncOperation> edit(const Uuid &device, const std::function<void(Library &)> &change)
    {
        Library edited = base;
        change(edited);
        return SyncGraph::changes(base, edited, log, device, projectSet(base));
    }
};

} // namespace

TEST(SyncGraphProject, ConcurrentEditsOfOneFieldGiveOneConflict)
{
    TwoDevices t;
    const Uuid takeID = t.base.projects[0].acts[0].shots[1].takes[0].id;
    auto a = t.edit(deviceA, [](Library &l) { l.projects[0].acts[0].shots[1].takes[0].notes = "from A"; });
    auto b = t.edit(deviceB, [](Library &l) { l.projects[0].acts[0].shots[1].takes[0].notes = "from B"; });
    auto log = t.log;
    append(log, a);
    append(log, b);
    const SyncProjection projection = SyncGraph::project(log);
    ASSERT_EQ(projection.conflicts.size(), 1u);
    const SyncConflict &conflict = projection.conflicts[0];
    EXPECT_EQ(conflict.recordID, takeID);
    EXPECT_EQ(conflict.kind, "take");
    EXPECT_EQ(conflict.path, "/notes");
    EXPECT_EQ(conflict.id(), takeID.text() + "/notes");
    ASSERT_EQ(conflict.variants.size(), 2u);
    EXPECT_LT(conflict.variants[0].id, conflict.variants[1].id);
    // The winner is the variant with the smallest id, on every replica.
    const std::string winner = conflict.variants[0].value.get<std::string>();
    EXPECT_EQ(projection.library.projects[0].acts[0].shots[1].takes[0].notes, winner);
    auto reversed = t.log;
    append(reversed, b);
    append(reversed, a);
    EXPECT_EQ(SyncGraph::project(reversed), projection);

    // Resolving appends one operation over both variants and settles the path.
    SyncOperation resolution = conflict.variants[1];
    resolution.id = Uuid::random();
    resolution.parents = SyncGraph::resolutionParents(log, conflict, resolution.value);
    EXPECT_EQ(resolution.parents.size(), 2u);
    log.push_back(resolution);
    const SyncProjection resolved = SyncGraph::project(log);
    EXPECT_TRUE(resolved.conflicts.empty());
    EXPECT_EQ(resolved.library.projects[0].acts[0].shots[1].takes[0].notes,
              conflict.variants[1].value.get<std::string>());
}

TEST(SyncGraphProject, EditsOfDifferentFieldsMerge)
{
    TwoDevices t;
    auto a = t.edit(deviceA, [](Library &l) { l.projects[0].acts[0].shots[1].takes[0].notes = "A"; });
    auto b = t.edit(deviceB, [](Library &l) {
        l.projects[0].acts[0].shots[1].title = "B";
        l.projects[0].acts[0].shots[1].takes[0].stars = 5;
    });
    auto log = t.log;
    append(log, b);
    append(log, a);
    const SyncProjection projection = SyncGraph::project(log);
    EXPECT_TRUE(projection.conflicts.empty());
    const Shot &shot = projection.library.projects[0].acts[0].shots[1];
    EXPECT_EQ(shot.title, "B");
    EXPECT_EQ(shot.takes[0].notes, "A");
    EXPECT_EQ(shot.takes[0].stars, 5);
}

TEST(SyncGraphProject, ConcurrentInsertsKeepBothChildren)
{
    TwoDevices t;
    std::mt19937_64 random(99);
    const Shot one = synctest::shot(random, 50, 1), two = synctest::shot(random, 51, 0);
    auto a = t.edit(deviceA, [&](Library &l) { l.projects[0].acts[0].shots.push_back(one); });
    auto b = t.edit(deviceB, [&](Library &l) { l.projects[0].acts[0].shots.insert(l.projects[0].acts[0].shots.begin(), two); });
    auto log = t.log;
    append(log, a);
    append(log, b);
    const SyncProjection projection = SyncGraph::project(log);
    const auto &shots = projection.library.projects[0].acts[0].shots;
    EXPECT_EQ(shots.size(), t.base.projects[0].acts[0].shots.size() + 2);
    EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), [&](const Shot &s) { return s == one; }));
    EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), [&](const Shot &s) { return s == two; }));
    ASSERT_EQ(projection.conflicts.size(), 1u);
    EXPECT_EQ(projection.conflicts[0].path, "@order/shots");
}

TEST(SyncGraphProject, DeletionConcurrentWithAnEditReportsDeleteEdit)
{
    TwoDevices t;
    const Uuid shotID = t.base.projects[0].acts[0].shots[1].id;
    auto a = t.edit(deviceA, [](Library &l) {
        auto &shots = l.projects[0].acts[0].shots;
        shots.erase(shots.begin() + 1);
    });
    auto b = t.edit(deviceB, [](Library &l) { l.projects[0].acts[0].shots[1].takes[0].notes = "edited"; });
    auto log = t.log;
    append(log, a);
    append(log, b);
    const SyncProjection projection = SyncGraph::project(log);
    const auto conflict = std::find_if(projection.conflicts.begin(), projection.conflicts.end(),
                                       [](const SyncConflict &c) { return c.path == "@delete-edit"; });
    ASSERT_NE(conflict, projection.conflicts.end());
    EXPECT_EQ(conflict->recordID, shotID);
    EXPECT_EQ(conflict->kind, "shot");
    ASSERT_EQ(conflict->variants.size(), 2u);
    // The record and the edit are still in the project.
    const auto &shots = projection.library.projects[0].acts[0].shots;
    auto kept = std::find_if(shots.begin(), shots.end(), [&](const Shot &s) { return s.id == shotID; });
    ASSERT_NE(kept, shots.end());
    EXPECT_EQ(kept->takes[0].notes, "edited");

    for (bool choice : {true, false}) {
        auto resolvedLog = log;
        SyncOperation resolution;
        resolution.id = Uuid::random();
        resolution.deviceID = deviceA;
        resolution.recordID = shotID;
        resolution.projectID = conflict->projectID;
        resolution.parentID = t.base.projects[0].acts[0].id;
        resolution.kind = "shot";
        resolution.path = "@deleted";
        resolution.value = choice;
        resolution.parents = SyncGraph::resolutionParents(log, *conflict, resolution.value);
        resolvedLog.push_back(resolution);
        const SyncProjection resolved = SyncGraph::project(resolvedLog);
        const auto &after = resolved.library.projects[0].acts[0].shots;
        const bool present = std::any_of(after.begin(), after.end(), [&](const Shot &s) { return s.id == shotID; });
        EXPECT_EQ(present, !choice);
        EXPECT_FALSE(std::any_of(resolved.conflicts.begin(), resolved.conflicts.end(),
                                 [&](const SyncConflict &c) { return c.recordID == shotID; }));
    }
}

TEST(SyncGraphProject, DeletedProjectIsAbsentAndUndoBringsEveryRecordBack)
{
    const Library base = synctest::sampleLibrary();
    auto log = seedLog(base);
    Library without = base;
    without.projects.erase(without.projects.begin());
    append(log, SyncGraph::changes(base, without, log, deviceA, projectSet(base)));
    EXPECT_EQ(SyncGraph::project(log).library, without);
    const std::size_t before = log.size();
    append(log, SyncGraph::changes(without, base, log, deviceA, projectSet(base)));
    const SyncProjection restored = SyncGraph::project(log);
    EXPECT_EQ(restored.library.projects.size(), 2u);
    auto found = std::find_if(restored.library.projects.begin(), restored.library.projects.end(),
                              [&](const Project &p) { return p.id == base.projects[0].id; });
    ASSERT_NE(found, restored.library.projects.end());
    EXPECT_EQ(*found, base.projects[0]);
    EXPECT_TRUE(restored.conflicts.empty());
    EXPECT_GT(log.size(), before); // new operations; none of the old ones dropped
}

TEST(SyncGraphProject, RecordKnownFromPartOfItsOperationsWaitsForTheRest)
{
    const Library base = synctest::sampleLibrary();
    auto log = seedLog(base);
    const Shot &shot = base.projects[0].acts[0].shots[1];
    auto missing = std::stable_partition(log.begin(), log.end(), [&](const SyncOperation &op) {
        return !(op.recordID == shot.id && op.path == "/code");
    });
    const std::vector<SyncOperation> rest(missing, log.end());
    log.erase(missing, log.end());
    const SyncProjection partial = SyncGraph::project(log);
    const auto &shots = partial.library.projects[0].acts[0].shots;
    EXPECT_EQ(shots.size(), base.projects[0].acts[0].shots.size() - 1);
    EXPECT_TRUE(std::none_of(shots.begin(), shots.end(), [&](const Shot &s) { return s.id == shot.id; }));
    append(log, rest);
    EXPECT_EQ(SyncGraph::project(log).library, base);
}

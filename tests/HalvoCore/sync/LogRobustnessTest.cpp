// Logs no genuine device writes: operations that disagree with their record's kind, project or
// parent, records under a parent of another project, and parents that form cycles. The
// projection (both index forms) stays deterministic and never loses a record or a field value;
// the store refuses what it can see at a pull.

#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/SyncGraph.h"
#include "sync/SyncGraphIndex.h"

#include <algorithm>
#include <functional>
#include <random>

using namespace halvo;
using namespace halvo::synctest;

namespace {

const Uuid device = *Uuid::parse("DDDDDDDD-0000-4000-8000-00000000000D");
const Uuid largest = *Uuid::parse("FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFF0");

std::vector<SyncOperation> seedLog(const Library &library)
{
    return SyncGraph::changes(Library(), library, {}, device, ids(library));
}

const SyncOperation &loggedOn(const std::vector<SyncOperation> &log, const Uuid &record, std::string_view path)
{
    auto found = std::find_if(log.begin(), log.end(),
                              [&](const SyncOperation &op) { return op.recordID == record && op.path == path; });
    if (found == log.end())
        throw std::runtime_error("nothing logged on " + record.text() + std::string(path));
    return *found;
}

SyncOperation edit(const SyncOperation &base, SyncValue value, std::vector<Uuid> parents)
{
    SyncOperation op = base;
    op.id = Uuid::random();
    op.deviceID = Uuid::random();
    std::sort(parents.begin(), parents.end());
    op.parents = std::move(parents);
    op.value = std::move(value);
    return op;
}

// Both projections of the log, which must agree.
SyncProjection projected(const std::vector<SyncOperation> &log)
{
    SyncProjection flat = SyncGraph::project(log);
    EXPECT_EQ(flat, SyncGraph::projectIndexed(SyncGraph::LogIndex(log)));
    return flat;
}

// The ops of a new record of project `projectID` under `parentID`, made from `record`'s fields.
std::vector<SyncOperation> recordOps(const SyncRecord &record, const Uuid &projectID, const Uuid &parentID)
{
    std::vector<SyncOperation> out;
    for (const auto &[path, value] : record.fields) {
        SyncOperation op;
        op.id = Uuid::random();
        op.deviceID = device;
        op.recordID = record.id;
        op.projectID = projectID;
        op.parentID = parentID;
        op.kind = record.kind;
        op.path = path;
        op.value = value;
        out.push_back(op);
    }
    return out;
}

TEST(LogRobustness, OperationsThatDisagreeWithTheirRecordAreLeftOut)
{
    const Library base = sampleLibrary(51, 2);
    const std::vector<SyncOperation> log = seedLog(base);
    const Shot &home = base.projects[0].acts[0].shots[1];
    const SyncOperation &notes = loggedOn(log, home.takes[0].id, "/notes");
    const SyncProjection before = projected(log);
    ASSERT_EQ(before.library, base);
    struct Case {
        const char *name;
        std::function<void(SyncOperation &)> forge;
    };
    const Case cases[] = {
        {"another parent", [&](SyncOperation &op) { op.parentID = base.projects[0].acts[1].shots[0].id; }},
        {"an unknown parent", [&](SyncOperation &op) { op.parentID = Uuid::random(); }},
        {"another project", [&](SyncOperation &op) { op.projectID = base.projects[1].id; }},
        {"another kind", [&](SyncOperation &op) { op.kind = "person"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A later edit of the field (largest id, superseding the head) from a record it misnames.
        SyncOperation forged = edit(notes, "forged", {notes.id});
        forged.id = largest;
        c.forge(forged);
        std::vector<SyncOperation> withForged = log;
        withForged.push_back(forged);
        EXPECT_EQ(projected(withForged), before);
        std::vector<SyncOperation> forgedFirst{forged};
        forgedFirst.insert(forgedFirst.end(), log.begin(), log.end());
        EXPECT_EQ(projected(forgedFirst), before);
    }
}

TEST(LogRobustness, ARecordLiesOnlyInItsParentsProject)
{
    const Library base = sampleLibrary(52, 2);
    std::vector<SyncOperation> log = seedLog(base);
    // A new act of project A with two shots: one naming A, one naming B.
    Library grown = base;
    Act act;
    act.id = Uuid::random();
    act.title = "new act";
    Shot kept = base.projects[1].acts[0].shots[0], smuggled = kept;
    kept.id = Uuid::random();
    kept.takes.clear();
    smuggled.id = Uuid::random();
    smuggled.title = "smuggled";
    smuggled.takes.clear();
    act.shots = {kept, smuggled};
    grown.projects[0].acts.push_back(act);
    const SyncGraph::RecordMap records = SyncGraph::flatten(grown);
    const std::vector<SyncOperation> actOps = recordOps(records.at(act.id), base.projects[0].id, base.projects[0].id);
    const std::vector<SyncOperation> keptOps = recordOps(records.at(kept.id), base.projects[0].id, act.id);
    const std::vector<SyncOperation> smuggledOps = recordOps(records.at(smuggled.id), base.projects[1].id, act.id);

    Library expected = grown;
    expected.projects[0].acts.back().shots = {kept};
    for (const auto *order : {&actOps, &keptOps, &smuggledOps})
        log.insert(log.end(), order->begin(), order->end());
    EXPECT_EQ(projected(log).library, expected);
    // A shot of project B under an act that names project B too, inside project A.
    std::vector<SyncOperation> misplacedAct = seedLog(base);
    for (SyncOperation op : actOps) {
        op.projectID = base.projects[1].id;
        misplacedAct.push_back(op);
    }
    for (SyncOperation op : smuggledOps)
        misplacedAct.push_back(op);
    EXPECT_EQ(projected(misplacedAct).library, base);
}

TEST(LogRobustness, ParentCyclesNeverEmptyAPath)
{
    const Library base = sampleLibrary(53, 1);
    const std::vector<SyncOperation> log = seedLog(base);
    const Uuid projectID = base.projects[0].id;
    const SyncOperation &title = loggedOn(log, projectID, "/title");
    struct Case {
        const char *name;
        // The operations added and the values the conflict on the title shows, ascending.
        std::function<std::vector<SyncOperation>()> ops;
        std::vector<std::string> variants;
    };
    const Case cases[] = {
        {"two naming each other",
         [&] {
             SyncOperation a = edit(title, "one", {title.id}), b = edit(title, "two", {});
             a.parents = {title.id, b.id};
             std::sort(a.parents.begin(), a.parents.end());
             b.parents = {a.id};
             return std::vector{a, b};
         },
         {"one", "two"}},
        {"three in a ring",
         [&] {
             SyncOperation a = edit(title, "one", {}), b = edit(title, "two", {}), c = edit(title, "three", {});
             a.parents = {c.id, title.id};
             std::sort(a.parents.begin(), a.parents.end());
             b.parents = {a.id};
             c.parents = {b.id};
             return std::vector{a, b, c};
         },
         {"one", "three", "two"}},
        {"naming itself over the head",
         [&] {
             SyncOperation a = edit(title, "self", {});
             a.parents = {a.id, title.id};
             std::sort(a.parents.begin(), a.parents.end());
             return std::vector{a};
         },
         {"self"}},
        {"a ring beside a concurrent edit",
         [&] {
             SyncOperation a = edit(title, "one", {}), b = edit(title, "two", {});
             a.parents = {b.id, title.id};
             std::sort(a.parents.begin(), a.parents.end());
             b.parents = {a.id};
             return std::vector{a, b, edit(title, "beside", {title.id})};
         },
         {"beside", "one", "two"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SyncOperation> added = c.ops();
        std::vector<SyncOperation> cyclic = log;
        cyclic.insert(cyclic.end(), added.begin(), added.end());
        for (int order = 0; order < 2; ++order) {
            const SyncProjection projection = projected(cyclic);
            ASSERT_EQ(projection.library.projects.size(), 1u) << "the project was dropped";
            const std::string shown = projection.library.projects[0].title;
            const auto conflict = std::find_if(projection.conflicts.begin(), projection.conflicts.end(),
                                               [](const SyncConflict &k) { return k.path == "/title"; });
            if (c.variants.size() == 1) {
                EXPECT_EQ(conflict, projection.conflicts.end());
                EXPECT_EQ(shown, c.variants[0]);
            } else {
                ASSERT_NE(conflict, projection.conflicts.end());
                std::vector<std::string> values;
                for (const SyncOperation &variant : conflict->variants)
                    values.push_back(variant.value.get<std::string>());
                std::sort(values.begin(), values.end());
                EXPECT_EQ(values, c.variants);
                EXPECT_NE(std::find(values.begin(), values.end(), shown), values.end());
                // Resolving the conflict supersedes the ring.
                SyncOperation resolution = edit(title, "settled", SyncGraph::resolutionParents(cyclic, *conflict, "settled"));
                std::vector<SyncOperation> resolved = cyclic;
                resolved.push_back(resolution);
                const SyncProjection after = projected(resolved);
                EXPECT_TRUE(after.conflicts.empty());
                EXPECT_EQ(after.library.projects[0].title, "settled");
            }
            std::reverse(cyclic.begin(), cyclic.end());
        }
    }
}

// Randomly forged identities and rings on top of random logs: both index forms agree.
TEST(LogRobustness, ForgedLogsGiveThePlainProjection)
{
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        std::mt19937_64 random(seed);
        const Library base = sampleLibrary(seed, 2);
        std::vector<SyncOperation> log = seedLog(base);
        const std::size_t seeded = log.size();
        for (int k = 0; k < 120; ++k) {
            const SyncOperation &any = log[random() % seeded];
            SyncOperation op = edit(any, "edit " + std::to_string(k), {any.id});
            op.id = seededID(random);
            switch (random() % 5) {
            case 0:
                op.parentID = log[random() % seeded].recordID;
                break;
            case 1:
                op.projectID = base.projects[random() % 2].id;
                break;
            case 2:
                op.kind = std::string(random() % 2 ? "take" : "shot");
                break;
            case 3: { // a ring of two with a later operation of the same path
                SyncOperation other = edit(any, "ring " + std::to_string(k), {op.id});
                other.id = seededID(random);
                op.parents.push_back(other.id);
                std::sort(op.parents.begin(), op.parents.end());
                log.push_back(other);
                break;
            }
            default:
                break;
            }
            log.push_back(op);
        }
        if (seed % 2)
            std::shuffle(log.begin(), log.end(), random);
        const SyncProjection flat = SyncGraph::project(log);
        ASSERT_EQ(flat, SyncGraph::projectIndexed(SyncGraph::LogIndex(log))) << "seed " << seed;
    }
}

class LogRobustnessStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.filePath("data"); }
};

// The store keeps a pulled record out of its log when it names another project than its known
// parent's; a record pulled before its parent is judged by the projection. Neither stalls a pull.
TEST_F(LogRobustnessStore, ARecordPulledBeforeItsParentStillLiesInItsParentsProject)
{
    const Library base = sampleLibrary(54, 2);
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));

    Library grown = base;
    Act act;
    act.id = Uuid::random();
    act.title = "pulled act";
    Shot smuggled = base.projects[1].acts[0].shots[0];
    smuggled.id = Uuid::random();
    smuggled.takes.clear();
    act.shots = {smuggled};
    grown.projects[0].acts.push_back(act);
    const SyncGraph::RecordMap records = SyncGraph::flatten(grown);
    const std::vector<SyncOperation> shotOps = recordOps(records.at(smuggled.id), base.projects[1].id, act.id);
    const std::vector<SyncOperation> actOps = recordOps(records.at(act.id), base.projects[0].id, base.projects[0].id);

    store.accept(account, shotOps, 1, base);
    EXPECT_EQ(store.read(), base);
    store.accept(account, actOps, 2, base);
    Library expected = grown;
    expected.projects[0].acts.back().shots.clear();
    EXPECT_EQ(store.read(), expected);
    // Edited again once the act is known, the shot is taken but kept out: nothing changes.
    SyncOperation again = shotOps.front();
    again.id = Uuid::random();
    again.parents = {shotOps.front().id};
    EXPECT_NO_THROW(store.accept(account, {again}, 3, expected));
    EXPECT_EQ(store.read(), expected);
}

TEST_F(LogRobustnessStore, ARingClosedAcrossPullsKeepsTheFieldAndShowsAConflict)
{
    const Library base = sampleLibrary(55, 1);
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));
    const SyncOperation title = loggedOn(store.operations(account), base.projects[0].id, "/title");
    SyncOperation first = edit(title, "one", {}), second = edit(title, "two", {});
    first.parents = {second.id, title.id};
    std::sort(first.parents.begin(), first.parents.end());
    second.parents = {first.id};
    // In one pull the ring is kept and the title stays (a refused page would come back for ever).
    {
        QTemporaryDir other;
        SyncDatabase same(other.filePath("data"));
        same.commitLocal(Library(), base);
        same.enable(account, ids(base));
        const SyncOperation sameTitle = loggedOn(same.operations(account), base.projects[0].id, "/title");
        SyncOperation a = edit(sameTitle, "one", {}), b = edit(sameTitle, "two", {});
        a.parents = {b.id, sameTitle.id};
        std::sort(a.parents.begin(), a.parents.end());
        b.parents = {a.id};
        const SyncProjection together = same.accept(account, {a, b}, 1, same.read());
        ASSERT_EQ(same.read().projects.size(), 1u);
        const std::string kept = same.read().projects[0].title;
        EXPECT_TRUE(kept == "one" || kept == "two") << kept;
        EXPECT_EQ(together.conflicts.size(), 1u);
    }
    // Closed by a later pull it is kept, and the title stays.
    store.accept(account, {first}, 1, base);
    const Library afterFirst = store.read();
    const SyncProjection projection = store.accept(account, {second}, 2, afterFirst);
    ASSERT_EQ(store.read().projects.size(), 1u);
    const std::string shown = store.read().projects[0].title;
    EXPECT_TRUE(shown == "one" || shown == "two") << shown;
    ASSERT_EQ(projection.conflicts.size(), 1u);
    EXPECT_EQ(projection.conflicts[0].path, "/title");
    const SyncProjection resolved = store.resolve(account, projection.conflicts[0], "settled");
    EXPECT_TRUE(resolved.conflicts.empty());
    EXPECT_EQ(store.read().projects[0].title, "settled");
}

} // namespace

// Faults once found in review of the local store and engine, each case stating the sound
// behaviour, so that none of them comes back.

#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/Backup.h"
#include "sync/DiskStore.h"
#include "sync/Merge.h"
#include "sync/SyncGraph.h"

#include "model/Codec.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>

using namespace halvo;
using namespace halvo::synctest;


namespace {

SyncOperation logged(const std::vector<SyncOperation> &log, const Uuid &record, std::string_view path)
{
    const auto found = std::find_if(log.begin(), log.end(), [&](const SyncOperation &op) {
        return op.recordID == record && op.path == path;
    });
    if (found == log.end())
        throw std::runtime_error("no logged operation on " + record.text() + std::string(path));
    return *found;
}

// An operation from another device that supersedes `base` with a new value.
SyncOperation supersede(const SyncOperation &base, SyncValue value)
{
    SyncOperation op = base;
    op.id = Uuid::random();
    op.deviceID = Uuid::random();
    op.parents = {base.id};
    op.value = std::move(value);
    return op;
}

bool holdsProject(const Library &library, const Uuid &id)
{
    return std::any_of(library.projects.begin(), library.projects.end(),
                       [&](const Project &p) { return p.id == id; });
}

// The sample library without storyboard images, so that a backup of it needs no media.
Library withoutMedia(Library library)
{
    for (Project &p : library.projects)
        for (Act &a : p.acts)
            for (Shot &s : a.shots)
                s.imageKey.reset();
    return library;
}

std::set<Uuid> recordIDs(const Library &library)
{
    std::set<Uuid> out;
    for (const auto &[id, record] : SyncGraph::flatten(library))
        out.insert(id);
    return out;
}

class ReviewStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.filePath("data"); }
};

} // namespace

// A pulled operation whose value does not fit its field (a number as a project's title, an object
// as a take's notes) passes the format check, then makes its record fail to decode in the
// projection, which leaves the record out with its subtree. accept() then replaces the stored
// project by "nothing": one malformed operation from any peer of the account removes a whole
// project (or shot, or take) from the library of every device that pulls it. A value that decodes
// but breaks a rule (five stars at most, a shot of at least a minute) made every accept fail
// instead, so the account never synced again. Refusing the page would stall the same way (the
// backend hands it out again), so the sound form keeps such an operation as pulled, outside the
// projected log: records stay, the pull goes through, a re-delivery is the same operation, and
// later edits still arrive.
TEST_F(ReviewStore, APulledValueOfTheWrongTypeNeverRemovesRecordsFromTheLibrary)
{
    const Library base = sampleLibrary(31, 2);
    const Project &project = base.projects[0];
    const Shot &shot = project.acts[0].shots[1];
    const HalvoTake &take = shot.takes[0];
    struct Case {
        const char *name;
        Uuid record;
        const char *path;
        SyncValue value;
    };
    const Case cases[] = {
        {"project title as a number", project.id, "/title", 5},
        {"project title as null (absent)", project.id, "/title", nullptr},
        {"act title as an array", project.acts[0].id, "/title", SyncValue::array()},
        {"take notes as an object", take.id, "/notes", SyncValue::object()},
        {"take number as a string", take.id, "/number", "three"},
        {"take with 99 stars", take.id, "/stars", 99},
        {"shot of no minutes", shot.id, "/durationMinutes", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        SyncDatabase store(folder.path());
        store.commitLocal(Library(), base);
        store.enable(account, ids(base));
        const SyncOperation original = logged(store.operations(account), c.record, c.path);
        const SyncOperation forged = supersede(original, c.value);
        try {
            store.accept(account, {forged}, 1, base);
        } catch (const std::exception &error) {
            ADD_FAILURE() << "the pull stalls on " << error.what();
        }
        EXPECT_EQ(recordIDs(store.read()), recordIDs(base)) << "records were dropped";
        EXPECT_EQ(store.read(), base);
        EXPECT_EQ(store.projection(account).library, base);

        // Kept as pulled: in full backups, not uploaded, the same again on re-delivery.
        const std::vector<SyncHistory> histories = store.histories();
        ASSERT_EQ(histories.size(), 1u);
        EXPECT_EQ(histories[0].operations.back(), forged);
        for (const PendingOperation &p : store.pending(account, 500))
            EXPECT_NE(p.id, forged.id);
        EXPECT_NO_THROW(store.accept(account, {forged}, 2, base));
        SyncOperation other = forged;
        other.value = "another text under the same id";
        expectStoreError([&] { store.accept(account, {other}, 3, base); }, SyncStoreError::Case::archiveMismatch);

        // A later valid edit of the same field still arrives.
        const bool text = c.path == std::string("/title") || c.path == std::string("/notes");
        SyncOperation fixed = supersede(original, text ? SyncValue("fixed") : SyncValue(2));
        fixed.parents = {original.id, forged.id};
        std::sort(fixed.parents.begin(), fixed.parents.end());
        const SyncProjection after = store.accept(account, {fixed}, 3, base);
        EXPECT_EQ(recordIDs(after.library), recordIDs(base));
        EXPECT_NE(store.read(), base);
    }
}

// commitLocal() remembers the account's project set (the per-account cache in loggedProjects)
// after it has already inserted the imported histories of the same transaction. When the
// transaction then fails (here: an imported snapshot id that the store holds with other content,
// archiveMismatch) the rows are rolled back, SQLite hands their sequence numbers out again, and
// the cache keeps a project that the log does not hold. The next accept() that brings the log
// up to that position reads the cached set, treats the local, never-synced project as one of the
// account's, finds it missing from the projection and drops it from the stored library.
TEST_F(ReviewStore, AFailedImportLeavesNoTraceThatLaterDropsALocalProject)
{
    const Library base = sampleLibrary(32, 2);
    const Uuid synced = base.projects[0].id, local = base.projects[1].id;
    const Uuid accountID = *Uuid::parse(account);

    // The history of the local project as another device of the account logged it.
    QTemporaryDir otherFolder;
    SyncDatabase other(otherFolder.path());
    other.commitLocal(Library(), base);
    other.enable(account, {local});
    const std::vector<SyncOperation> history = other.operations(account);
    ASSERT_FALSE(history.empty());

    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, {synced});
    const SyncRecovery kept{Uuid::random(), Library(), "kept", Date{100.0}};
    store.commitLocal(base, base, std::nullopt, {}, {}, {kept});
    const std::size_t logSize = store.operations(account).size();

    SyncRecovery clash = kept;
    clash.reason = "other";
    expectStoreError([&] { store.commitLocal(base, base, std::nullopt, {{accountID, history}}, {}, {clash}); },
                     SyncStoreError::Case::archiveMismatch);
    ASSERT_EQ(store.operations(account).size(), logSize) << "the failed import stored operations";

    // As many pulled edits of the synced project as the failed import had rows.
    std::vector<SyncOperation> pulled;
    SyncOperation previous = logged(store.operations(account), synced, "/notes");
    for (std::size_t i = 0; i < history.size(); ++i) {
        previous = supersede(previous, "pulled " + std::to_string(i));
        pulled.push_back(previous);
    }
    const SyncProjection projection = store.accept(account, pulled, 1, base);
    EXPECT_TRUE(holdsProject(projection.library, local));
    ASSERT_TRUE(holdsProject(store.read(), local)) << "the never-synced project was dropped";
    EXPECT_EQ(store.read().projects[1], base.projects[1]);
}

// A full backup carries the logs but not which operations were still waiting for upload, and
// commitLocal() stores every imported operation as uploaded. Work that the backed-up device had
// not pushed yet (the usual case when a device is lost and its last full backup restored on a new
// one bound to the same account) is then never pushed: the restored library holds it, the
// account's other devices never get it, and nothing is logged again because the log already
// knows the values. The sound form keeps imported operations of the bound account pending (a
// re-push of an id the backend holds is acknowledged again), carries the pending state in the
// backup, or keeps imported histories out of the live log so that the merged library is logged
// as new local work.
TEST_F(ReviewStore, RestoredWorkThatWasNeverUploadedIsStillUploaded)
{
    const Library base = withoutMedia(sampleLibrary(33, 1));
    QTemporaryDir lostFolder;
    SyncDatabase lost(lostFolder.path());
    lost.commitLocal(Library(), base);
    lost.enable(account, ids(base));
    // Everything before this edit reached the backend.
    while (!lost.pending(account, 500).empty()) {
        std::vector<Uuid> batch;
        for (const PendingOperation &p : lost.pending(account, 500))
            batch.push_back(p.id);
        lost.acknowledge(account, batch);
    }
    Library edited = base;
    edited.projects[0].acts[0].shots[1].takes[0].notes = "written on the lost device";
    lost.commitLocal(base, edited);
    const std::vector<PendingOperation> unsent = lost.pending(account, 500);
    ASSERT_EQ(unsent.size(), 1u);

    const SyncFullBackup backup = SyncFullBackup::decode(
        SyncFullBackup::make(lost.read(), {}, lost.histories(), lost.originalArchives(),
                             lost.recoverySnapshots(), std::nullopt).encode());

    SyncDatabase restored(root());
    restored.enable(account, {});
    Library merged;
    Merge::apply(backup.library, merged);
    restored.commitLocal(Library(), merged, std::nullopt, backup.histories, backup.originalArchives,
                         backup.recoverySnapshots);
    ASSERT_EQ(restored.read(), edited);
    // The edit waits for upload, under its old id or as new local work.
    const SyncOperation edit = SyncOperation::decode(unsent[0].text);
    const std::vector<PendingOperation> pending = restored.pending(account, 500);
    EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [&](const PendingOperation &p) {
        const SyncOperation op = SyncOperation::decode(p.text);
        return op.recordID == edit.recordID && op.path == edit.path && jsonEqual(op.value, edit.value);
    })) << "the restored edit is never uploaded";
}

// Automatic snapshots are pruned to the newest 30 by their `created` time across every snapshot
// with the reason "auto", imported ones included, and the "due" test reads the newest of them.
// Importing a full backup whose automatic snapshots carry later times (a device whose clock runs
// ahead, or a crafted file) therefore deletes this store's own snapshots in the same commit, and
// every later automatic snapshot is deleted as soon as it is taken. The sound form never lets
// imported snapshots push out this store's own (prune only the snapshots the store took, by its
// own order of taking them).
TEST_F(ReviewStore, ImportedSnapshotsNeverDeleteTheStoresOwnSnapshots)
{
    const Library base = sampleLibrary(34, 1);
    Library edited = base;
    edited.projects[0].title = "edited";
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.commitLocal(base, edited); // takes the day's automatic snapshot of `base`
    const std::vector<SyncRecovery> own = store.recoverySnapshots();
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(own[0].library, base);

    std::vector<SyncRecovery> imported;
    for (int i = 0; i < 30; ++i)
        imported.push_back({Uuid::random(), Library(), "auto", Date{Date::now().seconds + 1e8 + i * 86400.0}});
    store.commitLocal(edited, edited, std::nullopt, {}, {}, imported);

    const std::vector<SyncRecovery> after = store.recoverySnapshots();
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const SyncRecovery &r) { return r.id == own[0].id; }))
        << "the store's own snapshot was deleted by the import";
    for (const SyncRecovery &r : imported)
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const SyncRecovery &s) { return s.id == r.id; }));
}

// The full-backup reader checks the media keys of the library, the media, the archives and the
// operations, but reads recovery snapshots without looking at theirs: a crafted backup brings a
// snapshot naming "../../x" as a storyboard image or script original into the store, from where
// it is written into every later full backup and handed to whatever restores a snapshot. The
// sound form refuses such a backup with invalidBackup, as for every other media key it reads.
TEST(ReviewBackup, MediaKeysOfRecoverySnapshotsAreChecked)
{
    const Library library = withoutMedia(sampleLibrary(35, 1));
    struct Case {
        const char *name;
        std::function<void(Library &)> spoil;
    };
    const Case cases[] = {
        {"storyboard image", [](Library &l) { l.projects[0].acts[0].shots[0].imageKey = "../../x"; }},
        {"script original", [](Library &l) {
             l.projects[0].scriptDocument = ProjectScript{"Script", "text", std::nullopt,
                                                          {ScriptOriginal{"../../y", "a.pdf", "pdf"}}};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Library snapshot = library;
        c.spoil(snapshot);
        const std::string bytes =
            SyncFullBackup::make(library, {}, {}, {}, {{Uuid::random(), snapshot, "permission-draft", Date{5.0}}},
                                 std::nullopt)
                .encode();
        expectError<HalvoError>([&] { SyncFullBackup::decode(bytes); }, HalvoError::Case::invalidBackup);
    }
}

// A record's kind, project and parent are fixed at its creation, but the projection takes them
// from whichever of its operations has the smallest id, and accept() stores a pulled operation
// without comparing them with the operations the log already holds for that record. One crafted
// (or buggy) operation with a small id therefore moves a take under another shot, or makes it
// vanish with an unknown parent or another kind. The sound form refuses such an operation
// (archiveMismatch, nothing stored), as commits already do for local records.
TEST_F(ReviewStore, APulledOperationCannotChangeARecordsKindOrParent)
{
    const Library base = sampleLibrary(36, 1);
    const Shot &home = base.projects[0].acts[0].shots[1];
    const Shot &elsewhere = base.projects[0].acts[1].shots[2];
    const HalvoTake &take = home.takes[0];
    const Uuid smallest = *Uuid::parse("00000000-0000-4000-8000-000000000001");
    struct Case {
        const char *name;
        std::function<void(SyncOperation &)> forge;
    };
    const Case cases[] = {
        {"parent: another shot", [&](SyncOperation &op) { op.parentID = elsewhere.id; }},
        {"parent: no record", [&](SyncOperation &op) { op.parentID = Uuid::random(); }},
        {"kind: a person", [&](SyncOperation &op) { op.kind = "person"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        SyncDatabase store(folder.path());
        store.commitLocal(Library(), base);
        store.enable(account, ids(base));
        SyncOperation forged = supersede(logged(store.operations(account), take.id, "/notes"), "moved");
        forged.id = smallest;
        c.forge(forged);
        ASSERT_NO_THROW(forged.check());
        // Taken, so that the page cannot stall the pull, but kept out of the log: nothing moves.
        EXPECT_NO_THROW(store.accept(account, {forged}, 1, base));
        EXPECT_EQ(store.read(), base);
        EXPECT_NO_THROW(store.accept(account, {forged}, 1, base)) << "re-delivered";
        EXPECT_EQ(store.read(), base);
    }
}

// Nothing checks that a record's projectID is the project its parent chain leads to. A pulled
// shot naming project B but placed under an act of project A is projected into project A, while
// every sharing rule (pendingWritable, the store's canEdit) judges it by project B. A member
// who may edit B but only view A can thereby add content to A on every device that pulls it.
// The sound form keeps an operation whose projectID differs from its parent's project out of
// the log (taken, so that the page cannot stall every later pull, but never projected).
TEST_F(ReviewStore, APulledRecordLiesInTheProjectItNames)
{
    const Library base = sampleLibrary(37, 2);
    const Project &viewed = base.projects[0], &editable = base.projects[1];
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));

    // Every field of a real shot, logged as a new record of project B under project A's act.
    Library withShot = base;
    Shot smuggled = withShot.projects[1].acts[0].shots[0];
    smuggled.id = Uuid::random();
    smuggled.title = "smuggled";
    smuggled.takes.clear();
    withShot.projects[0].acts[0].shots.push_back(smuggled);
    const SyncRecord record = SyncGraph::flatten(withShot).at(smuggled.id);
    std::vector<SyncOperation> incoming;
    for (const auto &[path, value] : record.fields) {
        SyncOperation op;
        op.id = Uuid::random();
        op.deviceID = Uuid::random();
        op.recordID = smuggled.id;
        op.projectID = editable.id;
        op.parentID = viewed.acts[0].id;
        op.kind = "shot";
        op.path = path;
        op.value = value;
        incoming.push_back(op);
    }
    EXPECT_NO_THROW(store.accept(account, incoming, 1, base));
    EXPECT_EQ(store.read().projects[0], viewed) << "project A gained a record of project B";
    EXPECT_EQ(store.read().projects[1], editable);
}

// Two devices disagree on "@deleted" of a shot: one deleted it, the other deleted it, undid
// the deletion and then edited a take inside. Choosing "deleted" on that conflict appends an
// operation whose parents are only the "@deleted" heads and the variants, not the heads of the
// shot's subtree, so the later take edit counts as concurrent with it: the shot stays, and a new
// "@delete-edit" conflict appears right after the user resolved the only one. The sound form
// gives a resolution to true the coverage of a tombstone (the heads of every path of the
// subtree), so the choice is final and resolving every conflict leaves none.
TEST_F(ReviewStore, ChoosingDeletedOnADeletionConflictIsFinal)
{
    const Library base = sampleLibrary(38, 1);
    const Uuid projectID = base.projects[0].id;
    const Shot &shot = base.projects[0].acts[0].shots[2];
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));
    const std::vector<SyncOperation> seeded = store.operations(account);

    Library without = base;
    without.projects[0].acts[0].shots.erase(without.projects[0].acts[0].shots.begin() + 2);
    // The other device deleted the shot from the seeded state.
    std::vector<SyncOperation> remote;
    for (const SyncOperation &op : SyncGraph::changes(base, without, seeded, Uuid::random(), {projectID}))
        if (op.path == "@deleted")
            remote.push_back(op);
    ASSERT_EQ(remote.size(), 1u);

    // This device deleted it, undid that, then edited a take of the shot.
    store.commitLocal(base, without);
    store.commitLocal(without, base);
    Library edited = base;
    edited.projects[0].acts[0].shots[2].takes[0].notes = "after the undo";
    store.commitLocal(base, edited);

    SyncProjection projection = store.accept(account, remote, 1, edited);
    ASSERT_EQ(projection.conflicts.size(), 1u);
    ASSERT_EQ(projection.conflicts[0].recordID, shot.id);
    ASSERT_EQ(projection.conflicts[0].path, "@deleted");
    projection = store.resolve(account, projection.conflicts[0], true);
    EXPECT_TRUE(projection.conflicts.empty()) << "a new conflict: " << projection.conflicts.front().path;
    EXPECT_EQ(store.read().projects[0].acts[0].shots.size(), base.projects[0].acts[0].shots.size() - 1)
        << "the shot chosen as deleted is still there";
}

// The heads of a path are the operations no other operation of the path lists as a parent. Two
// pulled operations that list each other (and the current head) as parents leave the path with
// no head at all, so the projection has no value for it; on a required field such as a
// project's title the project no longer decodes and accept() drops it from the library. A log
// made of genuine operations has no such cycle. The sound form refuses an operation that is its
// own ancestor, and the projection never empties a path that holds operations (the members of a
// cycle count as heads, giving a visible conflict).
TEST_F(ReviewStore, OperationsListingEachOtherAsParentsNeverEmptyAPath)
{
    const Library base = sampleLibrary(39, 1);
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));
    const SyncOperation title = logged(store.operations(account), base.projects[0].id, "/title");
    SyncOperation first = supersede(title, "one"), second = supersede(title, "two");
    first.parents = {title.id, second.id};
    second.parents = {first.id};
    std::sort(first.parents.begin(), first.parents.end());
    try {
        store.accept(account, {first, second}, 1, base);
    } catch (const std::exception &) {
        // Refusing the cycle is sound too.
    }
    const Library after = store.read();
    EXPECT_EQ(recordIDs(after), recordIDs(base)) << "records were dropped";
}

// Imported histories go into the live log of their account unseen: commitLocal() stores the
// merged library as given, and only the next accept() projects the imported operations. A
// history carrying a tombstone that covers a project's heads (any full backup of this store
// names them) is therefore imported as "nothing removed", and the next pull, even an empty one,
// deletes the project from this device's library; being stored as uploaded, the tombstone never
// reaches the other devices either. The sound form never lets an import remove records: imported
// histories are kept for full backups but stay out of the account's live projection, or
// imported operations that would delete a record of the committed library are refused
// (archiveMismatch).
TEST_F(ReviewStore, AnImportedHistoryNeverDeletesAProjectAtTheNextPull)
{
    const Library base = sampleLibrary(40, 2);
    const Uuid victim = base.projects[0].id;
    SyncDatabase store(root());
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));
    Library without = base;
    without.projects.erase(without.projects.begin());
    std::vector<SyncOperation> tombstone =
        SyncGraph::changes(base, without, store.operations(account), Uuid::random(), ids(base));
    ASSERT_EQ(tombstone.size(), 1u);

    try {
        store.commitLocal(base, base, std::nullopt, {{*Uuid::parse(account), tombstone}});
    } catch (const SyncStoreError &) {
        // Refusing the import is sound.
    }
    const SyncProjection pulled = store.accept(account, {}, 1, store.read());
    EXPECT_TRUE(holdsProject(pulled.library, victim));
    EXPECT_TRUE(holdsProject(store.read(), victim)) << "the import deleted a project at the next pull";
}

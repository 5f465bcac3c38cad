#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/DiskStore.h"
#include "sync/SyncGraph.h"

#include "model/Codec.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

using namespace halvo;
using namespace halvo::synctest;

namespace {

class SyncDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.filePath("data"); }
    QString jsonPath() const { return QDir(root()).filePath("library.json"); }

    void writeFile(const QString &path, const std::string &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    std::string fileBytes(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    // The store bound with sampleLibrary(7, 1) seeded, then a local edit of one take's notes
    // committed; a remote edit of those notes names `seedNotes` as its parent.
    struct NotesEdited {
        Library base;
        Library local;
        Uuid takeID;
        SyncOperation seedNotes;
    };
    static NotesEdited editNotesLocally(SyncDatabase &store)
    {
        NotesEdited out;
        out.base = sampleLibrary(7, 1);
        store.commitLocal(Library(), out.base);
        store.enable(account, ids(out.base));
        const auto log = store.operations(account);
        out.takeID = out.base.projects[0].acts[0].shots[1].takes[0].id;
        out.seedNotes = *std::find_if(log.begin(), log.end(), [&](const SyncOperation &op) {
            return op.recordID == out.takeID && op.path == "/notes";
        });
        out.local = out.base;
        out.local.projects[0].acts[0].shots[1].takes[0].notes = "local";
        store.commitLocal(out.base, out.local);
        return out;
    }
};

SyncOperation editOf(const SyncOperation &base, SyncValue value)
{
    SyncOperation op = base;
    op.id = Uuid::random();
    op.parents = {base.id};
    op.value = std::move(value);
    return op;
}

} // namespace

TEST_F(SyncDatabaseTest, NewFolderHoldsTheEmptyLibrary)
{
    SyncDatabase store(root());
    EXPECT_EQ(store.read(), Library());
    EXPECT_EQ(store.revision(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(root()).filePath("halvo-store.sqlite")));
    EXPECT_TRUE(store.operations(account).empty());
    EXPECT_EQ(store.cursor(account), 0);
    // The device id is created once and kept.
    const Uuid device = store.deviceID();
    EXPECT_EQ(store.transferValue("device_id"), device.text());
    EXPECT_EQ(SyncDatabase(root()).deviceID(), device);
}

TEST_F(SyncDatabaseTest, FolderBlockedByAFileFailsToOpen)
{
    writeFile(root(), "not a folder");
    expectStoreError([&] { SyncDatabase store(root()); }, SyncStoreError::Case::database);
}

TEST_F(SyncDatabaseTest, FirstOpenTakesOverLibraryJSON)
{
    const Library library = sampleLibrary();
    const std::string bytes = Codec::encode(library);
    writeFile(jsonPath(), bytes);
    SyncDatabase store(root());
    EXPECT_EQ(store.read(), library);
    EXPECT_EQ(store.transferValue("json_projection_hash"), Codec::hash(bytes));
    EXPECT_EQ(store.originalArchives().at(Codec::hash(bytes)), bytes);
    EXPECT_NO_THROW(store.checkJSONProjection());
}

TEST_F(SyncDatabaseTest, UnreadableLibraryJSONFailsTheFirstOpenAndStoresNothing)
{
    writeFile(jsonPath(), "{\"format\":\"ZurireHalvo\"");
    EXPECT_THROW(SyncDatabase store(root()), DecodingError);
    EXPECT_EQ(fileBytes(jsonPath()), "{\"format\":\"ZurireHalvo\"");
    Library invalid = sampleLibrary();
    invalid.projects[0].acts[0].shots[0].durationMinutes = 0;
    writeFile(jsonPath(), Codec::encode(invalid));
    expectError<HalvoError>([&] { SyncDatabase store(root()); }, HalvoError::Case::invalidBackup);
    // Once the file is repaired the store opens and takes it over.
    writeFile(jsonPath(), Codec::encode(sampleLibrary()));
    EXPECT_EQ(SyncDatabase(root()).read(), sampleLibrary());
}

TEST_F(SyncDatabaseTest, OutsideEditOfLibraryJSONIsMergedAtTheNextOpen)
{
    const Library base = sampleLibrary(1, 1);
    {
        SyncDatabase store(root());
        store.commitLocal(Library(), base);
        store.enable(account, ids(base));
        ASSERT_TRUE(DiskStore::write(base, jsonPath()));
        store.markJSONProjection(fileBytes(jsonPath()));
    }
    Library outside = base;
    std::mt19937_64 random(5);
    outside.projects.push_back(project(random, "Outside", 1));
    writeFile(jsonPath(), Codec::encode(outside));
    {
        SyncDatabase store(root());
        const Library merged = store.read();
        ASSERT_EQ(merged.projects.size(), 2u);
        EXPECT_EQ(merged.projects[1], outside.projects[1]);
        EXPECT_NO_THROW(store.checkJSONProjection());
        // The merge is a local change: the new project is logged.
        EXPECT_EQ(SyncGraph::project(store.operations(account)).library, merged);
    }
    // A broken outside edit fails the open and leaves the store alone.
    writeFile(jsonPath(), "broken");
    EXPECT_THROW(SyncDatabase store(root()), DecodingError);
    writeFile(jsonPath(), Codec::encode(outside));
    EXPECT_EQ(SyncDatabase(root()).read().projects.size(), 2u);
}

TEST_F(SyncDatabaseTest, CommitStoresTheNextRevision)
{
    SyncDatabase store(root());
    const Library library = sampleLibrary();
    store.commitLocal(Library(), library);
    EXPECT_EQ(store.read(), library);
    EXPECT_EQ(store.revision(), 2);
    EXPECT_EQ(SyncDatabase(root()).read(), library);
    // Without a bound account nothing is logged.
    EXPECT_TRUE(store.histories().empty());
}

TEST_F(SyncDatabaseTest, StaleExpectedIsConcurrentEditAndStoresNothing)
{
    SyncDatabase first(root());
    SyncDatabase second(root());
    first.enable(account, {});
    const Library library = sampleLibrary();
    first.commitLocal(Library(), library);
    const auto logged = first.operations(account).size();
    Library mine = library;
    mine.projects[0].title = "mine";
    expectStoreError([&] { second.commitLocal(Library(), mine); }, SyncStoreError::Case::concurrentEdit);
    EXPECT_EQ(first.read(), library);
    EXPECT_EQ(second.read(), library);
    EXPECT_EQ(second.operations(account).size(), logged);
    EXPECT_EQ(first.revision(), 2);
    // With the stored library as expected the commit goes through.
    second.commitLocal(library, mine);
    EXPECT_EQ(first.read(), mine);
}

TEST_F(SyncDatabaseTest, ValidationComesBeforeTheConcurrentEditCheck)
{
    SyncDatabase store(root());
    store.commitLocal(Library(), sampleLibrary());
    Library invalid = sampleLibrary();
    invalid.format = "doc";
    expectError<HalvoError>([&] { store.commitLocal(Library(), invalid); }, HalvoError::Case::invalidBackup);
    EXPECT_EQ(store.read(), sampleLibrary());
}

TEST_F(SyncDatabaseTest, EnableBindsAndSeedsTheLog)
{
    SyncDatabase store(root());
    const Library library = sampleLibrary(3, 3);
    store.commitLocal(Library(), library);
    store.enable(synctest::account, {library.projects[0].id, library.projects[2].id});
    EXPECT_EQ(store.boundAccount(), account);
    const SyncProjection projection = SyncGraph::project(store.operations(account));
    ASSERT_EQ(projection.library.projects.size(), 2u);
    EXPECT_EQ(projection.library.projects[0], library.projects[0]);
    EXPECT_EQ(projection.library.projects[1], library.projects[2]);
    // Enabling again adds nothing; another account is refused and nothing changes.
    const auto count = store.operations(account).size();
    store.enable(account, ids(library));
    EXPECT_GT(store.operations(account).size(), count);
    const auto all = store.operations(account).size();
    store.enable(account, ids(library));
    EXPECT_EQ(store.operations(account).size(), all);
    expectStoreError([&] { store.enable(otherAccount, ids(library)); }, SyncStoreError::Case::invalidSession);
    EXPECT_EQ(store.boundAccount(), account);
    EXPECT_TRUE(store.operations(otherAccount).empty());
    // The account is compared lower-cased.
    std::string upper = account;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_NO_THROW(store.enable(upper, {}));
    EXPECT_EQ(store.operations(upper).size(), all);
}

TEST_F(SyncDatabaseTest, CommitsLogEveryChangedPathAndNewProjects)
{
    SyncDatabase store(root());
    store.enable(account, {});
    Library library = sampleLibrary(4, 1);
    store.commitLocal(Library(), library); // a project created after binding is logged
    EXPECT_EQ(SyncGraph::project(store.operations(account)).library, library);
    Editor editor(11);
    for (int i = 0; i < 30; ++i) {
        Library next = library;
        editor.edit(next);
        store.commitLocal(library, next);
        library = next;
    }
    const SyncProjection projection = SyncGraph::project(store.operations(account));
    EXPECT_EQ(projection.library, library);
    EXPECT_TRUE(projection.conflicts.empty());
}

TEST_F(SyncDatabaseTest, AcceptRules)
{
    SyncDatabase store(root());
    const Library base = sampleLibrary(6, 2);
    store.commitLocal(Library(), base);
    store.enable(account, {base.projects[0].id});
    const auto log = store.operations(account);
    const Uuid takeID = base.projects[0].acts[0].shots[1].takes[0].id;
    auto notes = std::find_if(log.begin(), log.end(), [&](const SyncOperation &op) {
        return op.recordID == takeID && op.path == "/notes";
    });
    ASSERT_NE(notes, log.end());
    const SyncOperation pulled = editOf(*notes, "pulled");

    expectStoreError([&] { store.accept(otherAccount, {pulled}, 5, base); }, SyncStoreError::Case::invalidSession);
    expectStoreError([&] { store.accept(account, {pulled}, 5, Library()); }, SyncStoreError::Case::concurrentEdit);
    const SyncProjection projection = store.accept(account, {pulled}, 5, base);
    EXPECT_EQ(store.cursor(account), 5);
    EXPECT_TRUE(projection.conflicts.empty());
    const Library accepted = store.read();
    EXPECT_EQ(projection.library, accepted);
    EXPECT_EQ(accepted.projects[0].acts[0].shots[1].takes[0].notes, "pulled");
    // The project outside the account's set stays as it was.
    EXPECT_EQ(accepted.projects[1], base.projects[1]);

    // A cursor going back is refused; an equal one is accepted, an equal duplicate changes nothing.
    expectStoreError([&] { store.accept(account, {}, 4, accepted); }, SyncStoreError::Case::concurrentEdit);
    const auto before = store.operations(account).size();
    store.accept(account, {pulled}, 5, accepted);
    EXPECT_EQ(store.operations(account).size(), before);
    // A duplicate id with other content is refused and nothing is stored.
    SyncOperation forged = pulled;
    forged.value = "forged";
    expectStoreError([&] { store.accept(account, {forged}, 6, accepted); }, SyncStoreError::Case::archiveMismatch);
    EXPECT_EQ(store.cursor(account), 5);
    EXPECT_EQ(store.read(), accepted);
    // A media key that could name another file is refused.
    SyncOperation image = editOf(*notes, "x");
    image.kind = "shot";
    image.recordID = base.projects[0].acts[0].shots[1].id;
    image.parentID = base.projects[0].acts[0].id;
    image.path = "/imageKey";
    image.parents = {};
    image.value = "../../etc/passwd";
    expectError<HalvoError>([&] { store.accept(account, {image}, 7, accepted); }, HalvoError::Case::invalidBackup);
    EXPECT_EQ(store.read(), accepted);
}

TEST_F(SyncDatabaseTest, PulledConflictIsListedAndResolvedByOneOperation)
{
    SyncDatabase store(root());
    const auto [base, local, takeID, seedNotes] = editNotesLocally(store);
    const SyncProjection projection = store.accept(account, {editOf(seedNotes, "remote")}, 1000, local);
    ASSERT_EQ(projection.conflicts.size(), 1u);
    const SyncConflict conflict = projection.conflicts[0];
    EXPECT_EQ(conflict.recordID, takeID);
    EXPECT_EQ(conflict.path, "/notes");
    ASSERT_EQ(conflict.variants.size(), 2u);

    expectStoreError([&] { store.resolve(otherAccount, conflict, "chosen"); }, SyncStoreError::Case::invalidSession);
    const auto count = store.operations(account).size();
    const SyncProjection resolved = store.resolve("", conflict, "chosen"); // the bound account
    const auto after = store.operations(account);
    ASSERT_EQ(after.size(), count + 1);
    const SyncOperation &resolution = after.back();
    for (const SyncOperation &variant : conflict.variants)
        EXPECT_TRUE(std::binary_search(resolution.parents.begin(), resolution.parents.end(), variant.id));
    EXPECT_TRUE(resolved.conflicts.empty());
    EXPECT_EQ(store.read().projects[0].acts[0].shots[1].takes[0].notes, "chosen");
    // The resolution is local work waiting for upload.
    const auto pending = store.pending(account, 500);
    EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [&](const PendingOperation &p) { return p.id == resolution.id; }));
}

// The remembered conflicts follow every change of the log: a pull or a resolution here, a
// local commit, and a pull committed through another connection to the same file.
TEST_F(SyncDatabaseTest, ConflictsFollowEveryChangeOfTheLog)
{
    SyncDatabase store(root());
    const auto expectConflicts = [&](std::size_t count, const char *step) {
        SCOPED_TRACE(step);
        const std::vector<SyncConflict> conflicts = store.conflicts(account);
        EXPECT_EQ(conflicts.size(), count);
        EXPECT_EQ(conflicts, store.projection(account).conflicts);
        EXPECT_EQ(store.conflicts(account), conflicts); // asked again: the same
    };
    const auto [base, local, takeID, seedNotes] = editNotesLocally(store);
    expectConflicts(0, "committed here");
    {
        SyncDatabase other(root());
        other.accept(account, {editOf(seedNotes, "remote")}, 1000, local);
    }
    expectConflicts(1, "pulled through another connection");

    const SyncConflict conflict = store.conflicts(account).at(0);
    store.resolve("", conflict, "chosen");
    expectConflicts(0, "resolved");

    const Library resolved = store.read();
    store.accept(account, {editOf(seedNotes, "late")}, 1001, resolved);
    expectConflicts(1, "pulled here");

    Library edited = store.read();
    edited.projects[0].acts[0].shots[1].takes[0].notes = "edited";
    store.commitLocal(store.read(), edited);
    expectConflicts(0, "edited here");
}

// A pull that brings nothing new for the log (its own operations back, or none) keeps the library
// projected from it and moves the cursor; once the log or the library changed, through this
// connection or another, the next pull projects again.
TEST_F(SyncDatabaseTest, APullWithNothingNewKeepsTheProjectedLibrary)
{
    SyncDatabase store(root());
    const auto [base, local, takeID, seedNotes] = editNotesLocally(store);
    const SyncOperation remote = editOf(seedNotes, "remote");
    const SyncProjection pulled = store.accept(account, {remote}, 1000, local);
    ASSERT_EQ(pulled.conflicts.size(), 1u);
    const std::int64_t revision = store.revision();

    const std::vector<std::pair<std::vector<SyncOperation>, std::int64_t>> nothingNew = {{{remote}, 1001}, {{}, 1002}};
    for (const auto &[operations, cursor] : nothingNew) {
        const SyncProjection again = store.accept(account, operations, cursor, store.read());
        EXPECT_EQ(again.library, pulled.library);
        EXPECT_EQ(again.conflicts, pulled.conflicts);
        EXPECT_EQ(store.revision(), revision);
        EXPECT_EQ(store.cursor(account), cursor);
    }

    Library edited = store.read();
    edited.projects[0].title = "edited elsewhere";
    {
        SyncDatabase other(root());
        other.commitLocal(store.read(), edited);
        other.accept(account, {editOf(seedNotes, "third")}, 1003, other.read());
    }
    const SyncProjection after = store.accept(account, {}, 1004, store.read());
    EXPECT_EQ(after.library.projects[0].title, "edited elsewhere");
    EXPECT_EQ(after.library, store.read());
    ASSERT_EQ(after.conflicts.size(), 1u);
    EXPECT_EQ(after.conflicts[0].variants.size(), 3u);
    EXPECT_EQ(after.conflicts, store.projection(account).conflicts);
    EXPECT_GT(store.revision(), revision);
}

// A record deleted on another device while edited here, then kept, stays where it was in its
// parent's list, here and on every device that pulls the resolution.
TEST_F(SyncDatabaseTest, ARecordKeptAfterADeletionElsewhereStaysAtItsPlace)
{
    struct Case {
        const char *name;
        std::function<void(Library &)> remove, edit;
        std::function<std::vector<Uuid>(const Library &)> list;
    };
    const auto acts = [](const Library &l) {
        std::vector<Uuid> ids;
        for (const Act &a : l.projects[0].acts)
            ids.push_back(a.id);
        return ids;
    };
    const auto shots = [](const Library &l) {
        std::vector<Uuid> ids;
        for (const Shot &s : l.projects[0].acts[1].shots)
            ids.push_back(s.id);
        return ids;
    };
    const auto takes = [](const Library &l) {
        std::vector<Uuid> ids;
        for (const HalvoTake &t : l.projects[0].acts[0].shots[2].takes)
            ids.push_back(t.id);
        return ids;
    };
    const std::vector<Case> cases = {
        {"first act", [](Library &l) { l.projects[0].acts.erase(l.projects[0].acts.begin()); },
         [](Library &l) { l.projects[0].acts[0].title = "kept"; }, acts},
        {"middle shot", [](Library &l) { auto &s = l.projects[0].acts[1].shots; s.erase(s.begin() + 1); },
         [](Library &l) { l.projects[0].acts[1].shots[1].title = "kept"; }, shots},
        {"first take", [](Library &l) { auto &t = l.projects[0].acts[0].shots[2].takes; t.erase(t.begin()); },
         [](Library &l) { l.projects[0].acts[0].shots[2].takes[0].notes = "kept"; }, takes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        SyncDatabase store(folder.filePath("data"));
        const Library base = sampleLibrary(12, 1);
        store.commitLocal(Library(), base);
        store.enable(account, ids(base));
        const std::vector<SyncOperation> seeded = store.operations(account);
        Library without = base;
        c.remove(without);
        const auto remote = SyncGraph::changes(base, without, seeded, Uuid::random(), ids(base));
        Library edited = base;
        c.edit(edited);
        store.commitLocal(base, edited);

        const SyncProjection pulled = store.accept(account, remote, 1, edited);
        const auto conflict = std::find_if(pulled.conflicts.begin(), pulled.conflicts.end(),
                                           [](const SyncConflict &k) { return k.path == "@delete-edit"; });
        ASSERT_NE(conflict, pulled.conflicts.end());
        const SyncProjection kept = store.resolve(account, *conflict, false);
        EXPECT_TRUE(kept.conflicts.empty());
        EXPECT_EQ(c.list(kept.library), c.list(base));
        EXPECT_EQ(store.read(), kept.library);
        // The place is logged work: every device projecting the log sees it.
        EXPECT_EQ(SyncGraph::project(store.operations(account)).library, kept.library);
        const auto pending = store.pending(account, 500);
        EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [](const PendingOperation &p) {
            return SyncOperation::decode(p.text).path.starts_with("@order/");
        }));
    }
}

TEST_F(SyncDatabaseTest, ResolveWithoutBoundAccountIsInvalidSession)
{
    SyncDatabase store(root());
    SyncConflict conflict{Uuid::random(), Uuid::random(), "take", "/notes", {}};
    expectStoreError([&] { store.resolve("", conflict, "x"); }, SyncStoreError::Case::invalidSession);
}

TEST_F(SyncDatabaseTest, PendingWritableFollowsRolesAndDepth)
{
    SyncDatabase store(root());
    const Library base = sampleLibrary(8, 3);
    store.commitLocal(Library(), base);
    store.enable(account, ids(base));
    const Uuid owned = base.projects[0].id, edited = base.projects[1].id, viewed = base.projects[2].id;
    Library next = base;
    next.projects.erase(next.projects.begin(), next.projects.begin() + 2); // delete owned and edited
    next.projects[0].title = "viewer edit";
    store.commitLocal(base, next);

    const Uuid owner = Uuid::random();
    const std::vector<SharedProjectAccess> access{
        {Uuid::random(), owned, owner, "owner", true, 1},
        {Uuid::random(), edited, owner, "editor", true, 1},
        {Uuid::random(), viewed, owner, "viewer", true, 1},
    };
    const std::size_t total = store.operations(account).size(); // all pending
    const std::vector<PendingOperation> writable = store.pendingWritable(account, access, {}, {}, 500);
    ASSERT_LT(writable.size(), 500u);
    std::map<Uuid, SyncOperation> byID;
    for (const SyncOperation &op : store.operations(account))
        byID.emplace(op.id, op);
    bool ownerDeletion = false;
    int previousDepth = -1;
    for (const PendingOperation &p : writable) {
        const SyncOperation &op = byID.at(p.id);
        EXPECT_EQ(p.text, op.encode());
        EXPECT_NE(op.projectID, viewed) << "a viewer's operation was offered";
        if (op.kind == "project" && op.path == "@deleted") {
            EXPECT_EQ(op.projectID, owned) << "an editor's project deletion was offered";
            ownerDeletion = true;
        }
        const int depth = SyncKind::depth(op.kind);
        EXPECT_GE(depth, previousDepth);
        previousDepth = depth;
    }
    EXPECT_TRUE(ownerDeletion);
    // Excluded projects are withheld; the limit is clamped.
    for (const PendingOperation &p : store.pendingWritable(account, access, {}, {owned}, 500))
        EXPECT_NE(byID.at(p.id).projectID, owned);
    EXPECT_EQ(store.pendingWritable(account, access, {}, {}, 0).size(), 1u);
    EXPECT_EQ(store.pending(account, -5).size(), 1u);
    EXPECT_LE(store.pending(account, 100000).size(), 500u);
    EXPECT_TRUE(store.pendingWritable(account, access, {}, {owned, edited, viewed}, 500).empty());
    // Skipped operations are passed over and do not count towards the limit.
    std::set<Uuid> skipping;
    for (std::size_t i = 0; i + 1 < writable.size(); ++i)
        skipping.insert(writable[i].id);
    const auto after = store.pendingWritable(account, access, {}, {}, 1, skipping);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].id, writable.back().id);

    // Acknowledged operations are no longer pending; refused ones stay.
    std::vector<Uuid> acknowledged;
    for (const PendingOperation &p : writable)
        acknowledged.push_back(p.id);
    acknowledged.push_back(Uuid::random()); // unknown ids are ignored
    store.acknowledge(account, acknowledged);
    const auto rest = store.pending(account, 500);
    EXPECT_EQ(rest.size(), total - writable.size());
    for (const PendingOperation &p : rest) {
        const SyncOperation &op = byID.at(p.id);
        EXPECT_TRUE(op.projectID == viewed || (op.projectID == edited && op.path == "@deleted"));
    }
}

TEST_F(SyncDatabaseTest, PendingIsInLogOrderAndLibraryOperationsAlwaysPass)
{
    SyncDatabase store(root());
    store.enable(account, {});
    Library base = sampleLibrary(9, 1);
    store.commitLocal(Library(), base);
    Library renamed = base;
    renamed.projects[0].title = "renamed";
    store.commitLocal(base, renamed);
    const auto log = store.operations(account);
    const auto pending = store.pending(account, 500);
    ASSERT_EQ(pending.size(), std::min<std::size_t>(log.size(), 500));
    for (std::size_t i = 0; i < pending.size(); ++i)
        EXPECT_EQ(pending[i].id, log[i].id);
    // A viewer pushes nothing of the project.
    const std::vector<SharedProjectAccess> viewer{{Uuid::random(), base.projects[0].id, Uuid::random(), "viewer", true, 1}};
    EXPECT_TRUE(store.pendingWritable(account, viewer, {}, {}, 500).empty());
    // Without an access entry a hinted project is withheld, another one passes.
    EXPECT_TRUE(store.pendingWritable(account, {}, {base.projects[0].id}, {}, 500).empty());
    EXPECT_FALSE(store.pendingWritable(account, {}, {}, {}, 500).empty());
}

TEST_F(SyncDatabaseTest, TransferValuesAndTheJSONProjectionHash)
{
    SyncDatabase store(root());
    EXPECT_FALSE(store.transferValue("sharing/seen"));
    store.setTransferValue("sharing/seen", "{}");
    EXPECT_EQ(store.transferValue("sharing/seen"), "{}");
    store.setTransferValue("sharing/seen", std::nullopt);
    EXPECT_FALSE(store.transferValue("sharing/seen"));

    EXPECT_NO_THROW(store.checkJSONProjection()); // no file, no hash
    writeFile(jsonPath(), "one");
    EXPECT_NO_THROW(store.checkJSONProjection()); // no hash
    store.markJSONProjection("one");
    EXPECT_NO_THROW(store.checkJSONProjection());
    writeFile(jsonPath(), "two");
    expectStoreError([&] { store.checkJSONProjection(); }, SyncStoreError::Case::concurrentEdit);
    // Repeated checks of an unchanged file pass; an edit in place of the same size is still seen.
    for (int round = 0; round < 20; ++round) {
        writeFile(jsonPath(), "one");
        store.markJSONProjection("one");
        EXPECT_NO_THROW(store.checkJSONProjection());
        EXPECT_NO_THROW(store.checkJSONProjection());
        QFile file(jsonPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write("onf");
        file.close();
        expectStoreError([&] { store.checkJSONProjection(); }, SyncStoreError::Case::concurrentEdit);
    }
    QFile::remove(jsonPath());
    EXPECT_NO_THROW(store.checkJSONProjection());
}

TEST_F(SyncDatabaseTest, HistoriesArchivesAndSnapshotsAreKept)
{
    const Library library = sampleLibrary(10, 1);
    std::vector<SyncOperation> imported = SyncGraph::changes(Library(), library, {}, Uuid::random(), ids(library));
    const SyncHistory history{*Uuid::parse(otherAccount), imported};
    const std::string original = "original bytes";
    const std::string archiveKey = Codec::hash("script");
    const SyncRecovery snapshot{Uuid::random(), library, "permission-draft", Date{1000.5}};
    {
        SyncDatabase store(root());
        store.commitLocal(Library(), library, original, {history}, {{archiveKey, "script"}}, {snapshot});
        store.retainDraft(library, "permission-draft", std::string("draft bytes"));
    }
    SyncDatabase store(root());
    const auto histories = store.histories();
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0], history);
    EXPECT_TRUE(store.pending(otherAccount, 500).empty()); // history, not local work
    const auto archives = store.originalArchives();
    EXPECT_EQ(archives.at(Codec::hash(original)), original);
    EXPECT_EQ(archives.at(archiveKey), "script");
    EXPECT_EQ(archives.at(Codec::hash("draft bytes")), "draft bytes");
    const auto snapshots = store.recoverySnapshots();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0], snapshot);
    EXPECT_EQ(snapshots[1].reason, "permission-draft");
    EXPECT_EQ(snapshots[1].library, library);

    // The same history again changes nothing; a colliding id with other content is refused.
    store.commitLocal(library, library, std::nullopt, {history});
    EXPECT_EQ(store.histories()[0].operations.size(), imported.size());
    SyncHistory colliding = history;
    colliding.operations[0].value = "other";
    Library next = library;
    next.projects[0].title = "next";
    expectStoreError([&] { store.commitLocal(library, next, std::nullopt, {colliding}); },
                     SyncStoreError::Case::archiveMismatch);
    EXPECT_EQ(store.read(), library);
    // Archive keys name files: only media keys are taken.
    expectError<HalvoError>([&] { store.commitLocal(library, next, std::nullopt, {}, {{"../x", "y"}}); },
                            HalvoError::Case::invalidBackup);
    expectStoreError([&] { store.commitLocal(library, next, std::nullopt, {}, {{archiveKey, "changed"}}); },
                     SyncStoreError::Case::archiveMismatch);
    EXPECT_EQ(store.read(), library);
}

// Imported operations are kept for full backups, outside the log: not projected, not uploaded.
// Pulled later under the same id they enter the log; another text under that id is refused.
TEST_F(SyncDatabaseTest, ImportedOperationsStayOutOfTheLogUntilPulled)
{
    const Library library = sampleLibrary(11, 1);
    SyncDatabase source(dir.filePath("source"));
    source.commitLocal(Library(), library);
    source.enable(account, ids(library));
    const std::vector<SyncOperation> imported = source.operations(account);
    ASSERT_GE(imported.size(), 2u);

    SyncDatabase store(root());
    store.enable(account, {});
    store.commitLocal(Library(), Library(), std::nullopt, {{*Uuid::parse(account), imported}});
    EXPECT_TRUE(store.operations(account).empty());
    EXPECT_TRUE(store.pending(account, 500).empty());
    EXPECT_TRUE(store.projection(account).library.projects.empty());
    ASSERT_EQ(store.histories().size(), 1u);
    EXPECT_EQ(store.histories()[0].operations, imported);

    SyncOperation changed = imported[1];
    changed.value = "another text under the same id";
    expectStoreError([&] { store.accept(account, {changed}, 1, Library()); }, SyncStoreError::Case::archiveMismatch);
    EXPECT_TRUE(store.operations(account).empty());

    const SyncProjection pulled = store.accept(account, imported, 1, Library());
    EXPECT_EQ(pulled.library, library);
    EXPECT_EQ(store.operations(account), imported);
    EXPECT_EQ(store.histories()[0].operations, imported) << "a pulled operation is listed twice";
}

// A file made before the kept operations and the store's own snapshots had tables opens, gets
// them, and counts its automatic snapshots as its own.
TEST_F(SyncDatabaseTest, AnOlderFileGetsTheLaterTables)
{
    const Library first = sampleLibrary(12, 1);
    Library second = first;
    second.projects[0].title = "second";
    {
        SyncDatabase store(root());
        store.commitLocal(Library(), first);
        store.commitLocal(first, second);
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(root()).filePath("halvo-store.sqlite")).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE kept_operations; DROP TABLE own_snapshots", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SyncDatabase store(root());
    EXPECT_EQ(store.read(), second);
    Library third = second;
    third.projects[0].title = "third";
    store.commitLocal(second, third); // the day's snapshot is the adopted one
    const std::vector<SyncRecovery> snapshots = store.recoverySnapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].library, first);
    EXPECT_TRUE(store.histories().empty());
}

TEST_F(SyncDatabaseTest, AnAutomaticSnapshotHoldsThePreviousLibrary)
{
    SyncDatabase store(root());
    const Library first = sampleLibrary(12, 1);
    store.commitLocal(Library(), first);
    EXPECT_TRUE(store.recoverySnapshots().empty()); // the empty library is not kept
    Library second = first;
    second.projects[0].title = "second";
    store.commitLocal(first, second);
    Library third = second;
    third.projects[0].title = "third";
    store.commitLocal(second, third);
    const auto snapshots = store.recoverySnapshots();
    ASSERT_EQ(snapshots.size(), 1u); // one a day
    EXPECT_EQ(snapshots[0].reason, "auto");
    EXPECT_EQ(snapshots[0].library, first);
}

TEST_F(SyncDatabaseTest, UnknownSchemaVersionIsRefused)
{
    { SyncDatabase store(root()); }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(root()).filePath("halvo-store.sqlite")).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = '2' WHERE key = 'schema_version'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    expectStoreError([&] { SyncDatabase store(root()); }, SyncStoreError::Case::archiveMismatch);
}

TEST_F(SyncDatabaseTest, DamagedDatabaseFileIsADatabaseError)
{
    const QString path = QDir(root()).filePath("halvo-store.sqlite");
    {
        SyncDatabase store(root());
        store.commitLocal(Library(), sampleLibrary());
    }
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    std::string bytes = fileBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i)
        bytes[i] = char(0x5a);
    writeFile(path, bytes);
    expectStoreError([&] { SyncDatabase store(root()); }, SyncStoreError::Case::database);
    writeFile(path, "garbage");
    expectStoreError([&] { SyncDatabase store(root()); }, SyncStoreError::Case::database);
}

TEST_F(SyncDatabaseTest, ReadEncodedIsTheCanonicalTextOfTheCurrentRevision)
{
    SyncDatabase store(root());
    EXPECT_EQ(*store.readEncoded(), Codec::encode(Library()));
    const Library base = sampleLibrary(6, 2);
    store.commitLocal(Library(), base);
    EXPECT_EQ(*store.readEncoded(), Codec::encode(base));
    const std::shared_ptr<const std::string> held = store.readEncoded();

    // A commit through another connection: the text follows the stored revision, and bytes
    // handed out before stay as they were.
    Library edited = base;
    edited.projects[1].title = "edited elsewhere";
    SyncDatabase(root()).commitLocal(base, edited);
    EXPECT_EQ(*store.readEncoded(), Codec::encode(edited));
    EXPECT_EQ(*held, Codec::encode(base));
    // Read once, then kept while the revision stays.
    EXPECT_EQ(store.readEncoded(), store.readEncoded());

    // Re-projection after pulled operations.
    store.enable(account, {edited.projects[0].id});
    const auto log = store.operations(account);
    const Uuid takeID = edited.projects[0].acts[0].shots[1].takes[0].id;
    auto notes = std::find_if(log.begin(), log.end(), [&](const SyncOperation &op) {
        return op.recordID == takeID && op.path == "/notes";
    });
    ASSERT_NE(notes, log.end());
    const SyncProjection projection = store.accept(account, {editOf(*notes, "pulled")}, 3, store.read());
    EXPECT_EQ(*store.readEncoded(), Codec::encode(projection.library));
    EXPECT_EQ(*store.readEncoded(), Codec::encode(SyncDatabase(root()).read()));

    // The compatibility copy written from those bytes is the library's own file.
    ASSERT_TRUE(DiskStore::write(projection.library, jsonPath(), *store.readEncoded()));
    EXPECT_EQ(fileBytes(jsonPath()), Codec::encode(projection.library));
    EXPECT_EQ(DiskStore::read(jsonPath()), projection.library);
}

// The compatibility records as stores written before saves held the folder's lock left them:
// each opens with the stored library, merges nothing, and saves again.
TEST_F(SyncDatabaseTest, CopyRecordsLeftByEarlierSavesStillOpen)
{
    Library first = sampleLibrary(1, 1), second = first, third = first;
    second.projects[0].title = "second";
    third.projects[0].title = "third";
    const struct {
        const char *name;
        bool announced; // json_projection_next names the file's bytes
        bool recorded;  // json_projection_hash names them
    } rows[] = {
        {"a finished save", false, true},
        {"a save stopped between its rename and its record", true, false},
        {"a save whose record another store's overwrote", false, false},
    };
    for (const auto &row : rows) {
        QDir(root()).removeRecursively();
        {
            SyncDatabase store(root());
            store.commitLocal(Library(), first);
            store.writeJSONProjection(first);
            store.commitLocal(first, second);
            if (row.recorded) {
                store.writeJSONProjection(second);
            } else {
                ASSERT_TRUE(DiskStore::write(second, jsonPath()));
                store.setTransferValue("json_projection_stamp", std::nullopt);
                if (row.announced)
                    store.setTransferValue("json_projection_next", Codec::hash(fileBytes(jsonPath())));
            }
        }
        SyncDatabase store(root());
        EXPECT_EQ(store.read(), second) << row.name;
        EXPECT_NO_THROW(store.checkJSONProjection()) << row.name;
        store.commitLocal(second, third);
        EXPECT_NO_THROW(store.writeJSONProjection(third)) << row.name;
        EXPECT_EQ(DiskStore::read(jsonPath()), third) << row.name;
        EXPECT_EQ(SyncDatabase(root()).read(), third) << row.name;
    }
}

TEST_F(SyncDatabaseTest, AnOutsideEditIsSeenAtOpenEvenWithTheVerifiedStampsSizeAndTimes)
{
    Library base = sampleLibrary(1, 1);
    base.projects[0].title = "Title A";
    Library outside = base;
    outside.projects[0].title = "Title B";
    {
        SyncDatabase store(root());
        store.commitLocal(Library(), base);
        ASSERT_TRUE(DiskStore::write(base, jsonPath()));
        // Past the clock tick of the write, so that the stamp is trusted and kept.
        timespec written {}, now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &written);
        do
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        while (now.tv_sec == written.tv_sec && now.tv_nsec == written.tv_nsec);
        do
            ::clock_gettime(CLOCK_REALTIME_COARSE, &written);
        while (now.tv_sec == written.tv_sec && now.tv_nsec == written.tv_nsec);
        store.markJSONProjection(fileBytes(jsonPath()));
        ASSERT_TRUE(store.transferValue("json_projection_stamp").has_value());
        EXPECT_NO_THROW(store.checkJSONProjection());
    }
    // Unchanged: the open trusts the stamp, and the file still checks.
    {
        SyncDatabase store(root());
        EXPECT_EQ(store.read(), base);
        EXPECT_NO_THROW(store.checkJSONProjection());
    }
    // Rewritten in place with the same size and the old modification time: the change time moved.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(jsonPath()).constData(), &before), 0);
    const std::string edited = Codec::encode(outside);
    ASSERT_EQ(edited.size(), std::size_t(before.st_size));
    {
        QFile file(jsonPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(edited.data(), qint64(edited.size()));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(jsonPath()).constData(), times, 0), 0);
    // Merged in: the differing project is kept beside the stored one.
    const Library merged = SyncDatabase(root()).read();
    ASSERT_EQ(merged.projects.size(), 2u);
    EXPECT_EQ(merged.projects[0].title, "Title A");
    EXPECT_EQ(merged.projects[1].title, "Title B");
}

TEST_F(SyncDatabaseTest, OpeningRemovesOnlyTheStoresOwnStaleTemporaryFiles)
{
    const Library first = synctest::sampleLibrary(3, 1);
    {
        SyncDatabase store(root());
        store.commitLocal(Library(), first);
        store.writeJSONProjection(first);
    }
    // What writers stopped between two names of one file leave behind, beside files that only
    // look alike.
    const QStringList stale = {"library.json.tmp-0a1b2c3d", "library.json.previous.tmp-ffee0012",
                               "library.json.previous.link"};
    const QStringList kept = {"library.json.backup", "library.json.AbCdEf", "library.json.tmp-notes",
                              "library.json.tmp-0A1B2C3D", "library.json.tmp-0a1b2c3d.txt",
                              "other.json.tmp-0a1b2c3d", "library.json.tmp-0a1b2c3"};
    const auto place = [&] {
        for (const QString &name : stale + kept)
            writeFile(QDir(root()).filePath(name), "{}");
        QDir(root()).mkdir("library.json.tmp-00000000"); // not a file
    };
    const auto present = [&](const QStringList &names) {
        QStringList found;
        for (const QString &name : names)
            if (QFileInfo::exists(QDir(root()).filePath(name)))
                found << name;
        return found.join(' ').toStdString();
    };
    place();
    {
        // A compatibility write in progress (it holds the folder's lock) keeps its files.
        const int folder = ::open(QFile::encodeName(root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX), 0);
        SyncDatabase store(root());
        ::close(folder);
        EXPECT_EQ(present(stale), stale.join(' ').toStdString());
    }
    SyncDatabase store(root());
    EXPECT_EQ(present(stale), "");
    EXPECT_EQ(present(kept), kept.join(' ').toStdString());
    EXPECT_TRUE(QFileInfo(QDir(root()).filePath("library.json.tmp-00000000")).isDir());
    EXPECT_EQ(DiskStore::read(jsonPath()), first);
    EXPECT_EQ(store.read(), first);
}

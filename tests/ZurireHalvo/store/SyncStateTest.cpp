#include "StoreFixture.h"

#include "model/HalvoError.h"
#include "sync/Backup.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QSignalSpy>

#include <sqlite3.h>

namespace halvo::test {

namespace {

struct FakeCloud : CloudClient {
    struct Counts {
        int resume = 0, schedule = 0, suspend = 0, pause = 0, logins = 0;
        HalvoStore *attached = nullptr;
    };
    explicit FakeCloud(std::shared_ptr<Counts> c, HalvoStore *store) : counts(std::move(c))
    {
        counts->attached = store;
    }
    void resume() override { ++counts->resume; }
    void schedule() override { ++counts->schedule; }
    void suspend() override { ++counts->suspend; }
    void pause() override
    {
        ++counts->pause;
        counts->attached->syncStatus().setState("paused");
    }
    void acceptLogin(const CloudLoginSession &session) override
    {
        ++counts->logins;
        counts->attached->syncStatus().setAccount(session.userID);
        counts->attached->syncStatus().setDetail("Signed in.");
    }
    void attach(HalvoStore *store) override { counts->attached = store; }
    std::shared_ptr<Counts> counts;
};

const std::string accountA = "0f6e2b5c-3d1a-4e8f-9b7a-2c4d6e8f0a1b";
const std::string accountB = "7a1c9e3b-5d2f-4a6b-8c0d-1e3f5a7b9c2d";

} // namespace

class SyncStateTest : public StoreTest {
protected:
    StorePlatform cloudPlatform()
    {
        StorePlatform p = platform();
        p.cloudFactory = [this](HalvoStore &store) -> std::unique_ptr<CloudClient> {
            return std::make_unique<FakeCloud>(counts, &store);
        };
        return p;
    }
    std::shared_ptr<FakeCloud::Counts> counts = std::make_shared<FakeCloud::Counts>();
};

TEST_F(SyncStateTest, CloudClientIsStartedAndNudgedAfterCommits)
{
    HalvoStore store(folder(), cloudPlatform());
    store.cloudLink().start();
    EXPECT_EQ(counts->resume, 1);
    const Uuid id = store.addProject("P", "");
    EXPECT_EQ(counts->schedule, 1);
    store.updateProject(id, [](Project &p) { p.title = "x"; });
    store.flush();
    EXPECT_EQ(counts->schedule, 2);
}

TEST_F(SyncStateTest, ReadOnlyStoreNeverStartsTheClient)
{
    QDir().mkpath(folder());
    writeFile(QDir(folder()).filePath("halvo-store.sqlite"), std::string(2048, 'z'));
    HalvoStore store(folder(), cloudPlatform());
    store.cloudLink().start();
    EXPECT_FALSE(store.cloudLink().client());
    EXPECT_EQ(counts->resume, 0);
}

TEST_F(SyncStateTest, SharingValuesArePersistedAndUnseenUpdatesDerived)
{
    auto store = open();
    const Uuid p1 = Uuid::random(), p2 = Uuid::random();
    store->sharing().updateAccess({accessFor(p1, "editor"), accessFor(p2, "viewer", false)});
    SharedProjectOverview o1;
    o1.projectID = p1;
    o1.sharedID = Uuid::random();
    SharedProjectOverview o2 = o1;
    o2.projectID = p2;
    store->sharing().updateOverview({o1, o2});
    ASSERT_EQ(store->sharing().overview().size(), 1u); // inactive access: no entry
    EXPECT_TRUE(store->sharing().overviewDate());

    SharedProjectUpdate zero{p1, 0, Uuid::random(), "a@example.com"};
    store->sharing().rememberUpdates({zero});
    EXPECT_FALSE(store->sharing().overview()[0].update);
    EXPECT_TRUE(store->sharing().updates().empty());

    SharedProjectUpdate five{p1, 5, Uuid::random(), "a@example.com"};
    store->sharing().rememberUpdates({five});
    ASSERT_EQ(store->sharing().updates().size(), 1u);
    store->sharing().acknowledgeUpdates({five});
    EXPECT_TRUE(store->sharing().updates().empty());
    store->sharing().acknowledgeUpdates({SharedProjectUpdate{p1, 3, Uuid::random(), "a"}});
    EXPECT_EQ(store->sharing().seen().at(p1), 5);
    const std::string seen = *store->database()->transferValue("sharing/seen");
    EXPECT_EQ(seen, "{\"" + p1.text() + "\":\"5\"}");

    // Everything comes back at the next start.
    const auto overview = store->sharing().overview();
    store.reset();
    auto again = open();
    EXPECT_EQ(again->sharing().overview(), overview);
    EXPECT_EQ(again->sharing().seen().at(p1), 5);
    EXPECT_EQ(again->sharing().hints(), (std::set<Uuid>{p1, p2}));
    EXPECT_EQ(again->sharing().accessList().size(), 2u);
}

TEST_F(SyncStateTest, InvalidAccessListIsRefusedAndNothingChanges)
{
    auto store = open();
    SharedProjectAccess bad = accessFor(Uuid::random(), "admin");
    EXPECT_THROW(store->sharing().updateAccess({bad}), HalvoError);
    EXPECT_TRUE(store->sharing().accessList().empty());
    EXPECT_TRUE(store->sharing().hints().empty());
}

TEST_F(SyncStateTest, PulledOperationsBecomeTheSavedLibrary)
{
    Uuid project;
    std::vector<SyncOperation> operations;
    {
        auto source = open("source");
        source->database()->enable(accountA, {});
        source->syncStatus().setAccount(accountA);
        project = source->addProject("From the cloud", "");
        operations = source->database()->operations(accountA);
    }
    HalvoStore store(folder("target"), cloudPlatform());
    store.database()->enable(accountA, {});
    const Uuid local = store.addProject("Local", "");
    store.updateProject(local, [](Project &p) { p.notes = "pending edit"; });
    const std::size_t entries = store.undoHistory().count();
    store.cloudLink().receive(operations, 1, accountA);
    EXPECT_TRUE(store.project(project));
    EXPECT_EQ(store.project(local)->notes, "pending edit");
    EXPECT_EQ(store.library(), store.savedLibrary());
    EXPECT_EQ(store.undoHistory().count(), entries);
}

TEST_F(SyncStateTest, ResolvingNeedsPermission)
{
    auto store = open();
    store->preferences().setLanguage("en");
    const Uuid project = store->addProject("Shared", "");
    store->sharing().updateAccess({accessFor(project, "editor")});
    SyncConflict conflict;
    conflict.recordID = project;
    conflict.projectID = project;
    conflict.kind = "project";
    conflict.path = "@deleted";
    store->cloudLink().resolve(conflict, SyncValue(true), std::nullopt);
    EXPECT_EQ(*store->notices().error(), "Current permissions do not allow resolving shared revisions.");
    // Keeping the project is allowed; without an account it fails with the sign-in text.
    store->notices().setError(std::nullopt);
    store->cloudLink().resolve(conflict, SyncValue(false), std::nullopt);
    EXPECT_EQ(*store->notices().error(), SyncStoreError::description(SyncStoreError::Case::invalidSession));
}

TEST_F(SyncStateTest, AccountSpacesAreOpenedAndReturnedFrom)
{
    {
        SyncDatabase base(folder());
        base.enable(accountA, {});
    }
    HalvoStore store(folder(), cloudPlatform());
    store.preferences().setLanguage("en");
    const Uuid mine = store.addProject("Base library", "");
    store.checkpoint();
    store.addAct(mine);

    CloudLoginSession session;
    session.userID = QString::fromStdString(accountB).toUpper().toStdString();
    store.cloudLink().openAccountSpace(session);
    const QString space = QDir(folder()).filePath("Accounts/" + QString::fromStdString(accountB));
    EXPECT_EQ(store.root(), space);
    EXPECT_TRUE(store.library().projects.empty());
    EXPECT_EQ(store.undoHistory().count(), 0u);
    EXPECT_EQ(store.syncStatus().state(), "paused");
    EXPECT_EQ(store.syncStatus().account(), accountB);
    EXPECT_EQ(*store.notices().notice(), "This account\u2019s separate library is open. Existing data is "
                               "retained; enable sync in Settings.");
    EXPECT_EQ(counts->attached, &store);
    EXPECT_EQ(counts->logins, 1);
    EXPECT_EQ(*store.database()->transferValue("bound_account"), accountB);
    EXPECT_FALSE(settings->contains("HalvoActiveAccount-v1")); // explicit folder: not remembered

    session.userID = accountA;
    store.cloudLink().openAccountSpace(session);
    EXPECT_EQ(store.root(), folder());
    ASSERT_EQ(store.library().projects.size(), 1u);
    EXPECT_EQ(store.library().projects[0].title, "Base library");
    EXPECT_EQ(counts->suspend, 1); // the first space's client
}

TEST_F(SyncStateTest, AccountSpaceRefusals)
{
    HalvoStore store(folder(), cloudPlatform());
    store.addProject("Kept", "");
    CloudLoginSession session;
    session.userID = "not a uuid";
    EXPECT_THROW(store.cloudLink().openAccountSpace(session), SyncStoreError);
    session.userID = accountB;
    store.syncStatus().setSyncing(true);
    EXPECT_THROW(store.cloudLink().openAccountSpace(session), SyncStoreError);
    store.syncStatus().setSyncing(false);
    // A space bound to another account is refused.
    {
        SyncDatabase other(QDir(folder()).filePath("Accounts/" + QString::fromStdString(accountB)));
        other.setTransferValue("bound_account", accountA);
    }
    try {
        store.cloudLink().openAccountSpace(session);
        FAIL();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }
    EXPECT_EQ(store.root(), folder());
    EXPECT_EQ(store.library().projects.size(), 1u);
}

TEST_F(SyncStateTest, FailingHintsAfterAMergeLeaveTheStoreInStep)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    // Make every later write of the hints fail inside the local store.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder()).filePath("halvo-store.sqlite").toUtf8().constData(), &db),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER no_hints BEFORE INSERT ON transfer WHEN "
                               "NEW.key = 'sharing/hints' BEGIN SELECT RAISE(ABORT, 'hints'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    Library other;
    other.projects.push_back(Project::make("Imported"));
    const std::string bytes =
        SyncFullBackup::make(other, {}, {}, {}, {}, std::vector<Uuid>{Uuid::random()}).encode();
    const MergeReport report = store->backups().mergeBackupData(bytes);
    EXPECT_EQ(report.added, 1);
    EXPECT_TRUE(store->notices().error()); // the hints failure is shown
    EXPECT_EQ(store->savedLibrary(), store->library());
    EXPECT_EQ(store->database()->read(), store->library());
    store->updateProject(project, [](Project &p) { p.notes = "later"; });
    EXPECT_TRUE(store->flush());
}

} // namespace halvo::test

namespace halvo::test {

TEST_F(SyncStateTest, ConflictsAreListedResolvedAsOneUndoStepAndNarrowedToExistingRecords)
{
    auto a = open("a");
    a->database()->enable(accountA, {});
    a->syncStatus().setAccount(accountA);
    const Uuid project = a->addProject("Start", "");
    auto b = open("b");
    b->database()->enable(accountA, {});
    b->syncStatus().setAccount(accountA);
    b->cloudLink().receive(a->database()->operations(accountA), 1, accountA);
    ASSERT_TRUE(b->project(project));

    // Both devices change the title before they meet again.
    a->updateProject(project, [](Project &p) { p.title = "From A"; });
    ASSERT_TRUE(a->flush());
    b->updateProject(project, [](Project &p) { p.title = "From B"; });
    ASSERT_TRUE(b->flush());
    b->cloudLink().receive(a->database()->operations(accountA), 2, accountA);
    ASSERT_EQ(b->syncStatus().conflicts().size(), 1u);
    const SyncConflict conflict = b->syncStatus().conflicts()[0];
    EXPECT_EQ(conflict.path, "/title");

    // A stale preview is refused with the review text.
    b->preferences().setLanguage("en");
    b->cloudLink().resolve(conflict, SyncValue("From B"), std::set<Uuid>{});
    EXPECT_EQ(*b->notices().error(), "Sync versions have changed. Preview the differences again before "
                           "choosing. Existing content and history are retained.");

    const std::size_t entries = b->undoHistory().count();
    b->notices().setError(std::nullopt);
    b->cloudLink().resolve(conflict, SyncValue("Chosen"), std::nullopt);
    EXPECT_FALSE(b->notices().error());
    EXPECT_EQ(b->project(project)->title, "Chosen");
    EXPECT_TRUE(b->syncStatus().conflicts().empty());
    EXPECT_EQ(b->library(), b->savedLibrary());
    EXPECT_EQ(b->undoHistory().count(), entries + 1);
    b->undo();
    EXPECT_NE(b->project(project)->title, "Chosen");
}

TEST_F(SyncStateTest, ConflictOfARecordDeletedLocallyIsNoLongerListed)
{
    auto a = open("a");
    a->database()->enable(accountA, {});
    a->syncStatus().setAccount(accountA);
    const Uuid project = a->addProject("Start", "");
    const Uuid act = a->addAct(project);
    ASSERT_TRUE(a->flush());
    auto b = open("b");
    b->database()->enable(accountA, {});
    b->syncStatus().setAccount(accountA);
    b->cloudLink().receive(a->database()->operations(accountA), 1, accountA);
    a->updateAct(project, act, [](Act &x) { x.title = "A's act"; });
    ASSERT_TRUE(a->flush());
    b->updateAct(project, act, [](Act &x) { x.title = "B's act"; });
    ASSERT_TRUE(b->flush());
    b->cloudLink().receive(a->database()->operations(accountA), 2, accountA);
    ASSERT_EQ(b->syncStatus().conflicts().size(), 1u);
    EXPECT_EQ(b->syncStatus().conflicts()[0].recordID, act);

    b->deletions().request(act);
    ASSERT_TRUE(b->deletions().pending());
    ASSERT_TRUE(b->deletions().deleteRecord(*b->deletions().pending(), b->deletions().operationIDs()));
    EXPECT_TRUE(b->syncStatus().conflicts().empty());
}

TEST_F(SyncStateTest, SharingStateWithoutADatabaseStaysInMemory)
{
    writeFile(folder(), "blocking");
    auto store = open();
    ASSERT_FALSE(store->hasDatabase());
    const Uuid project = Uuid::random();
    store->sharing().updateAccess({accessFor(project, "owner")});
    EXPECT_EQ(store->sharing().accessList().size(), 1u);
    EXPECT_TRUE(store->sharing().hints().contains(project));
    store->sharing().acknowledgeUpdates({SharedProjectUpdate{project, 4, Uuid::random(), "x"}});
    EXPECT_EQ(store->sharing().seen().at(project), 4);
}

// Each value the cloud client writes is announced once when it changes, never when it stays,
// and never through another value's signal; the property forms show what was written.
TEST_F(SyncStateTest, SyncStatusAnnouncesEachValueOnlyWhenItChanges)
{
    auto store = open();
    StoreSyncStatus &sync = store->syncStatus();
    EXPECT_EQ(sync.state(), "local");
    SyncConflict conflict;
    conflict.recordID = Uuid::random();
    conflict.path = "/title";
    using Signal = void (StoreSyncStatus::*)();
    const Signal every[] = {&StoreSyncStatus::stateChanged, &StoreSyncStatus::detailChanged,
                              &StoreSyncStatus::accountChanged, &StoreSyncStatus::syncingChanged,
                              &StoreSyncStatus::conflictsChanged};
    struct Case {
        Signal signal;
        std::function<void()> write;
        const char *property; // its Qt property form, if any
        QVariant shown;
    };
    const Case cases[] = {
        {&StoreSyncStatus::stateChanged, [&] { sync.setState("synced"); }, "state", QStringLiteral("synced")},
        {&StoreSyncStatus::detailChanged, [&] { sync.setDetail("Offline."); }, "detail", QStringLiteral("Offline.")},
        {&StoreSyncStatus::accountChanged, [&] { sync.setAccount(accountA); }, "account",
         QString::fromStdString(accountA)},
        {&StoreSyncStatus::syncingChanged, [&] { sync.setSyncing(true); }, "syncing", true},
        {&StoreSyncStatus::conflictsChanged, [&] { sync.setConflicts({conflict}); }, nullptr, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const Signal signal : every)
            spies.push_back(std::make_unique<QSignalSpy>(&sync, signal));
        c.write();
        c.write();
        for (std::size_t i = 0; i < std::size(every); ++i)
            EXPECT_EQ(spies[i]->size(), every[i] == c.signal ? 1 : 0) << (c.property ? c.property : "conflicts");
        if (c.property) {
            EXPECT_EQ(sync.property(c.property), c.shown) << c.property;
        }
    }
    EXPECT_EQ(sync.conflicts(), std::vector<SyncConflict>{conflict});
}

} // namespace halvo::test

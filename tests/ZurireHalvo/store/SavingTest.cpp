#include "StoreFixture.h"

#include "model/Codec.h"
#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"
#include "sync/Sqlite.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace halvo::test {

namespace {

QString jsonPath(const HalvoStore &store)
{
    return QDir(store.root()).filePath("library.json");
}

} // namespace

TEST_F(StoreTest, TypingBurstCommitsOnceAfterTheDebounce)
{
    auto store = open();
    const Uuid id = store->addProject("T", "");
    QSignalSpy commits(store.get(), &HalvoStore::committed);
    QSignalSpy library(store.get(), &HalvoStore::libraryChanged);
    for (char c : std::string("abcde"))
        store->updateProject(id, [c](Project &p) { p.title.push_back(c); });
    EXPECT_EQ(library.count(), 5);
    EXPECT_EQ(commits.count(), 0);
    EXPECT_TRUE(store->saving().pending());
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(store->undoHistory().count(), 1u); // only addProject's checkpoint
    EXPECT_TRUE(commits.wait(2000));
    QTest::qWait(50);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(SyncDatabase(store->root()).read().projects[0].title, "Tabcde");
    EXPECT_EQ(DiskStore::read(jsonPath(*store)).projects[0].title, "Tabcde");
}

TEST_F(StoreTest, FlushSupersedesThePendingSaveAndSkipsWhenNothingChanged)
{
    auto store = open();
    const Uuid id = store->addProject("T", "");
    store->updateProject(id, [](Project &p) { p.title = "now"; });
    QSignalSpy commits(store.get(), &HalvoStore::committed);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(commits.count(), 1);
    EXPECT_FALSE(store->saving().pending());
    EXPECT_TRUE(store->flush());
    QTest::qWait(StoreSaving::delayMilliseconds + 100);
    EXPECT_EQ(commits.count(), 1);
}

TEST_F(StoreTest, CompatibilityCopyFollowsSavesAndKeepsThePrevious)
{
    auto store = open();
    const Uuid id = store->addProject("First", "");
    const std::string first = readFile(jsonPath(*store));
    store->updateProject(id, [](Project &p) { p.title = "Second"; });
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(jsonPath(*store) + ".previous"), first);
    EXPECT_EQ(DiskStore::read(jsonPath(*store)).projects[0].title, "Second");

    // A removed copy is written again by the next flush, even without a change.
    QFile::remove(jsonPath(*store));
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(QFileInfo::exists(jsonPath(*store)));
}

TEST_F(StoreTest, OutsideEditOfTheCopyIsKeptAndReported)
{
    auto store = open();
    store->preferences().setLanguage("en");
    const Uuid id = store->addProject("Mine", "");
    Library outside = store->library();
    outside.projects[0].notes = "edited outside";
    writeFile(jsonPath(*store), Codec::encode(outside));
    store->updateProject(id, [](Project &p) { p.title = "Program"; });
    EXPECT_TRUE(store->flush());
    ASSERT_TRUE(store->notices().error());
    EXPECT_EQ(store->notices().error()->rfind("Main database saved; compatibility snapshot not updated: ", 0), 0u);
    EXPECT_FALSE(store->saving().failed());
    EXPECT_EQ(DiskStore::read(jsonPath(*store)).projects[0].notes, "edited outside");
    EXPECT_EQ(store->database()->read().projects[0].title, "Program");
    // A later successful save leaves that message alone: it is not the save failure text.
    store->updateProject(id, [](Project &p) { p.title = "Again"; });
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->notices().error());
}

TEST_F(StoreTest, ConcurrentWriterIsDetectedAndTheEditKept)
{
    auto store = open();
    const Uuid id = store->addProject("Base", "");
    {
        SyncDatabase other(store->root());
        Library changed = other.read();
        changed.projects[0].notes = "other process";
        other.commitLocal(other.read(), changed);
    }
    store->updateProject(id, [](Project &p) { p.title = "Mine"; });
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->saving().failed());
    ASSERT_TRUE(store->notices().error());
    EXPECT_NE(store->notices().error()->find("Another process changed the library."), std::string::npos);
    EXPECT_EQ(store->project(id)->title, "Mine");
    EXPECT_FALSE(store->flush()); // every later save refuses the same way
}

TEST_F(StoreTest, FailedSaveMessageIsClearedBySuccess)
{
    writeFile(folder(), "blocking file");
    auto store = open();
    store->addProject("P", "");
    EXPECT_FALSE(store->flush());
    ASSERT_TRUE(store->notices().error());
    // The folder becomes usable: the next save opens the store and clears its own message.
    QFile::remove(folder());
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->saving().failed());
    EXPECT_FALSE(store->notices().error());
    EXPECT_TRUE(store->saving().savedAt());
}

TEST_F(StoreTest, SaveOutcomeIsAnnouncedOnlyWhenItChanges)
{
    writeFile(folder(), "blocking file");
    auto store = open();
    const Uuid id = store->addProject("P", "");
    StoreSaving &saving = store->saving();
    QSignalSpy failed(&saving, &StoreSaving::failedChanged);
    QSignalSpy savedAt(&saving, &StoreSaving::savedAtChanged);
    const auto changeElsewhere = [&] {
        SyncDatabase other(store->root());
        Library changed = other.read();
        changed.projects[0].notes = "other process";
        other.commitLocal(other.read(), changed);
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        int failedAnnouncements;
        int savedAtAnnouncements;
        bool failed;
    };
    const Step steps[] = {
        {"a save into a blocked folder", [&] { store->flush(); }, 0, 0, true},
        {"the folder freed and saved", [&] { QFile::remove(folder()); ASSERT_TRUE(store->flush()); }, 1, 1, false},
        {"a save with nothing changed", [&] { ASSERT_TRUE(store->flush()); }, 0, 0, false},
        {"a save refused after another writer",
         [&] {
             changeElsewhere();
             store->updateProject(id, [](Project &p) { p.title = "mine"; });
             store->flush();
         },
         1, 0, true},
        {"the same refusal again", [&] { store->flush(); }, 0, 0, true},
    };
    for (const Step &step : steps) {
        failed.clear();
        savedAt.clear();
        step.act();
        EXPECT_EQ(failed.size(), step.failedAnnouncements) << step.what;
        EXPECT_EQ(savedAt.size(), step.savedAtAnnouncements) << step.what;
        EXPECT_EQ(saving.failed(), step.failed) << step.what;
    }
}

TEST_F(StoreTest, RefusedEditIsKeptAsDraftAndLibraryUnchanged)
{
    auto store = open();
    store->preferences().setLanguage("en");
    const Uuid id = store->addProject("Shared", "");
    store->sharing().updateAccess({accessFor(id, "viewer")});
    const Library before = store->library();
    store->updateProject(id, [](Project &p) { p.title = "typed"; });
    EXPECT_EQ(store->library(), before);
    ASSERT_TRUE(store->notices().error());
    EXPECT_EQ(*store->notices().error(), "This project is read only or access was removed. Your draft is "
                               "retained in local recovery/full v2 backups and was not uploaded.");
    const auto kept = drafts(*store);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().reason, "permission-draft");
    EXPECT_EQ(kept.back().library.projects[0].title, "typed");

    // Hinted without an access record: refused as well.
    const Uuid other = store->addProject("Hinted", "");
    store->sharing().updateAccess({});
    store->notices().setError(std::nullopt);
    EXPECT_TRUE(store->sharing().hints().contains(id));
    store->updateProject(id, [](Project &p) { p.title = "again"; });
    EXPECT_TRUE(store->notices().error());
    EXPECT_TRUE(store->project(other));
}

TEST_F(StoreTest, RefusedProjectDoesNotBlockSavingTheOthers)
{
    auto store = open();
    const Uuid shared = store->addProject("Shared", "");
    const Uuid mine = store->addProject("Mine", "");
    store->sharing().updateAccess({accessFor(shared, "editor")});
    store->updateProject(shared, [](Project &p) { p.title = "unsaved shared edit"; });
    store->updateProject(mine, [](Project &p) { p.title = "my edit"; });
    // Access becomes read-only while both edits are unsaved.
    store->sharing().updateAccess({accessFor(shared, "viewer")});
    const std::size_t draftsBefore = drafts(*store).size();
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->notices().error());
    const auto kept = drafts(*store);
    ASSERT_EQ(kept.size(), draftsBefore + 1);
    EXPECT_EQ(kept.back().library.projects[0].title, "unsaved shared edit");
    // The permitted project is saved; the refused one is back at its saved version.
    const Library stored = SyncDatabase(store->root()).read();
    EXPECT_EQ(stored.projects[1].title, "my edit");
    EXPECT_EQ(stored.projects[0].title, "Shared");
    EXPECT_EQ(store->project(shared)->title, "Shared");
    // Later saves work and store no further drafts.
    store->updateProject(mine, [](Project &p) { p.title = "later"; });
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->saving().failed());
    EXPECT_EQ(drafts(*store).size(), draftsBefore + 1);
}

TEST_F(StoreTest, PermissionTestForRemovalNeedsOwner)
{
    auto store = open();
    const Uuid id = store->addProject("Shared", "");
    store->sharing().updateAccess({accessFor(id, "editor")});
    store->updateProject(id, [](Project &p) { p.notes = "editors may edit"; });
    EXPECT_TRUE(store->flush());
    Library removed = store->library();
    removed.projects.clear();
    store->setLibrary(removed);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->saving().failed());
    // The project an editor may not delete is put back; nothing was removed from the store.
    EXPECT_TRUE(store->project(id));
    EXPECT_EQ(SyncDatabase(store->root()).read().projects.size(), 1u);
}

} // namespace halvo::test

namespace halvo::test {

// A refused change leaves memory only once a recovery draft holds it; otherwise it would be lost.
TEST_F(StoreTest, RefusedEditsStayInMemoryWhenNoDraftCouldBeKept)
{
    struct Case {
        const char *name;
        bool withFolder;
    };
    for (const Case c : {Case{"draft refused by the local store", true}, Case{"no data folder", false}}) {
        SCOPED_TRACE(c.name);
        auto store = std::make_unique<HalvoStore>(c.withFolder ? folder(c.name) : QString(), platform());
        store->preferences().setLanguage("en");
        const Uuid shared = store->addProject("Shared", "");
        store->sharing().updateAccess({accessFor(shared, "editor")});
        store->updateProject(shared, [](Project &p) { p.title = "typed"; });
        if (c.withFolder) {
            ASSERT_TRUE(store->flush());
            store->updateProject(shared, [](Project &p) { p.title = "typed later"; });
            sqlite::Connection db(QFile::encodeName(QDir(store->root()).filePath(
                                      QString::fromLatin1(SyncDatabase::fileName)))
                                      .toStdString());
            db.exec("CREATE TRIGGER no_drafts BEFORE INSERT ON recovery "
                    "BEGIN SELECT RAISE(ABORT, 'drafts refused'); END");
        }
        store->sharing().updateAccess({accessFor(shared, "viewer")});
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(store->saving().failed());
        ASSERT_TRUE(store->notices().error());
        ASSERT_TRUE(store->project(shared));
        EXPECT_EQ(store->project(shared)->title, c.withFolder ? "typed later" : "typed");
        if (c.withFolder) {
            EXPECT_NE(store->notices().error()->find("drafts refused"), std::string::npos) << *store->notices().error();
            EXPECT_EQ(SyncDatabase(store->root()).read().projects[0].title, "typed");
        }
    }
}

} // namespace halvo::test

namespace halvo::test {

namespace {

// Makes every record of the compatibility copy's hash fail, as on a full disk, while the rest of
// the store (and the file itself) can still be written.
void failHashRecords(const QString &root, bool fail)
{
    sqlite::Connection db(QFile::encodeName(QDir(root).filePath(SyncDatabase::fileName)).toStdString());
    db.exec(fail ? "CREATE TRIGGER fail_hash BEFORE INSERT ON transfer WHEN NEW.key = 'json_projection_hash' "
                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"
                 : "DROP TRIGGER fail_hash");
}

} // namespace

TEST_F(StoreTest, ACopyWrittenWithoutItsHashRecordedStaysTheStoresOwn)
{
    const std::string account = "0f6e2b5c-3d1a-4e8f-9b7a-2c4d6e8f0a1b";
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "debounced save" : "flush");
        const QString name = background ? "background" : "flushed";
        std::size_t logged = 0;
        {
            auto store = open(name);
            store->preferences().setLanguage("en");
            const Uuid a = store->addProject("A", "");
            store->addProject("B", "");
            store->database()->enable(account, {});
            ASSERT_TRUE(store->flush());
            failHashRecords(store->root(), true);
            store->updateProject(a, [](Project &p) { p.title = "written, not recorded"; });
            if (background) {
                QSignalSpy commits(store.get(), &HalvoStore::committed);
                ASSERT_TRUE(commits.wait(2000));
                QTest::qWait(50);
            } else {
                ASSERT_TRUE(store->flush());
            }
            ASSERT_TRUE(store->notices().error());
            EXPECT_NE(store->notices().error()->find("compatibility snapshot not updated"), std::string::npos);
            EXPECT_EQ(DiskStore::read(jsonPath(*store)).projects[0].title, "written, not recorded");
            failHashRecords(store->root(), false);

            // The next saves write the copy again: it is the store's own, not an outside edit.
            store->notices().setError(std::nullopt);
            store->updateProject(a, [](Project &p) { p.notes = "next"; });
            ASSERT_TRUE(store->flush());
            EXPECT_FALSE(store->notices().error()) << *store->notices().error();
            EXPECT_EQ(DiskStore::read(jsonPath(*store)), store->library());
            logged = store->database()->operations(account).size();

            // Failing again, and the store committed past that copy before the program stopped.
            failHashRecords(store->root(), true);
            store->updateProject(a, [](Project &p) { p.title = "copy"; });
            ASSERT_TRUE(store->flush());
            failHashRecords(store->root(), false);
            Library later = store->database()->read();
            later.projects[0].title = "committed later";
            store->database()->commitLocal(store->database()->read(), later);
            logged = store->database()->operations(account).size();
        }
        // The open does not take the program's own stale copy for an outside edit.
        auto reopened = open(name);
        EXPECT_FALSE(reopened->notices().error());
        ASSERT_EQ(reopened->library().projects.size(), 2u);
        EXPECT_EQ(reopened->library().projects[0].title, "committed later");
        EXPECT_EQ(reopened->database()->operations(account).size(), logged);
        reopened->updateProject(reopened->library().projects[0].id, [](Project &p) { p.notes = "after"; });
        ASSERT_TRUE(reopened->flush());
        EXPECT_FALSE(reopened->notices().error());
        EXPECT_EQ(DiskStore::read(jsonPath(*reopened)), reopened->library());
    }
}

} // namespace halvo::test

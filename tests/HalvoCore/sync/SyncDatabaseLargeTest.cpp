// Commits of libraries large enough that the store encodes and compares them on helper threads:
// the same results and the same errors, in the same order, as for a small library.

#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/DiskStore.h"
#include "sync/Sha256.h"

#include "model/Codec.h"
#include "model/CodecParallel.h"

#include <QDir>
#include <QFileInfo>

using namespace halvo;
using namespace halvo::synctest;

namespace {

// Three large projects of plain shots and takes (few allocations: the sanitizer runs record
// each one) and a small one, projects[1], the one edited and logged.
Library largeLibrary()
{
    std::mt19937_64 random(9077);
    Library library = sampleLibrary(77, 4);
    for (std::size_t p : {0, 2, 3}) {
        SharedList<Shot> &shots = library.projects[p].acts[0].shots;
        for (int i = 0; i < 340; ++i) {
            Shot s;
            s.id = seededID(random);
            s.code = std::to_string(i + 1);
            for (int t = 0; t < 4; ++t) {
                HalvoTake take;
                take.id = seededID(random);
                take.number = t + 1;
                take.createdAt = Date{700000000.0 + t};
                s.takes.push_back(take);
            }
            shots.push_back(s);
        }
    }
    return library;
}

const std::string invalidText("\xff\xfe", 2);

class SyncDatabaseLarge : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.filePath("data"); }
    // The parameter: a library coded on helper threads, or a small one.
    Library library() const { return GetParam() ? largeLibrary() : sampleLibrary(78, 2); }

    static void editTake(Library &library, const std::string &notes)
    {
        library.projects[1].acts[0].shots.back().takes.back().notes = notes;
    }
};

TEST(SyncDatabaseLargeFixture, IsCodedOnHelperThreads)
{
    EXPECT_GE(Codec::parallel::records(largeLibrary()), Codec::parallel::minimumRecords);
    EXPECT_LT(Codec::parallel::records(sampleLibrary(78, 2)), Codec::parallel::minimumRecords);
}

TEST_P(SyncDatabaseLarge, CommitsStoreLogAndCacheTheLibrary)
{
    SyncDatabase store(root());
    const Library first = library();
    store.commitLocal(Library(), first);
    store.enable(account, {first.projects[1].id});
    Library current = first;
    for (int round = 0; round < 3; ++round) {
        Library next = current;
        editTake(next, "round " + std::to_string(round));
        store.commitLocal(current, next);
        EXPECT_EQ(store.read(), next);
        EXPECT_EQ(*store.readEncoded(), Codec::encode(next));
        current = next;
    }
    EXPECT_EQ(store.revision(), 5);
    EXPECT_EQ(SyncDatabase(root()).read(), current);
    const Uuid edited = current.projects[1].acts[0].shots.back().takes.back().id;
    int edits = 0;
    for (const SyncOperation &op : store.operations(account))
        if (op.recordID == edited && op.path == "/notes")
            ++edits;
    EXPECT_EQ(edits, 4); // created, then three edits
    const Library projected = store.projection(account).library;
    ASSERT_EQ(projected.projects.size(), 1u);
    EXPECT_EQ(projected.projects[0], current.projects[1]);
}

TEST_P(SyncDatabaseLarge, StaleExpectedIsConcurrentEditAndStoresNothing)
{
    SyncDatabase first(root());
    SyncDatabase second(root());
    const Library stored = library();
    first.commitLocal(Library(), stored);
    first.enable(account, {stored.projects[1].id});
    Library mine = stored;
    editTake(mine, "mine");
    Library stale = stored;
    editTake(stale, "stale");
    const std::size_t logged = first.operations(account).size();
    // Through the other connection's cache and through the stored text.
    for (SyncDatabase *store : {&first, &second}) {
        expectStoreError([&] { store->commitLocal(stale, mine); }, SyncStoreError::Case::concurrentEdit);
        expectStoreError([&] { store->commitLocal(Library(), mine); }, SyncStoreError::Case::concurrentEdit);
    }
    EXPECT_EQ(first.revision(), 2);
    EXPECT_EQ(first.operations(account).size(), logged);
    EXPECT_EQ(second.read(), stored);
    // The failed commits left the caches right.
    second.commitLocal(stored, mine);
    EXPECT_EQ(first.read(), mine);
    Library again = mine;
    editTake(again, "again");
    first.commitLocal(mine, again);
    EXPECT_EQ(second.read(), again);
    EXPECT_EQ(SyncDatabase(root()).read(), again);
}

// An invalid library first, then a value that cannot be written, then a stale expected.
TEST_P(SyncDatabaseLarge, ErrorsComeInTheirOrder)
{
    SyncDatabase store(root());
    const Library stored = library();
    store.commitLocal(Library(), stored);
    store.enable(account, {stored.projects[1].id});
    Library unwritable = stored;
    editTake(unwritable, invalidText);
    Library invalid = unwritable;
    invalid.format = "doc";
    Library stale = stored;
    editTake(stale, "stale");
    expectError<HalvoError>([&] { store.commitLocal(stale, invalid); }, HalvoError::Case::invalidBackup);
    EXPECT_THROW(store.commitLocal(stale, unwritable), EncodingError);
    EXPECT_THROW(store.commitLocal(stored, unwritable), EncodingError);
    Library edited = stored;
    editTake(edited, "edited");
    expectStoreError([&] { store.commitLocal(stale, edited); }, SyncStoreError::Case::concurrentEdit);
    EXPECT_EQ(store.revision(), 2);
    EXPECT_EQ(store.read(), stored);
    store.commitLocal(stored, edited);
    EXPECT_EQ(SyncDatabase(root()).read(), edited);
}

// The compatibility copy's record holds the hash of the bytes given, whether they are the
// committed ones or not, and an open afterwards finds nothing to merge.
TEST_P(SyncDatabaseLarge, TheCompatibilityCopyIsRecordedByItsOwnHash)
{
    SyncDatabase store(root());
    const Library first = library();
    store.commitLocal(Library(), first);
    ASSERT_TRUE(DiskStore::write(first, store.libraryJSONPath(), *store.readEncoded()));
    const std::optional<std::string> bytes = DiskStore::readBytes(store.libraryJSONPath());
    ASSERT_TRUE(bytes);
    store.markJSONProjection(*bytes);
    EXPECT_EQ(store.transferValue("json_projection_hash"), sync::sha256(*bytes));
    EXPECT_NO_THROW(store.checkJSONProjection());

    Library next = first;
    editTake(next, "next");
    store.commitLocal(first, next);
    const std::string other = Codec::encode(first) + " ";
    store.markJSONProjection(other);
    EXPECT_EQ(store.transferValue("json_projection_hash"), sync::sha256(other));
    expectStoreError([&] { store.checkJSONProjection(); }, SyncStoreError::Case::concurrentEdit);

    const std::string committed = *store.readEncoded();
    ASSERT_TRUE(DiskStore::write(next, store.libraryJSONPath(), committed));
    store.markJSONProjection(committed);
    EXPECT_EQ(store.transferValue("json_projection_hash"), sync::sha256(committed));
    const std::int64_t revision = store.revision();
    SyncDatabase reopened(root());
    EXPECT_EQ(reopened.revision(), revision);
    EXPECT_EQ(reopened.read(), next);
}

// The compatibility copy of a large library: validated beside the reading of the old file, the
// validation's error first, nothing changed by a refused write.
TEST_P(SyncDatabaseLarge, TheCompatibilityCopyIsCheckedBeforeAnythingChanges)
{
    const QString path = dir.filePath("copy/library.json");
    const Library first = library();
    Library second = first;
    editTake(second, "second");
    ASSERT_TRUE(DiskStore::write(first, path, Codec::encode(first)));
    ASSERT_TRUE(DiskStore::write(second, path, Codec::encode(second)));
    EXPECT_EQ(DiskStore::readBytes(path + ".previous"), Codec::encode(first));
    Library invalid = second;
    invalid.projects[1].acts[0].shots[0].imageKey = "../escape";
    expectError<HalvoError>([&] { DiskStore::write(invalid, path); }, HalvoError::Case::invalidBackup);
    EXPECT_EQ(DiskStore::readBytes(path), Codec::encode(second));
    EXPECT_EQ(DiskStore::readBytes(path + ".previous"), Codec::encode(first));
    // In a folder's place the file cannot be read: an invalid library still fails as invalid.
    const QString blocked = dir.filePath("blocked/library.json");
    QDir().mkpath(blocked);
    expectError<HalvoError>([&] { DiskStore::write(invalid, blocked); }, HalvoError::Case::invalidBackup);
    EXPECT_THROW(DiskStore::write(second, blocked), SyncStoreError);
    // An invalid library never creates the folder.
    const QString fresh = dir.filePath("fresh/library.json");
    expectError<HalvoError>([&] { DiskStore::write(invalid, fresh); }, HalvoError::Case::invalidBackup);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("fresh")));
    EXPECT_TRUE(DiskStore::write(second, fresh));
    EXPECT_EQ(DiskStore::read(fresh), second);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SyncDatabaseLarge, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Large" : "Small";
                         });

} // namespace

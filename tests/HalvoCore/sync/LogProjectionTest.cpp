// The fast projection paths against the plain one: the flat index of SyncGraph::project against
// projectIndexed over LogIndex on random logs, and the store's projection of its rows (read on
// several threads once the log is long) against SyncGraph::project of its operations, broken
// rows included.

#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/SyncGraph.h"
#include "sync/SyncGraphIndex.h"
#include "sync/UuidText.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <random>

using namespace halvo;
using namespace halvo::synctest;

namespace {

const Uuid device = *Uuid::parse("DDDDDDDD-0000-4000-8000-00000000000D");

TEST(OperationUuidText, ReadsExactlyWhatUuidParseReads)
{
    const std::vector<std::string> bases = {"0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D",
                                            "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d",
                                            "FfFfFfFf-0000-9999-aAaA-f0F0f0F0f0F0"};
    for (const std::string &base : bases) {
        Uuid id;
        ASSERT_TRUE(uuidtext::parse(base, id)) << base;
        EXPECT_EQ(id, *Uuid::parse(base));
        // Every byte value at every position: accepted exactly when Uuid::parse accepts, with the
        // same bytes.
        for (std::size_t at = 0; at < base.size(); ++at) {
            for (int c = 0; c < 256; ++c) {
                std::string text = base;
                text[at] = char(c);
                Uuid fast;
                const bool accepted = uuidtext::parse(text, fast);
                const std::optional<Uuid> plain = Uuid::parse(text);
                ASSERT_EQ(accepted, plain.has_value()) << "position " << at << " byte " << c;
                if (accepted) {
                    EXPECT_EQ(fast, *plain);
                }
            }
        }
    }
    Uuid id;
    for (std::string_view text : {std::string_view(), std::string_view("0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3"),
                                  std::string_view("0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D0"),
                                  std::string_view("0A1B2C3D4E5F-4A6B-8C7D-8E9F0A1B2C3D-")})
        EXPECT_FALSE(uuidtext::parse(text, id)) << text;
}

// A seeded log with what real histories rarely hold: concurrent heads (some with ids alike but for
// their last bytes), parents in other groups, repeated ids (the same and different content),
// cycles, deletions and their undoing, values the records do not decode, shuffled delivery.
std::vector<SyncOperation> randomLog(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    const Library base = sampleLibrary(seed, 2);
    std::vector<SyncOperation> log = SyncGraph::changes(Library(), base, {}, device, ids(base));
    const std::size_t seeded = log.size();
    auto any = [&](std::size_t from = 0) -> const SyncOperation & {
        return log[from + random() % (log.size() - from)];
    };
    const int extra = 150 + int(random() % 150);
    for (int k = 0; k < extra; ++k) {
        SyncOperation op = any();
        op.id = seededID(random);
        op.deviceID = seededID(random);
        switch (random() % 10) {
        case 0: // a repeat of an earlier operation
            log.push_back(any());
            continue;
        case 1: // an id repeated with other content
            op.id = any().id;
            op.value = "other " + std::to_string(k);
            break;
        case 2: // a deletion, or its undoing
            op.path = std::string(SyncPath::deleted);
            op.value = random() % 3 != 0;
            break;
        case 3: // a value the record does not decode
            op.value = std::int64_t(k);
            break;
        case 4: // a cycle
            op.parents = {op.id};
            log.push_back(op);
            continue;
        case 5: { // beside an earlier operation, with an id differing from its only in the last bytes
            const SyncOperation &base = any();
            op = base;
            op.id.bytes[15] = std::uint8_t(op.id.bytes[15] ^ (1 + k % 255));
            op.id.bytes[9] = std::uint8_t(op.id.bytes[9] ^ (k % 2));
            op.value = "beside " + std::to_string(k);
            log.push_back(op);
            continue;
        }
        default:
            op.value = "edit " + std::to_string(k);
            break;
        }
        // Parents: none, the last operations of the log (often the same record and path), or
        // anything at all.
        std::vector<Uuid> parents;
        const int count = int(random() % 3);
        for (int i = 0; i < count; ++i)
            parents.push_back(random() % 2 ? log[log.size() - 1 - random() % std::min<std::size_t>(log.size(), 8)].id
                                           : any(seeded / 2).id);
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        op.parents = std::move(parents);
        log.push_back(std::move(op));
    }
    if (random() % 2)
        std::shuffle(log.begin(), log.end(), random);
    return log;
}

TEST(LogProjection, FlatIndexGivesThePlainProjection)
{
    std::size_t conflicts = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const std::vector<SyncOperation> log = randomLog(seed);
        const SyncProjection flat = SyncGraph::project(log);
        ASSERT_EQ(flat, SyncGraph::projectIndexed(SyncGraph::LogIndex(log))) << "seed " << seed;
        conflicts += flat.conflicts.size();
    }
    EXPECT_GT(conflicts, 0u); // the logs do hold conflicts
}

// A store whose log holds the seeded library plus pulled chains of notes edits, two of them
// concurrent, and a shot deleted while another device edited one of its takes.
class StoredLogTest : public ::testing::TestWithParam<std::size_t> {
protected:
    QTemporaryDir dir;
    std::unique_ptr<SyncDatabase> store;

    void SetUp() override
    {
        store = std::make_unique<SyncDatabase>(dir.filePath("data"));
        const Library base = sampleLibrary(3, 2);
        store->commitLocal(Library(), base);
        store->enable(account, ids(base));
        const std::vector<SyncOperation> log = store->operations(account);
        std::vector<const SyncOperation *> notes;
        for (const SyncOperation &op : log)
            if (op.kind == "take" && op.path == "/notes")
                notes.push_back(&op);
        ASSERT_GT(notes.size(), 4u);
        std::mt19937_64 random(11);
        std::map<Uuid, Uuid> head;
        for (const SyncOperation *op : notes)
            head[op->recordID] = op->id;
        std::vector<SyncOperation> pulled;
        const Uuid other = seededID(random);
        auto edit = [&](const SyncOperation &base, const std::string &value) {
            SyncOperation op = base;
            op.id = seededID(random);
            op.deviceID = other;
            op.parents = {head[base.recordID]};
            op.value = value;
            return op;
        };
        while (log.size() + pulled.size() < GetParam()) {
            const SyncOperation &base = *notes[random() % notes.size()];
            pulled.push_back(edit(base, "revised " + std::to_string(pulled.size())));
            head[base.recordID] = pulled.back().id;
        }
        // Two concurrent edits of one take's notes.
        pulled.push_back(edit(*notes[0], "left"));
        pulled.push_back(edit(*notes[0], "right"));
        // The shot of another take deleted, unaware of an edit of that take.
        const SyncOperation &take = *notes[notes.size() / 2];
        SyncOperation tombstone = take;
        tombstone.id = seededID(random);
        tombstone.deviceID = other;
        tombstone.recordID = *take.parentID;
        tombstone.kind = "shot";
        tombstone.path = std::string(SyncPath::deleted);
        tombstone.value = true;
        for (const SyncOperation &op : log)
            if (op.recordID == *take.parentID)
                tombstone.parentID = op.parentID;
        ASSERT_NE(tombstone.parentID, take.parentID);
        tombstone.parents = {};
        pulled.push_back(edit(take, "edited while deleted"));
        pulled.push_back(tombstone);
        store->accept(account, pulled, 1, store->read());
    }

    // The text of the row at log position `seq` (from 1) through a connection of its own.
    std::string rowText(std::int64_t seq) { return onRow(seq, nullptr); }
    void setRow(std::int64_t seq, const std::string &text) { onRow(seq, &text); }

    std::string onRow(std::int64_t seq, const std::string *replacement)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(QDir(dir.filePath("data")).filePath("halvo-store.sqlite"));
        EXPECT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        std::string text;
        if (!replacement) {
            EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT json FROM operations ORDER BY seq LIMIT 1 OFFSET ?", -1,
                                         &statement, nullptr),
                      SQLITE_OK);
            sqlite3_bind_int64(statement, 1, seq - 1);
            EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
            text.assign(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                        std::size_t(sqlite3_column_bytes(statement, 0)));
        } else {
            EXPECT_EQ(sqlite3_prepare_v2(db,
                                         "UPDATE operations SET json = ? WHERE seq = "
                                         "(SELECT seq FROM operations ORDER BY seq LIMIT 1 OFFSET ?)",
                                         -1, &statement, nullptr),
                      SQLITE_OK);
            sqlite3_bind_text(statement, 1, replacement->data(), int(replacement->size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, seq - 1);
            EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return text;
    }
};

TEST_P(StoredLogTest, StoreProjectionIsTheProjectionOfItsOperations)
{
    const std::vector<SyncOperation> log = store->operations(account);
    ASSERT_GE(log.size(), GetParam());
    const SyncProjection projection = store->projection(account);
    EXPECT_EQ(projection, SyncGraph::project(log));
    EXPECT_EQ(projection, SyncGraph::projectIndexed(SyncGraph::LogIndex(log)));
    // The concurrent notes and the deletion beside an edit.
    ASSERT_EQ(projection.conflicts.size(), 2u);
    std::vector<std::string> paths;
    for (const SyncConflict &conflict : projection.conflicts)
        paths.push_back(conflict.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/notes", "@delete-edit"}));
}

TEST_P(StoredLogTest, ABrokenRowAnywhereIsAnArchiveMismatchAndChangesNothing)
{
    const SyncProjection before = store->projection(account);
    const std::int64_t rows = std::int64_t(store->operations(account).size());
    struct Damage {
        const char *name;
        std::string (*apply)(const std::string &);
    };
    const Damage damages[] = {
        {"not JSON", [](const std::string &) { return std::string("{\"id\":"); }},
        {"unknown key", [](const std::string &t) { return t.substr(0, t.size() - 1) + ",\"extra\":1}"; }},
        {"parents not an array",
         [](const std::string &t) {
             std::string out = t;
             const std::size_t at = out.find("\"parents\":[");
             out.replace(at, 11, "\"parents\":{\"a\":[");
             out.insert(out.find(']', at) + 1, "}");
             return out;
         }},
        {"duplicate key in the value",
         [](const std::string &t) {
             std::string out = t;
             const std::size_t at = out.find("\"value\":");
             const std::size_t end = out.find(",\"version\"", at);
             out.replace(at + 8, end - at - 8, "{\"a\":1,\"a\":2}");
             return out;
         }},
        {"id not a UUID",
         [](const std::string &t) {
             std::string out = t;
             out[out.find("\"id\":\"") + 7] = 'G';
             return out;
         }},
    };
    for (const std::int64_t seq : {std::int64_t(1), rows / 2, rows}) {
        for (const Damage &damage : damages) {
            SCOPED_TRACE(std::string(damage.name) + " at row " + std::to_string(seq));
            const std::string old = rowText(seq);
            setRow(seq, damage.apply(old));
            expectStoreError([&] { store->projection(account); }, SyncStoreError::Case::archiveMismatch);
            expectStoreError([&] { store->operations(account); }, SyncStoreError::Case::archiveMismatch);
            setRow(seq, old);
        }
    }
    EXPECT_EQ(store->projection(account), before);
}

// A project of many acts is put together an act per thread: the acts in their order, moved and
// removed ones too, each whole.
TEST(StoredLogAssembly, ALargeProjectKeepsItsActsInOrder)
{
    QTemporaryDir dir;
    SyncDatabase store(dir.filePath("data"));
    std::mt19937_64 random(21);
    Library library = sampleLibrary(5, 1);
    auto &acts = library.projects[0].acts;
    for (int a = 0; a < 6; ++a) {
        Act act;
        act.id = seededID(random);
        act.title = "Act " + std::to_string(acts.size() + 1);
        for (int i = 0; i < 160; ++i)
            act.shots.push_back(shot(random, i, 4));
        acts.push_back(std::move(act));
    }
    store.commitLocal(Library(), library);
    store.enable(account, ids(library));
    Library edited = library;
    std::vector<Act> order = edited.projects[0].acts.toVector();
    order.erase(order.begin() + 3);
    std::rotate(order.begin(), order.begin() + 4, order.begin() + 5);
    order[0].shots[7].takes[2].notes = "moved along";
    edited.projects[0].acts = std::move(order);
    const auto expectProjected = [&](const Library &expected) {
        const SyncProjection projection = store.projection(account);
        ASSERT_EQ(projection.library.projects.size(), 1u);
        EXPECT_EQ(projection.library.projects[0], expected.projects[0]);
        EXPECT_EQ(projection, SyncGraph::project(store.operations(account)));
    };
    store.commitLocal(library, edited);
    expectProjected(edited);
    store.commitLocal(edited, library); // the removed act back in its place
    expectProjected(library);

    // Two devices' concurrent notes of one take: the conflict is found wherever its record is
    // decided, as the plain projection finds it.
    const std::vector<SyncOperation> log = store.operations(account);
    const auto last = std::find_if(log.rbegin(), log.rend(),
                                   [](const SyncOperation &op) { return op.kind == "take" && op.path == "/notes"; });
    ASSERT_NE(last, log.rend());
    std::vector<SyncOperation> pulled;
    for (const char *text : {"left", "right"}) {
        SyncOperation op = *last;
        op.id = seededID(random);
        op.deviceID = device;
        op.parents = {last->id};
        op.value = text;
        pulled.push_back(op);
    }
    store.accept(account, pulled, 1, store.read());
    const SyncProjection projection = store.projection(account);
    ASSERT_EQ(projection.conflicts.size(), 1u);
    EXPECT_EQ(projection.conflicts[0].recordID, last->recordID);
    EXPECT_EQ(projection, SyncGraph::projectIndexed(SyncGraph::LogIndex(store.operations(account))));
}

// Short logs are read on the calling thread, long ones in batches on helper threads.
INSTANTIATE_TEST_SUITE_P(Lengths, StoredLogTest, ::testing::Values(std::size_t(0), std::size_t(9000)),
                         [](const auto &info) { return info.param ? "Long" : "Short"; });

} // namespace

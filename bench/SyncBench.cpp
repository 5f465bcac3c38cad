// The local store against the bare cost of the same bytes through SQLite, the file system and
// simdjson: save (one-field commit plus the compatibility copy), projection and open.

#include "Bench.h"
#include "BenchLibrary.h"

#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"

#include "model/Codec.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <simdjson.h>
#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <random>

namespace {

using namespace halvo;

const std::string account = "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d";
constexpr int runs = 7;

std::set<Uuid> projectIDs(const Library &library)
{
    std::set<Uuid> ids;
    for (const Project &p : library.projects)
        ids.insert(p.id);
    return ids;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void writeFile(const QString &path, const std::string &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
        || !file.commit())
        std::abort();
}

std::string readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll().toStdString();
}

// Bare cost of a save: write the bytes to a file, REPLACE them into a one-row table in one
// transaction, parse them with simdjson.
class SaveBaseline {
public:
    SaveBaseline(const QString &folder, const std::string &json) : m_folder(folder), m_json(json)
    {
        check(sqlite3_open(QFile::encodeName(folder + "/baseline.sqlite").constData(), &m_db), m_db);
        check(sqlite3_exec(m_db, "PRAGMA page_size = 65536; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                                 "CREATE TABLE doc (id INTEGER PRIMARY KEY, json TEXT NOT NULL)",
                           nullptr, nullptr, nullptr),
              m_db);
        check(sqlite3_prepare_v2(m_db, "REPLACE INTO doc (id, json) VALUES (1, ?)", -1, &m_statement, nullptr), m_db);
    }
    ~SaveBaseline()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    double once()
    {
        return bench::timed([&] {
            writeFile(m_folder + "/baseline.json", m_json);
            check(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), m_db);
            sqlite3_bind_text64(m_statement, 1, m_json.data(), m_json.size(), SQLITE_STATIC, SQLITE_UTF8);
            check(sqlite3_step(m_statement), m_db);
            sqlite3_reset(m_statement);
            check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), m_db);
            simdjson::dom::element root;
            if (m_parser.parse(m_json.data(), m_json.size()).get(root))
                std::abort();
        });
    }

private:
    QString m_folder;
    const std::string &m_json;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    simdjson::dom::parser m_parser;
};

// What the application store does after every save.
void saveAndCopy(SyncDatabase &store, const Library &expected, const Library &value)
{
    store.commitLocal(expected, value);
    // The bytes just committed, encoded once for both copies.
    store.writeJSONProjection(value, *store.readEncoded());
}

struct Prepared {
    QTemporaryDir dir;
    Library library = bench::largeLibrary();
    std::unique_ptr<SyncDatabase> store;

    Prepared()
    {
        store = std::make_unique<SyncDatabase>(dir.filePath("data"));
        store->commitLocal(Library(), library);
        store->enable(account, projectIDs(library));
        store->writeJSONProjection(library);
    }
};

int saveBench(const std::vector<std::string> &)
{
    Prepared prepared;
    const std::string json = Codec::encode(prepared.library);
    std::printf("library JSON: %.1f MB, %zu operations logged\n", double(json.size()) / 1e6,
                prepared.store->operations(account).size());
    // The edited copy is made, and the replaced library freed, outside the timed save.
    Library current = prepared.library;
    int counter = 0;
    const auto edited = [&] {
        Library next = current;
        next.projects[0].acts[0].shots[0].takes[0].notes = "edit " + std::to_string(++counter);
        return next;
    };
    const auto saveOnce = [&](const std::function<void(const Library &)> &save) {
        Library next = edited();
        const double seconds = bench::timed([&] { save(next); });
        current = std::move(next);
        return seconds;
    };
    std::vector<double> commits;
    for (int i = 0; i < runs; ++i)
        commits.push_back(saveOnce([&](const Library &next) { prepared.store->commitLocal(current, next); }));
    SaveBaseline baseline(prepared.dir.path(), json);
    const bench::Paired paired = bench::interleaved(
        runs, [&] { return saveOnce([&](const Library &next) { saveAndCopy(*prepared.store, current, next); }); },
        [&] { return baseline.once(); });
    bench::report("commitLocal (one field, median)", bench::median(commits));
    bench::reportPaired("commitLocal + compatibility copy", "baseline: file + SQLite REPLACE + simdjson",
                        "save_ratio", paired);
    return 0;
}

int projectBench(const std::vector<std::string> &)
{
    QTemporaryDir dir;
    bench::LibraryShape shape;
    shape.projects = 1;
    shape.shotsPerProject = 800;
    shape.callSheets = 4;
    const Library library = bench::largeLibrary(shape);
    SyncDatabase store(dir.filePath("data"));
    store.commitLocal(Library(), library);
    store.enable(account, projectIDs(library));
    std::vector<SyncOperation> log = store.operations(account);
    // Fill up to 200,000 operations with chains of notes edits pulled from another device.
    std::vector<const SyncOperation *> notes;
    for (const SyncOperation &op : log)
        if (op.kind == "take" && op.path == "/notes")
            notes.push_back(&op);
    std::mt19937_64 random(7);
    std::map<Uuid, Uuid> head;
    for (const SyncOperation *op : notes)
        head[op->recordID] = op->id;
    std::vector<SyncOperation> pulled;
    const Uuid device = Uuid::random();
    while (log.size() + pulled.size() < 200000) {
        const SyncOperation &base = *notes[random() % notes.size()];
        SyncOperation op = base;
        op.id = Uuid::random();
        op.deviceID = device;
        op.parents = {head[base.recordID]};
        op.value = "revised " + std::to_string(pulled.size());
        head[base.recordID] = op.id;
        pulled.push_back(std::move(op));
    }
    store.accept(account, pulled, 1, store.read());
    const std::size_t count = store.operations(account).size();
    std::printf("log: %zu operations\n", count);

    SyncProjection projection;
    std::vector<SyncOperation> decoded = store.operations(account);
    const double projectOnly = bench::bestOf(runs, [&] { projection = SyncGraph::project(decoded); });

    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(dir.filePath("data/halvo-store.sqlite")).constData(), &db,
                          SQLITE_OPEN_READONLY, nullptr),
          db);
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT json FROM operations NOT INDEXED WHERE account = ? ORDER BY seq", -1, &statement, nullptr), db);
    simdjson::dom::parser parser;
    std::size_t rows = 0;
    const auto baseline = [&] {
        return bench::timed([&] {
            rows = 0;
            sqlite3_bind_text(statement, 1, account.c_str(), -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
                const int size = sqlite3_column_bytes(statement, 0);
                simdjson::dom::element root;
                if (parser.parse(text, std::size_t(size)).get(root))
                    std::abort();
                ++rows;
            }
            sqlite3_reset(statement);
        });
    };
    const bench::Paired paired = bench::interleaved(
        runs,
        [&] {
            SyncProjection fresh;
            return bench::timed([&] { fresh = store.projection(account); });
        },
        baseline);
    projection = store.projection(account);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rows != count || !projection.conflicts.empty())
        std::abort();
    bench::report("SyncGraph::project (decoded log, best)", projectOnly);
    bench::reportPaired("SyncDatabase::projection (read + project)", "baseline: SELECT rows + simdjson each",
                        "projection_ratio", paired);
    return 0;
}

int openBench(const std::vector<std::string> &)
{
    Prepared prepared;
    const QString root = prepared.dir.filePath("data");
    prepared.store.reset();
    if (!(SyncDatabase(root).read() == prepared.library))
        std::abort();
    simdjson::dom::parser parser;
    const bench::Paired paired = bench::interleaved(
        runs,
        [&] {
            Library read;
            return bench::timed([&] {
                SyncDatabase store(root);
                read = store.read();
            });
        },
        [&] {
            return bench::timed([&] {
                const std::string bytes = readFile(QDir(root).filePath("library.json"));
                simdjson::dom::element element;
                if (parser.parse(bytes.data(), bytes.size()).get(element))
                    std::abort();
            });
        });
    bench::reportPaired("open + read", "baseline: read library.json + simdjson", "open_ratio", paired);
    return 0;
}

HALVO_BENCH("save", saveBench);
HALVO_BENCH("project", projectBench);
HALVO_BENCH("open", openBench);

} // namespace

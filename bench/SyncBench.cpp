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
double saveBaseline(const QString &folder, const std::string &json)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(folder + "/baseline.sqlite").constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA page_size = 65536; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                           "CREATE TABLE doc (id INTEGER PRIMARY KEY, json TEXT NOT NULL)",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(db, "REPLACE INTO doc (id, json) VALUES (1, ?)", -1, &statement, nullptr), db);
    simdjson::dom::parser parser;
    const double best = bench::bestOf(runs, [&] {
        writeFile(folder + "/baseline.json", json);
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        sqlite3_bind_text64(statement, 1, json.data(), json.size(), SQLITE_STATIC, SQLITE_UTF8);
        check(sqlite3_step(statement), db);
        sqlite3_reset(statement);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        simdjson::dom::element root;
        if (parser.parse(json.data(), json.size()).get(root))
            std::abort();
    });
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return best;
}

// What the application store does after every save.
void saveAndCopy(SyncDatabase &store, const Library &expected, const Library &value)
{
    store.commitLocal(expected, value);
    store.checkJSONProjection();
    // The bytes just committed, encoded once for both copies.
    DiskStore::write(value, store.libraryJSONPath(), *store.readEncoded());
    const std::optional<std::string> bytes = DiskStore::readBytes(store.libraryJSONPath());
    if (!bytes)
        std::abort();
    store.markJSONProjection(*bytes);
}

// Best time of `runs` calls of fn(i); what fn returns is dropped after the clock stops, as
// releasing memory is not part of what is measured.
template <class F>
double bestOfKeeping(int runs, F &&fn)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto result = fn(i);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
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
        DiskStore::write(library, store->libraryJSONPath());
        store->markJSONProjection(readFile(store->libraryJSONPath()));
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
    double save = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        Library next = edited();
        save = std::min(save, bench::bestOf(1, [&] { saveAndCopy(*prepared.store, current, next); }));
        current = std::move(next);
    }
    double commitOnly = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        Library next = edited();
        commitOnly = std::min(commitOnly, bench::bestOf(1, [&] { prepared.store->commitLocal(current, next); }));
        current = std::move(next);
    }
    const double baseline = saveBaseline(prepared.dir.path(), json);
    bench::report("commitLocal (one field)", commitOnly);
    bench::report("commitLocal + compatibility copy", save);
    bench::report("baseline: file + SQLite REPLACE + simdjson", baseline);
    std::printf("save_ratio %.2f\n", save / baseline);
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
    const double readAndProject = bench::bestOf(runs, [&] {
        projection = store.projection(account);
    });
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
    const double baseline = bench::bestOf(runs, [&] {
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
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rows != count || !projection.conflicts.empty())
        std::abort();
    bench::report("SyncGraph::project (decoded log)", projectOnly);
    bench::report("SyncDatabase::projection (read + project)", readAndProject);
    bench::report("baseline: SELECT rows + simdjson each", baseline);
    std::printf("projection_ratio %.2f\n", readAndProject / baseline);
    return 0;
}

int openBench(const std::vector<std::string> &)
{
    Prepared prepared;
    const QString root = prepared.dir.filePath("data");
    prepared.store.reset();
    const double open = bestOfKeeping(runs, [&](int) {
        SyncDatabase store(root);
        return store.read();
    });
    if (!(SyncDatabase(root).read() == prepared.library))
        std::abort();
    simdjson::dom::parser parser;
    const double baseline = bench::bestOf(runs, [&] {
        const std::string bytes = readFile(QDir(root).filePath("library.json"));
        simdjson::dom::element element;
        if (parser.parse(bytes.data(), bytes.size()).get(element))
            std::abort();
    });
    bench::report("open + read", open);
    bench::report("baseline: read library.json + simdjson", baseline);
    std::printf("open_ratio %.2f\n", open / baseline);
    return 0;
}

HALVO_BENCH("save", saveBench);
HALVO_BENCH("project", projectBench);
HALVO_BENCH("open", openBench);

} // namespace

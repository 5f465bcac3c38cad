// Opening the store: the schema, the device, the first library; and the key/value state.

#include "sync/SyncDatabaseState.h"

#include "sync/DiskStore.h"
#include "sync/Sha256.h"
#include "sync/Sqlite.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace halvo {

namespace {

constexpr const char *schemaVersion = "1";

constexpr const char *schema = R"(
CREATE TABLE meta      (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE library   (id INTEGER PRIMARY KEY CHECK (id = 1),
                        revision INTEGER NOT NULL, json TEXT NOT NULL, saved REAL NOT NULL);
CREATE TABLE transfer  (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE operations(seq INTEGER PRIMARY KEY AUTOINCREMENT,
                        account TEXT NOT NULL, id TEXT NOT NULL,
                        project_id TEXT NOT NULL, record_id TEXT NOT NULL, parent_id TEXT,
                        kind TEXT NOT NULL, path TEXT NOT NULL, depth INTEGER NOT NULL,
                        json TEXT NOT NULL, uploaded INTEGER NOT NULL DEFAULT 0,
                        UNIQUE (account, id));
CREATE INDEX operations_pending ON operations(account, uploaded, depth, seq);
CREATE INDEX operations_record  ON operations(account, record_id);
CREATE INDEX operations_parent  ON operations(account, parent_id);
CREATE INDEX operations_project ON operations(account, project_id);
CREATE TABLE cursors   (account TEXT PRIMARY KEY, cursor INTEGER NOT NULL);
CREATE TABLE archives  (key TEXT PRIMARY KEY, bytes BLOB NOT NULL);
CREATE TABLE recovery  (id TEXT PRIMARY KEY, created REAL NOT NULL, reason TEXT NOT NULL,
                        json TEXT NOT NULL);
)";

// Tables added to schema version 1 later; created on open where missing.
constexpr const char *keptSchema = R"(
CREATE TABLE IF NOT EXISTS kept_operations(seq INTEGER PRIMARY KEY AUTOINCREMENT,
                        account TEXT NOT NULL, id TEXT NOT NULL, json TEXT NOT NULL,
                        UNIQUE (account, id));
)";
constexpr const char *ownSnapshotsSchema = R"(
CREATE TABLE own_snapshots(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE);
)";

} // namespace

namespace syncdb {

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

void checkOperation(const SyncOperation &op)
{
    try {
        op.check();
    } catch (const DecodingError &) {
        throw HalvoError::invalidBackup();
    }
    for (const std::string &key : op.referencedMediaKeys())
        if (!isMediaKey(key))
            throw HalvoError::invalidBackup();
}

SyncOperation decodeStored(std::string_view text)
{
    try {
        return SyncOperation::decodeStored(text);
    } catch (const DecodingError &) {
        throw SyncStoreError::archiveMismatch();
    } catch (const HalvoError &) {
        throw SyncStoreError::archiveMismatch();
    }
}

Library decodeLibrary(std::string_view text)
{
    Library library = Codec::decode<Library>(text);
    library.validate();
    return library;
}

Library decodeLibraryText(std::string text)
{
    Library library = Codec::decodeLibrary(std::move(text));
    library.validate();
    return library;
}

} // namespace syncdb

using namespace syncdb;

std::optional<std::string> SyncDatabase::State::transfer(std::string_view key)
{
    auto statement = db->prepare("SELECT value FROM transfer WHERE key = ?");
    statement.bind(1, key);
    if (!statement.step())
        return std::nullopt;
    return std::string(statement.text(0));
}

void SyncDatabase::State::setTransfer(std::string_view key, const std::optional<std::string> &value)
{
    if (value) {
        auto statement = db->prepare("INSERT OR REPLACE INTO transfer (key, value) VALUES (?, ?)");
        statement.bind(1, key).bind(2, *value).run();
    } else {
        auto statement = db->prepare("DELETE FROM transfer WHERE key = ?");
        statement.bind(1, key).run();
    }
}

SyncDatabase::SyncDatabase(const QString &root) : m_root(root), m_state(std::make_unique<State>())
{
    std::lock_guard lock(m_mutex);
    const QFileInfo info(root);
    if ((info.exists() && !info.isDir()) || !QDir().mkpath(root))
        throw SyncStoreError::database(("cannot create the data folder " + root).toStdString());
    DiskStore::removeStale(libraryJSONPath());
    const QString path = QDir(root).filePath(QString::fromLatin1(fileName));
    m_state->db = std::make_unique<sqlite::Connection>(QFile::encodeName(path).toStdString());
    sqlite::Connection &db = *m_state->db;
    db.exec("PRAGMA page_size = 65536");
    {
        auto mode = db.prepare("PRAGMA journal_mode = WAL");
        mode.run();
    }
    db.exec("PRAGMA synchronous = FULL");
    // Whole-log reads (projection, backups) run from memory-mapped pages and a larger cache.
    db.exec(mmapPragma);
    db.exec("PRAGMA cache_size = -65536");

    {
        sqlite::Transaction transaction(db);
        auto exists = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
        exists.step();
        if (exists.integer(0) == 0) {
            db.exec(schema);
            auto version = db.prepare("INSERT INTO meta (key, value) VALUES ('schema_version', ?)");
            version.bind(1, std::string_view(schemaVersion)).run();
        } else {
            auto version = db.prepare("SELECT value FROM meta WHERE key = 'schema_version'");
            if (!version.step() || version.text(0) != schemaVersion)
                throw SyncStoreError::archiveMismatch();
        }
        db.exec(keptSchema);
        auto ownKnown = db.prepare(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'own_snapshots'");
        ownKnown.step();
        if (ownKnown.integer(0) == 0) {
            // A file from before the table: its automatic snapshots count as its own.
            db.exec(ownSnapshotsSchema);
            auto adopt = db.prepare(
                "INSERT INTO own_snapshots (id) SELECT id FROM recovery WHERE reason = ? ORDER BY created, id");
            adopt.bind(1, std::string_view(autoReason)).run();
        }
        std::optional<std::string> device = m_state->transfer("device_id");
        std::optional<Uuid> deviceID = device ? Uuid::parse(*device) : std::nullopt;
        if (device && !deviceID)
            throw SyncStoreError::archiveMismatch();
        if (!deviceID) {
            deviceID = Uuid::random();
            m_state->setTransfer("device_id", deviceID->text());
        }
        m_state->device = *deviceID;

        if (!m_state->revision()) {
            const std::optional<std::string> bytes = DiskStore::readBytes(libraryJSONPath());
            Library library;
            if (bytes) {
                library = decodeLibrary(*bytes);
                const std::string hash = sync::sha256(*bytes);
                m_state->keepArchive(hash, *bytes);
                m_state->setTransfer(copyHashKey, hash);
            }
            m_state->storeLibrary(Codec::encode(library));
        }
        transaction.commit();
    }
    mergeOutsideEdit();
}

SyncDatabase::~SyncDatabase() = default;

QString SyncDatabase::folderPath() const { return QFileInfo(libraryJSONPath()).absolutePath(); }

QString SyncDatabase::libraryJSONPath() const { return QDir(m_root).filePath(QString::fromLatin1(libraryFileName)); }

Uuid SyncDatabase::deviceID() const { return m_state->device; }

std::optional<std::string> SyncDatabase::boundAccount() { return transferValue("bound_account"); }

std::optional<std::string> SyncDatabase::transferValue(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    return m_state->transfer(key);
}

void SyncDatabase::setTransferValue(std::string_view key, const std::optional<std::string> &value)
{
    std::lock_guard lock(m_mutex);
    sqlite::Transaction transaction(*m_state->db);
    m_state->setTransfer(key, value);
    transaction.commit();
}

} // namespace halvo

#include "sync/SyncDatabase.h"

#include "sync/DiskStore.h"
#include "sync/Merge.h"
#include "sync/Sha256.h"
#include "sync/Sqlite.h"
#include "sync/SyncGraph.h"
#include "sync/StoredLog.h"
#include "sync/SyncGraphIndex.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/CodecParallel.h"
#include "model/HalvoError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <functional>
#include <future>
#include <unordered_map>

#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>

namespace halvo {

namespace {

// Whole-log reads (projection, backups) run from memory-mapped pages.
constexpr std::string_view mmapPragma = "PRAGMA mmap_size = 1073741824";

constexpr const char *schemaVersion = "1";
constexpr double snapshotInterval = 24 * 60 * 60;
constexpr int keptSnapshots = 30;
constexpr const char *autoReason = "auto";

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

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Pulled and imported operations name media only by valid keys.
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

// The compatibility copy's records in `transfer`: the hash of the bytes last written and checked,
// the stamp they were verified with, and the hash of bytes about to be written (a copy holding
// those is the store's own even when recording them failed after the write). Every store of the
// folder changes them only while holding the folder's lock, from its check of the copy to its
// record of what it wrote.
constexpr std::string_view copyHashKey = "json_projection_hash";
constexpr std::string_view copyStampKey = "json_projection_stamp";
constexpr std::string_view copyNextKey = "json_projection_next";

using DiskStore::FileStamp;
using DiskStore::stampOf;

// A stamp as kept in `transfer` beside the hash it was verified for.
std::string stampText(const std::string &hash, const FileStamp &stamp)
{
    return hash + ' ' + std::to_string(stamp.size) + ' ' + std::to_string(stamp.inode) + ' '
        + std::to_string(stamp.device) + ' ' + std::to_string(stamp.modified) + ' ' + std::to_string(stamp.changed);
}

// The clock file times are taken from. A stamp changed in the same tick as its verification is
// not trusted: a later write in that tick would leave the same times.
long long coarseNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Whether two libraries have the same projects, acts, shots and takes by id, in order: a cheap
// first look before comparing them whole.
bool sameOutline(const Library &a, const Library &b)
{
    if (a.projects.size() != b.projects.size())
        return false;
    for (std::size_t p = 0; p < a.projects.size(); ++p) {
        const Project &x = a.projects[p];
        const Project &y = b.projects[p];
        if (x.id != y.id || x.acts.size() != y.acts.size())
            return false;
        if (x.acts.sharesWith(y.acts))
            continue; // shared storage: the same outline
        for (std::size_t i = 0; i < x.acts.size(); ++i) {
            const SharedList<Shot> &xs = x.acts[i].shots;
            const SharedList<Shot> &ys = y.acts[i].shots;
            if (x.acts[i].id != y.acts[i].id || xs.size() != ys.size())
                return false;
            if (xs.sharesWith(ys))
                continue;
            for (std::size_t k = 0; k < xs.size(); ++k) {
                if (xs[k].id != ys[k].id || xs[k].takes.size() != ys[k].takes.size())
                    return false;
                if (xs[k].takes.sharesWith(ys[k].takes))
                    continue;
                for (std::size_t t = 0; t < xs[k].takes.size(); ++t)
                    if (xs[k].takes[t].id != ys[k].takes[t].id)
                        return false;
            }
        }
    }
    return true;
}

// Whether a value can be the value of its field: set on an otherwise valid record of the
// operation's kind, the record still decodes and the library validates. Order paths and
// "@deleted" are left to the format check.
class FieldCheck {
public:
    static const FieldCheck &instance()
    {
        static const FieldCheck check;
        return check;
    }

    bool fits(const SyncOperation &op) const
    {
        if (op.path.empty() || op.path.front() != '/')
            return true;
        const auto found = m_templates.find(op.kind);
        if (found == m_templates.end())
            return true;
        const Template &t = found->second;
        SyncGraph::RecordMap records = t.records;
        records.at(t.record).fields[op.path] = op.value;
        try {
            const Library library = SyncGraph::assemble(records, t.projects);
            if (SyncGraph::flatten(library).size() != records.size())
                return false; // the record no longer decodes
            library.validate();
        } catch (const DecodingError &) {
            return false;
        } catch (const HalvoError &) {
            return false;
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }

private:
    struct Template {
        SyncGraph::RecordMap records;
        Uuid record;
        std::vector<Uuid> projects;
    };

    FieldCheck()
    {
        Project project = Project::make("project");
        Act act = Act::make("act");
        Shot shot = Shot::make("1", "shot", Parameters{});
        HalvoTake take;
        take.id = Uuid::random();
        CallSheet sheet = CallSheet::make(Date{0.0});
        sheet.timeZoneID = "UTC";
        const CallSheetPerson person = CallSheetPerson::make();
        RelatedFile related;
        related.id = Uuid::random();
        related.name = "file";

        add(SyncKind::library, Library(), SyncGraph::libraryRootID());
        add(SyncKind::project, withProject(project), project.id);
        const HalvoMember member = HalvoMember::make(HalvoRole::producer, "name");
        add(SyncKind::halvo, withProject(withList(project, &Project::halvoMembers, member)), member.id);
        const CastMember cast = CastMember::make("role", "actor");
        add(SyncKind::cast, withProject(withList(project, &Project::castMembers, cast)), cast.id);
        add(SyncKind::related, withProject(withList(project, &Project::relatedFileRecords, related)), related.id);
        Project withSheet = withList(project, &Project::callSheetRecords, sheet);
        add(SyncKind::sheet, withProject(withSheet), sheet.id);
        withSheet.callSheetRecords->front().people.push_back(person);
        add(SyncKind::person, withProject(withSheet), person.id);
        project.acts.push_back(act);
        add(SyncKind::act, withProject(project), act.id);
        project.acts.front().shots.push_back(shot);
        add(SyncKind::shot, withProject(project), shot.id);
        project.acts.front().shots.front().takes.push_back(take);
        add(SyncKind::take, withProject(project), take.id);
    }

    template <class List, class T>
    static Project withList(Project project, std::optional<List> Project::*list, T item)
    {
        (project.*list).emplace().push_back(std::move(item));
        return project;
    }

    static Library withProject(const Project &project)
    {
        Library library;
        library.projects.push_back(project);
        return library;
    }

    void add(std::string_view kind, const Library &library, const Uuid &record)
    {
        library.validate();
        Template t{SyncGraph::flatten(library), record, {}};
        for (const Project &p : library.projects)
            t.projects.push_back(p.id);
        m_templates.emplace(std::string(kind), std::move(t));
    }

    std::map<std::string, Template, std::less<>> m_templates;
};

Library decodeLibrary(std::string_view text)
{
    Library library = Codec::decode<Library>(text);
    library.validate();
    return library;
}

// decodeLibrary, the text freed once parsed.
Library decodeLibraryText(std::string text)
{
    Library library = Codec::decodeLibrary(std::move(text));
    library.validate();
    return library;
}

} // namespace

struct SyncDatabase::State {
    std::unique_ptr<sqlite::Connection> db;

    // A statement of `reusable`, reset with its bindings cleared when the use ends.
    class Reused {
    public:
        explicit Reused(sqlite::Statement &statement) : m_statement(statement) {}
        ~Reused() { m_statement.reset(); }
        Reused(const Reused &) = delete;
        Reused &operator=(const Reused &) = delete;
        sqlite::Statement *operator->() { return &m_statement; }

    private:
        sqlite::Statement &m_statement;
    };
    // Statements run for every operation logged or pulled, prepared once per connection: preparing
    // them anew for each operation took longer than running them. Freed before the connection.
    std::unordered_map<std::string_view, std::unique_ptr<sqlite::Statement>> reusable;
    // `sql` is a literal; its statement is used by one caller at a time.
    Reused reuse(std::string_view sql)
    {
        std::unique_ptr<sqlite::Statement> &statement = reusable[sql];
        if (!statement)
            statement = std::make_unique<sqlite::Statement>(db->prepare(sql));
        return Reused(*statement);
    }

    Uuid device;
    std::int64_t cachedRevision = -1;
    Library cached;
    // The canonical bytes of the stored library at jsonRevision, as last committed or read, and
    // their SHA-256 when it was computed on the way.
    std::int64_t jsonRevision = -1;
    std::shared_ptr<const std::string> json;
    std::string jsonHash;

    void keepJSON(std::int64_t revision, std::string bytes, std::string hash = {})
    {
        json = std::make_shared<const std::string>(std::move(bytes));
        jsonRevision = revision;
        jsonHash = std::move(hash);
    }
    // "library.json" as last hashed: its stamp and hash, so an unchanged file is not hashed again.
    struct Verified {
        FileStamp stamp;
        std::string hash;
    };
    std::optional<Verified> verifiedJSON;

    void verified(const QString &path, const FileStamp &stamp, const std::string &hash, long long before)
    {
        if (stampOf(path) == stamp && stamp.changed < before && stamp.modified < before)
            verifiedJSON = Verified{stamp, hash};
    }
    // The SHA-256 of bytes; those of the last commit were hashed while it was written.
    std::string hashOf(std::string_view bytes) const
    {
        const bool committed = json && !jsonHash.empty() && bytes == std::string_view(*json);
        return committed ? jsonHash : sync::sha256(bytes);
    }

    // What the compatibility copy holds: nothing to check (no file, or no record), the store's
    // own copy (the bytes last recorded, or those of a write that stopped before recording them)
    // with their hash, or anything else (an outside edit). A record only ever names bytes a store
    // of the folder wrote, so "own" holds whatever runs meanwhile; "outside" is only sure while
    // the folder's lock is held.
    struct Copy {
        enum Kind { none, own, outside } kind = none;
        std::string hash;
    };
    Copy examineCopy(const QString &path)
    {
        const std::optional<std::string> recorded = transfer(copyHashKey);
        if (!recorded)
            return {};
        const std::optional<FileStamp> stamp = stampOf(path);
        if (stamp && verifiedJSON && verifiedJSON->stamp == *stamp && verifiedJSON->hash == *recorded)
            return {Copy::own, *recorded};
        const long long before = coarseNow();
        const std::optional<std::string> bytes = DiskStore::readBytes(path);
        if (!bytes)
            return {};
        std::string hash = sync::sha256(*bytes);
        if (hash != *recorded && hash != transfer(copyNextKey))
            return {Copy::outside, std::move(hash)};
        if (stamp && hash == *recorded)
            verified(path, *stamp, hash, before);
        return {Copy::own, std::move(hash)};
    }
    // The hash of the own copy, nothing without one; concurrentEdit for an outside edit.
    std::optional<std::string> ownCopy(const QString &path)
    {
        Copy copy = examineCopy(path);
        if (copy.kind == Copy::outside)
            throw SyncStoreError::concurrentEdit();
        if (copy.kind == Copy::none)
            return std::nullopt;
        return std::move(copy.hash);
    }

    // Before the copy is rewritten (holding the folder's lock): the hash of the bytes about to be
    // written is recorded, and an earlier own write whose record failed becomes the recorded copy,
    // so that the file is always one of the two whatever happens to this write.
    void announceCopy(const QString &path, const std::string &next)
    {
        const std::optional<std::string> held = ownCopy(path);
        sqlite::Transaction transaction(*db);
        if (held && held != transfer(copyHashKey)) {
            setTransfer(copyHashKey, *held);
            setTransfer(copyStampKey, std::nullopt);
        }
        setTransfer(copyNextKey, next);
        transaction.commit();
    }

    // Per account: the project set of the committed log up to a log position.
    std::map<std::string, std::pair<std::int64_t, std::set<Uuid>>> projectSets;

    // Forgets the project sets remembered in a transaction that did not commit: its rows are
    // gone and their sequence numbers are handed out again.
    struct ProjectSetsGuard {
        State &state;
        bool committed = false;
        ~ProjectSetsGuard()
        {
            if (!committed)
                state.projectSets.clear();
        }
    };

    std::optional<std::string> transfer(std::string_view key)
    {
        auto statement = db->prepare("SELECT value FROM transfer WHERE key = ?");
        statement.bind(1, key);
        if (!statement.step())
            return std::nullopt;
        return std::string(statement.text(0));
    }

    void setTransfer(std::string_view key, const std::optional<std::string> &value)
    {
        if (value) {
            auto statement = db->prepare("INSERT OR REPLACE INTO transfer (key, value) VALUES (?, ?)");
            statement.bind(1, key).bind(2, *value).run();
        } else {
            auto statement = db->prepare("DELETE FROM transfer WHERE key = ?");
            statement.bind(1, key).run();
        }
    }

    std::optional<std::int64_t> revision()
    {
        auto statement = db->prepare("SELECT revision FROM library WHERE id = 1");
        if (!statement.step())
            return std::nullopt;
        return statement.integer(0);
    }

    // The stored library; decoded again only when another connection changed it.
    const Library &library()
    {
        const std::optional<std::int64_t> current = revision();
        if (!current)
            throw SyncStoreError::archiveMismatch();
        if (*current != cachedRevision) {
            auto statement = db->prepare("SELECT revision, json FROM library WHERE id = 1");
            if (!statement.step())
                throw SyncStoreError::archiveMismatch();
            cachedRevision = -1;
            cached = decodeLibrary(statement.text(1));
            cachedRevision = statement.integer(0);
        }
        return cached;
    }

    // Whether the stored library equals `expected`. Without a decoded copy at hand the canonical
    // bytes are compared first (equal bytes, equal libraries), which costs less than decoding.
    bool storedEquals(const Library &expected)
    {
        const std::optional<std::int64_t> current = revision();
        if (!current)
            throw SyncStoreError::archiveMismatch();
        if (*current == cachedRevision)
            return cached == expected;
        if (Codec::encode(expected) == libraryText())
            return true;
        return library() == expected;
    }

    // The stored library for a caller that keeps it: taken from the cache, or decoded without
    // filling it.
    Library libraryCopy()
    {
        const std::optional<std::int64_t> current = revision();
        if (!current)
            throw SyncStoreError::archiveMismatch();
        if (*current == cachedRevision)
            return cached;
        std::optional<std::string> text = db->readValue("library", "json", 1);
        if (!text)
            throw SyncStoreError::archiveMismatch();
        releasePages(); // read now: decoding needs them no more
        return decodeLibraryText(std::move(*text));
    }

    // The pages mapped or cached for reading go back to the system: a new mapping size drops the
    // current mapping, and the pages a later read touches map again.
    void releasePages()
    {
        db->exec("PRAGMA mmap_size = 0");
        db->exec(mmapPragma);
        sqlite3_db_release_memory(db->handle());
    }

    std::string libraryText()
    {
        auto statement = db->prepare("SELECT json FROM library WHERE id = 1");
        if (!statement.step())
            throw SyncStoreError::archiveMismatch();
        return std::string(statement.text(0));
    }

    // Stores the library as the next revision; the cache follows after the commit.
    std::int64_t storeLibrary(const std::string &json)
    {
        const std::optional<std::int64_t> current = revision();
        const std::int64_t next = current.value_or(0) + 1;
        auto statement = db->prepare(
            "INSERT OR REPLACE INTO library (id, revision, json, saved) VALUES (1, ?, ?, ?)");
        statement.bind(1, next).bind(2, json).bind(3, Date::now().seconds).run();
        return next;
    }

    void keepArchive(const std::string &key, std::string_view bytes)
    {
        if (!isMediaKey(key))
            throw HalvoError::invalidBackup();
        auto existing = db->prepare("SELECT bytes FROM archives WHERE key = ?");
        existing.bind(1, key);
        if (existing.step()) {
            if (existing.blob(0) != bytes)
                throw SyncStoreError::archiveMismatch();
            return;
        }
        auto statement = db->prepare("INSERT INTO archives (key, bytes) VALUES (?, ?)");
        statement.bind(1, key).bindBlob(2, bytes).run();
    }

    // The stored text of an id in `kept_operations`, if any.
    std::optional<std::string> keptText(const std::string &account, const std::string &id)
    {
        Reused statement = reuse("SELECT json FROM kept_operations WHERE account = ? AND id = ?");
        statement->bind(1, account).bind(2, id);
        if (!statement->step())
            return std::nullopt;
        return std::string(statement->text(0));
    }

    // Keeps an operation outside the live log (an imported history, or a pulled value that cannot
    // be its field's): in full backups, never projected or uploaded. An id the live log or the
    // kept ones hold must carry the same operation.
    void keep(const std::string &account, const SyncOperation &op)
    {
        const std::string id = op.id.text();
        auto live = db->prepare("SELECT json FROM operations WHERE account = ? AND id = ?");
        live.bind(1, account).bind(2, id);
        if (live.step()) {
            if (!(decodeStored(live.text(0)) == op))
                throw SyncStoreError::archiveMismatch();
            return;
        }
        if (const std::optional<std::string> kept = keptText(account, id)) {
            if (!(decodeStored(*kept) == op))
                throw SyncStoreError::archiveMismatch();
            return;
        }
        auto statement = db->prepare("INSERT INTO kept_operations (account, id, json) VALUES (?, ?, ?)");
        statement.bind(1, account).bind(2, id).bind(3, op.encode()).run();
    }

    // A record's kind, project and parent are those of its operation with the smallest id that
    // the log holds; whether op names the same (or a record the log does not know).
    bool sameIdentity(const std::string &account, const SyncOperation &op)
    {
        // Read through the record's index (ordering by id would walk the whole log in id order);
        // the bare columns come from the row holding MIN(id).
        Reused statement = reuse(
            "SELECT kind, project_id, parent_id, MIN(id) FROM operations INDEXED BY operations_record "
            "WHERE account = ? AND record_id = ?");
        statement->bind(1, account).bind(2, op.recordID.text());
        if (!statement->step() || statement->isNull(3))
            return true;
        const bool sameParent = statement->isNull(2)
            ? !op.parentID
            : op.parentID && statement->text(2) == op.parentID->text();
        return statement->text(0) == op.kind && statement->text(1) == op.projectID.text() && sameParent;
    }

    // Inserts one operation; an id the log holds must carry the same operation. A pulled one
    // must also match an equal id kept outside the log.
    bool insert(const std::string &account, const SyncOperation &op, bool uploaded, bool pulled = false)
    {
        const std::string id = op.id.text();
        if (pulled)
            if (const std::optional<std::string> kept = keptText(account, id))
                if (!(decodeStored(*kept) == op))
                    throw SyncStoreError::archiveMismatch();
        const std::string text = op.encode();
        {
            Reused statement = reuse(
                "INSERT OR IGNORE INTO operations (account, id, project_id, record_id, parent_id, kind, "
                "path, depth, json, uploaded) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            statement->bind(1, account).bind(2, id).bind(3, op.projectID.text()).bind(4, op.recordID.text());
            if (op.parentID)
                statement->bind(5, op.parentID->text());
            else
                statement->bindNull(5);
            statement->bind(6, op.kind).bind(7, op.path).bind(8, std::int64_t(SyncKind::depth(op.kind)));
            statement->bind(9, text).bind(10, std::int64_t(uploaded ? 1 : 0)).run();
        }
        if (db->changes() == 1)
            return true;
        auto existing = db->prepare("SELECT json FROM operations WHERE account = ? AND id = ?");
        existing.bind(1, account).bind(2, id);
        if (!existing.step() || !(decodeStored(existing.text(0)) == op))
            throw SyncStoreError::archiveMismatch();
        return false;
    }

    std::vector<SyncOperation> operations(const std::string &account)
    {
        std::vector<SyncOperation> out;
        {
            auto count = db->prepare("SELECT count(*) FROM operations INDEXED BY operations_record WHERE account = ?");
            count.bind(1, account);
            if (count.step())
                out.reserve(std::size_t(count.integer(0)));
        }
        auto statement = db->prepare("SELECT json FROM operations NOT INDEXED WHERE account = ? ORDER BY seq");
        statement.bind(1, account);
        while (statement.step())
            out.push_back(decodeStored(statement.text(0)));
        return out;
    }

    SyncProjection project(const std::string &account)
    {
        return storedlog::project(*db, account);
    }

    // The account's project set. `remember` only where the transaction has written nothing yet,
    // so that the cache holds committed rows only.
    std::set<Uuid> loggedProjects(const std::string &account, bool remember = false)
    {
        auto last = db->prepare("SELECT MAX(seq) FROM operations");
        last.step();
        const std::int64_t top = last.isNull(0) ? 0 : last.integer(0);
        auto cached = projectSets.find(account);
        std::int64_t from = 0;
        std::set<Uuid> out;
        if (cached != projectSets.end() && cached->second.first <= top) {
            from = cached->second.first;
            out = cached->second.second;
        }
        if (from < top) {
            // A range of the log order, read through the table itself.
            auto statement = db->prepare(
                "SELECT DISTINCT project_id FROM operations NOT INDEXED WHERE seq > ? AND account = ?");
            statement.bind(1, from).bind(2, account);
            while (statement.step()) {
                auto id = Uuid::parse(statement.text(0));
                if (!id)
                    throw SyncStoreError::archiveMismatch();
                out.insert(*id);
            }
            out.erase(SyncGraph::libraryRootID());
        }
        if (remember)
            projectSets[account] = {top, out};
        return out;
    }

    // The log groups a diff depends on: every operation of its records and of the log's records
    // below a removed one.
    std::vector<SyncOperation> partialLog(const std::string &account, const SyncGraph::RecordDiff &diff)
    {
        std::set<std::string> ids;
        for (const Uuid &id : diff.recordIDs())
            ids.insert(id.text());
        auto below = db->prepare(
            "WITH RECURSIVE below(id) AS (SELECT ? UNION SELECT o.record_id FROM operations o "
            "JOIN below b ON o.parent_id = b.id WHERE o.account = ?) SELECT id FROM below");
        for (const auto &entry : diff.removed) {
            below.reset();
            below.bind(1, entry.record.id.text()).bind(2, account);
            while (below.step())
                ids.insert(std::string(below.text(0)));
        }
        std::vector<std::pair<std::int64_t, SyncOperation>> rows;
        auto statement = db->prepare(
            "SELECT seq, json FROM operations WHERE account = ? AND record_id = ?");
        for (const std::string &id : ids) {
            statement.reset();
            statement.bind(1, account).bind(2, id);
            while (statement.step())
                rows.emplace_back(statement.integer(0), decodeStored(statement.text(1)));
        }
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<SyncOperation> out;
        out.reserve(rows.size());
        for (auto &[seq, op] : rows)
            out.push_back(std::move(op));
        return out;
    }

    // Logs the changes of the given projects between two libraries into the account's log.
    void logChanges(const std::string &account, const Library &before, const Library &after,
                    const std::set<Uuid> &projects)
    {
        const SyncGraph::RecordDiff diff = SyncGraph::diffLibraries(before, after, projects);
        if (diff.changed.empty() && diff.added.empty() && diff.removed.empty())
            return;
        const std::vector<SyncOperation> log = partialLog(account, diff);
        for (const SyncOperation &op : SyncGraph::emitChanges(diff, SyncGraph::LogIndex(log), device))
            insert(account, op, false);
    }

    // Whether `expected` is the stored library. With the decoded library at hand and the same
    // outline, the full comparison runs on another thread beside the logging (its answer is the
    // future's); a different outline, or none at hand, is decided here: stale at once, so that a
    // far-off `expected` is not diffed and logged in vain.
    std::future<bool> compareExpected(const Library &expected, bool aside)
    {
        const std::optional<std::int64_t> current = revision();
        if (!current)
            throw SyncStoreError::archiveMismatch();
        if (aside && *current == cachedRevision && sameOutline(cached, expected))
            return std::async(std::launch::async,
                              [this, &expected] { return Codec::parallel::equal(cached, expected); });
        if (!storedEquals(expected))
            throw SyncStoreError::concurrentEdit();
        return {};
    }

    // The original bytes of an import and the histories it brings.
    void keepImported(const std::optional<std::string> &originalBackup,
                      const std::map<std::string, std::string> &originalArchives,
                      const std::vector<SyncHistory> &histories)
    {
        if (originalBackup)
            keepArchive(sync::sha256(*originalBackup), *originalBackup);
        for (const auto &[key, bytes] : originalArchives)
            keepArchive(key, bytes);
        for (const SyncHistory &history : histories) {
            const std::string account = lowered(history.accountID.text());
            for (const SyncOperation &op : history.operations)
                keep(account, op);
        }
    }

    // With a bound account: the changes from `before` to `after` in the account's projects and
    // the projects `after` adds.
    void logLocalChanges(const Library &before, const Library &after)
    {
        const std::optional<std::string> account = transfer("bound_account");
        if (!account)
            return;
        std::set<Uuid> projects = loggedProjects(*account, true);
        std::set<Uuid> existing;
        for (const Project &p : before.projects)
            existing.insert(p.id);
        for (const Project &p : after.projects)
            if (!existing.count(p.id))
                projects.insert(p.id);
        logChanges(*account, before, after, projects);
    }

    // Recovery snapshots brought by an import: new ones are added, known ones must be equal.
    void keepRecoveries(const std::vector<SyncRecovery> &snapshots)
    {
        for (const SyncRecovery &snapshot : snapshots) {
            const std::string text = Codec::encode(snapshot.library);
            auto existing = db->prepare("SELECT created, reason, json FROM recovery WHERE id = ?");
            existing.bind(1, snapshot.id.text());
            if (existing.step()) {
                if (existing.real(0) != snapshot.created.seconds || existing.text(1) != snapshot.reason
                    || existing.text(2) != text)
                    throw SyncStoreError::archiveMismatch();
                continue;
            }
            auto insert = db->prepare("INSERT INTO recovery (id, created, reason, json) VALUES (?, ?, ?, ?)");
            insert.bind(1, snapshot.id.text()).bind(2, snapshot.created.seconds).bind(3, snapshot.reason);
            insert.bind(4, text).run();
        }
    }

    // Stores the library's bytes as the next revision and commits. While the commit waits for
    // the disk, the cache takes the new library and the bytes are hashed for the compatibility
    // copy's record; until the commit is through the cache counts as stale.
    void commitLibrary(sqlite::Transaction &transaction, ProjectSetsGuard &guard, const Library &value,
                       std::string json, bool aside)
    {
        const std::int64_t stored = storeLibrary(json);
        cachedRevision = -1;
        const std::launch policy = aside ? std::launch::async : std::launch::deferred;
        std::future<void> cache = std::async(policy, [this, &value] { cached = value; });
        std::future<std::string> hashed
            = std::async(policy, [&json, aside] { return aside ? sync::sha256(json) : std::string(); });
        try {
            transaction.commit();
            guard.committed = true;
        } catch (...) {
            if (aside) {
                cache.wait();
                hashed.wait();
            }
            throw;
        }
        // Stored already: a cache that failed is read again when next needed, a hash computed
        // again.
        try {
            cache.get();
            cachedRevision = stored;
        } catch (...) {
        }
        std::string hash;
        try {
            hash = hashed.get();
        } catch (...) {
        }
        keepJSON(stored, std::move(json), std::move(hash));
    }

    // Due and pruning look at the snapshots this store took (`own_snapshots`), in the order it
    // took them: imported ones never count, whatever their times. A commit that changes nothing
    // takes none.
    // `next` gives the new library's canonical bytes, or none when it cannot be encoded.
    void takeSnapshotWhenDue(const Library &previous, const std::function<const std::string *()> &next)
    {
        if (previous.projects.empty())
            return;
        const double now = Date::now().seconds;
        auto last = db->prepare(
            "SELECT r.created FROM own_snapshots o JOIN recovery r ON r.id = o.id ORDER BY o.seq DESC LIMIT 1");
        if (last.step() && now - last.real(0) < snapshotInterval && now >= last.real(0))
            return;
        const std::string text = libraryText();
        if (const std::string *bytes = next(); bytes && *bytes == text)
            return;
        const std::string id = Uuid::random().text();
        auto insert = db->prepare("INSERT INTO recovery (id, created, reason, json) VALUES (?, ?, ?, ?)");
        insert.bind(1, id).bind(2, now).bind(3, std::string_view(autoReason));
        insert.bind(4, text).run();
        auto own = db->prepare("INSERT INTO own_snapshots (id) VALUES (?)");
        own.bind(1, id).run();
        auto prune = db->prepare(
            "DELETE FROM recovery WHERE id IN (SELECT id FROM own_snapshots ORDER BY seq DESC LIMIT -1 OFFSET ?)");
        prune.bind(1, std::int64_t(keptSnapshots)).run();
        auto forget = db->prepare(
            "DELETE FROM own_snapshots WHERE seq IN (SELECT seq FROM own_snapshots ORDER BY seq DESC LIMIT -1 OFFSET ?)");
        forget.bind(1, std::int64_t(keptSnapshots)).run();
    }

    // The stored library after a re-projection: projects of the account set come from the
    // projection (dropped when it lacks them), the others stay; all in the projection's order.
    Library merged(const Library &stored, const SyncProjection &projection, const std::set<Uuid> &accountProjects)
    {
        Library out;
        out.format = projection.library.format;
        out.version = projection.library.version;
        std::unordered_map<Uuid, const Project *, UuidHash> projected;
        for (const Project &p : projection.library.projects)
            projected.emplace(p.id, &p);
        std::unordered_set<Uuid, UuidHash> placed;
        for (const Project &p : stored.projects) {
            if (!accountProjects.count(p.id)) {
                out.projects.push_back(p);
                placed.insert(p.id);
                continue;
            }
            auto found = projected.find(p.id);
            if (found != projected.end()) {
                out.projects.push_back(*found->second);
                placed.insert(p.id);
            }
        }
        for (const Project &p : projection.library.projects)
            if (!placed.count(p.id))
                out.projects.push_back(p);
        SyncGraph::orderProjects(out.projects);
        return out;
    }

    // A record kept by `resolution` goes back to its place in its parent's list: the deletion
    // took it out of the list, so it would otherwise follow the children the list names.
    void restorePlace(const std::string &account, const SyncOperation &resolution)
    {
        const std::vector<SyncOperation> log = operations(account);
        const Library before = project(account).library;
        const Library after = SyncGraph::restorePlace(before, log, resolution.recordID);
        for (const SyncOperation &op :
             SyncGraph::changes(before, after, log, device, {resolution.projectID}))
            insert(account, op, false);
    }

    // Re-projects the account's log into the stored library, inside the caller's transaction.
    std::pair<SyncProjection, std::string> reproject(const std::string &account, const Library &stored)
    {
        SyncProjection projection = project(account);
        Library library = merged(stored, projection, loggedProjects(account));
        library.validate();
        std::string json = Codec::encode(library);
        projection.library = std::move(library);
        return {std::move(projection), std::move(json)};
    }

    void cursorAtLeast(const std::string &account, std::int64_t cursor)
    {
        auto statement = db->prepare("SELECT cursor FROM cursors WHERE account = ?");
        statement.bind(1, account);
        if (statement.step() && cursor < statement.integer(0))
            throw SyncStoreError::concurrentEdit();
    }

    std::string boundAccountFor(std::string_view account)
    {
        const std::optional<std::string> bound = transfer("bound_account");
        const std::string wanted = account.empty() && bound ? *bound : lowered(account);
        if (!bound || wanted.empty() || wanted != *bound)
            throw SyncStoreError::invalidSession();
        return wanted;
    }
};

namespace {

// What a commit computes beside its transaction: a large library is validated and encoded on
// other threads while the changes are logged; a small one in turn, validated at once.
class CommitAside {
public:
    explicit CommitAside(const Library &value)
        : m_policy(Codec::parallel::records(value) >= Codec::parallel::minimumRecords ? std::launch::async
                                                                                     : std::launch::deferred)
        , m_validated(std::async(m_policy, [&value] { value.validate(); }))
        , m_encoded(std::async(m_policy, [&value] { return Codec::encode(value); }))
    {
        if (!async())
            m_validated.get();
    }

    bool async() const { return m_policy == std::launch::async; }
    // Waits for the validation; rethrows its error.
    void validated()
    {
        if (m_validated.valid())
            m_validated.get();
    }
    // The bytes when a due snapshot needs them before the end; nothing when encoding failed
    // (its error comes from bytes()).
    const std::string *early()
    {
        if (!m_early && !m_encodeFailure) {
            try {
                m_early = m_encoded.get();
            } catch (...) {
                m_encodeFailure = std::current_exception();
            }
        }
        return m_early ? &*m_early : nullptr;
    }
    // The encoded library, after the validation's error and then the encoding's.
    std::string bytes()
    {
        validated();
        if (m_encodeFailure)
            std::rethrow_exception(m_encodeFailure);
        return m_early ? std::move(*m_early) : m_encoded.get();
    }

private:
    std::launch m_policy;
    std::future<void> m_validated;
    std::future<std::string> m_encoded;
    std::optional<std::string> m_early;
    std::exception_ptr m_encodeFailure;
};

// Imported operations must be well formed; the library's own error comes first.
void checkHistories(const std::vector<SyncHistory> &histories, CommitAside &aside)
{
    std::exception_ptr badOperation;
    try {
        for (const SyncHistory &history : histories)
            for (const SyncOperation &op : history.operations)
                checkOperation(op);
    } catch (...) {
        badOperation = std::current_exception();
    }
    if (badOperation) {
        aside.validated();
        std::rethrow_exception(badOperation);
    }
}

} // namespace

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
        auto ownKnown = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'own_snapshots'");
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

void SyncDatabase::mergeOutsideEdit()
{
    // Looked at first without the folder's lock: a file holding recorded bytes is the store's own
    // whatever runs meanwhile. One that looks edited outside may be another store's write caught
    // between its steps, so it is looked at again holding the lock that every write holds.
    if (!outsideEdit())
        return;
    const DiskStore::FolderLock folder(folderPath());
    const std::optional<std::string> bytes = outsideEdit();
    if (!bytes)
        return;
    const Library file = decodeLibrary(*bytes);
    std::lock_guard lock(m_mutex);
    const Library stored = read();
    Library merged = stored;
    Merge::apply(file, merged);
    commitLocal(stored, merged, *bytes);
    recordCopy(*bytes);
}

std::optional<std::string> SyncDatabase::outsideEdit()
{
    const std::optional<std::string> recorded = transferValue(copyHashKey);
    if (!recorded)
        return std::nullopt;
    // Unchanged since a save verified it (any write moves the change time): not read again.
    const std::optional<FileStamp> stamp = stampOf(libraryJSONPath());
    if (stamp && transferValue(copyStampKey) == stampText(*recorded, *stamp)) {
        std::lock_guard lock(m_mutex);
        m_state->verifiedJSON = State::Verified{*stamp, *recorded};
        return std::nullopt;
    }
    std::optional<std::string> bytes = DiskStore::readBytes(libraryJSONPath());
    if (!bytes)
        return std::nullopt;
    const std::string hash = sync::sha256(*bytes);
    // The store's own copy, also one placed by a save that stopped before recording it, holds
    // nothing the store lacks.
    if (hash == *recorded || hash == transferValue(copyNextKey))
        return std::nullopt;
    return bytes;
}

QString SyncDatabase::folderPath() const
{
    return QFileInfo(libraryJSONPath()).absolutePath();
}

QString SyncDatabase::libraryJSONPath() const
{
    return QDir(m_root).filePath(QString::fromLatin1(libraryFileName));
}

Uuid SyncDatabase::deviceID() const
{
    return m_state->device;
}

std::int64_t SyncDatabase::revision()
{
    std::lock_guard lock(m_mutex);
    return m_state->revision().value_or(0);
}

std::optional<std::string> SyncDatabase::boundAccount()
{
    return transferValue("bound_account");
}

Library SyncDatabase::read()
{
    std::lock_guard lock(m_mutex);
    return m_state->libraryCopy();
}

void SyncDatabase::releaseMemory()
{
    std::lock_guard lock(m_mutex);
    m_state->releasePages();
}

std::shared_ptr<const std::string> SyncDatabase::readEncoded()
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    const std::optional<std::int64_t> current = s.revision();
    if (!current)
        throw SyncStoreError::archiveMismatch();
    if (s.json && s.jsonRevision == *current)
        return s.json;
    auto statement = s.db->prepare("SELECT revision, json FROM library WHERE id = 1");
    if (!statement.step())
        throw SyncStoreError::archiveMismatch();
    s.keepJSON(statement.integer(0), std::string(statement.text(1)));
    return s.json;
}

void SyncDatabase::commitLocal(const Library &expected, const Library &value,
                               const std::optional<std::string> &originalBackup,
                               const std::vector<SyncHistory> &histories,
                               const std::map<std::string, std::string> &originalArchives,
                               const std::vector<SyncRecovery> &recoverySnapshots)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    // Errors keep the order of doing it all in turn: invalid library, bad operation, unencodable
    // value, stale `expected`, then the rest; a failure stores nothing.
    CommitAside aside(value);
    checkHistories(histories, aside);
    sqlite::Transaction transaction(*s.db);
    State::ProjectSetsGuard guard{s};
    std::future<bool> same;
    std::exception_ptr failure;
    try {
        same = s.compareExpected(expected, aside.async());
        s.keepImported(originalBackup, originalArchives, histories);
        s.logLocalChanges(expected, value);
        s.keepRecoveries(recoverySnapshots);
        s.takeSnapshotWhenDue(expected, [&] { return aside.early(); });
    } catch (...) {
        failure = std::current_exception();
    }
    std::string json = aside.bytes();
    if (same.valid() && !same.get())
        throw SyncStoreError::concurrentEdit();
    if (failure)
        std::rethrow_exception(failure);
    s.commitLibrary(transaction, guard, value, std::move(json), aside.async());
}

void SyncDatabase::retainDraft(const Library &library, const std::string &reason,
                               const std::optional<std::string> &originalBackup)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    const std::string text = Codec::encode(library);
    sqlite::Transaction transaction(*s.db);
    auto insert = s.db->prepare("INSERT INTO recovery (id, created, reason, json) VALUES (?, ?, ?, ?)");
    insert.bind(1, Uuid::random().text()).bind(2, Date::now().seconds).bind(3, reason).bind(4, text).run();
    if (originalBackup) {
        const std::string key = sync::sha256(*originalBackup);
        auto keep = s.db->prepare("INSERT OR IGNORE INTO archives (key, bytes) VALUES (?, ?)");
        keep.bind(1, key).bindBlob(2, *originalBackup).run();
    }
    transaction.commit();
}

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

void SyncDatabase::checkJSONProjection()
{
    // As at the open: an own copy is known without waiting, anything else is looked at again
    // while no write of the folder runs.
    {
        std::lock_guard lock(m_mutex);
        if (m_state->examineCopy(libraryJSONPath()).kind != State::Copy::outside)
            return;
    }
    const DiskStore::FolderLock folder(folderPath());
    std::lock_guard lock(m_mutex);
    m_state->ownCopy(libraryJSONPath());
}

void SyncDatabase::writeJSONProjection(const Library &library, std::optional<std::string_view> bytes)
{
    std::string encoded;
    if (!bytes) {
        encoded = Codec::encode(library);
        bytes = encoded;
    }
    const QString path = libraryJSONPath();
    // Checking the copy, writing it and recording what was written are one step for every store
    // of the folder, in this process or another: another's write never lands between them.
    const DiskStore::FolderLock folder(folderPath());
    std::optional<DiskStore::Held> held;
    std::string hash;
    {
        std::lock_guard lock(m_mutex);
        State &s = *m_state;
        hash = s.hashOf(*bytes);
        s.announceCopy(path, hash);
        // The copy as last verified: not read again while it shows that stamp.
        if (s.verifiedJSON)
            held = DiskStore::Held{s.verifiedJSON->stamp, s.verifiedJSON->hash, hash};
    }
    DiskStore::reached(DiskStore::Step::checked);
    const DiskStore::Written written = DiskStore::write(library, path, *bytes, held ? &*held : nullptr,
                                                        folder.held() ? &folder : nullptr);
    if (written.wrote) {
        recordJSONProjection(*bytes, hash, written.stamp);
    } else {
        // An equal library was there already: its bytes are recorded as they are.
        const std::optional<std::string> file = DiskStore::readBytes(path);
        if (!file)
            throw SyncStoreError::database("library.json missing after write");
        recordCopy(*file);
    }
    DiskStore::reached(DiskStore::Step::recorded);
}

void SyncDatabase::markJSONProjection(std::string_view bytes)
{
    const DiskStore::FolderLock folder(folderPath());
    recordCopy(bytes);
}

void SyncDatabase::recordCopy(std::string_view bytes)
{
    std::string hash;
    {
        std::lock_guard lock(m_mutex);
        hash = m_state->hashOf(bytes);
    }
    recordJSONProjection(bytes, hash, std::nullopt);
}

void SyncDatabase::recordJSONProjection(std::string_view bytes, const std::string &hash,
                                        const std::optional<DiskStore::FileStamp> &written)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    // When the file holds exactly these bytes, the next check (and the next open) need not hash
    // it again: known from the write, or read back.
    s.verifiedJSON.reset();
    const QString path = libraryJSONPath();
    const std::optional<FileStamp> stamp = stampOf(path);
    if (written && stamp == written)
        s.verifiedJSON = State::Verified{*written, hash};
    else if (stamp && stamp->size == static_cast<long long>(bytes.size())) {
        try {
            const long long before = coarseNow();
            const std::optional<std::string> file = DiskStore::readBytes(path);
            if (file && *file == bytes)
                s.verified(path, *stamp, hash, before);
        } catch (const SyncStoreError &) {
        }
    }
    std::optional<std::string> verified;
    if (s.verifiedJSON)
        verified = stampText(hash, s.verifiedJSON->stamp);
    sqlite::Transaction transaction(*s.db);
    s.setTransfer(copyHashKey, hash);
    s.setTransfer(copyStampKey, verified);
    s.setTransfer(copyNextKey, std::nullopt);
    transaction.commit();
}

std::vector<SyncHistory> SyncDatabase::histories()
{
    std::lock_guard lock(m_mutex);
    std::vector<SyncHistory> out;
    // Each account's log, then what is kept outside it.
    auto statement = m_state->db->prepare(
        "SELECT account, json FROM (SELECT account, 0 AS part, seq, json FROM operations UNION ALL "
        "SELECT account, 1 AS part, k.seq, k.json FROM kept_operations k WHERE NOT EXISTS "
        "(SELECT 1 FROM operations o WHERE o.account = k.account AND o.id = k.id)) ORDER BY account, part, seq");
    std::string current;
    while (statement.step()) {
        const std::string account(statement.text(0));
        if (out.empty() || account != current) {
            auto id = Uuid::parse(account);
            if (!id)
                throw SyncStoreError::archiveMismatch();
            out.push_back({*id, {}});
            current = account;
        }
        out.back().operations.push_back(decodeStored(statement.text(1)));
    }
    return out;
}

std::map<std::string, std::string> SyncDatabase::originalArchives()
{
    std::lock_guard lock(m_mutex);
    std::map<std::string, std::string> out;
    auto statement = m_state->db->prepare("SELECT key, bytes FROM archives");
    while (statement.step())
        out.emplace(std::string(statement.text(0)), std::string(statement.blob(1)));
    return out;
}

std::vector<SyncRecovery> SyncDatabase::recoverySnapshots()
{
    std::lock_guard lock(m_mutex);
    std::vector<SyncRecovery> out;
    auto statement = m_state->db->prepare("SELECT id, created, reason, json FROM recovery ORDER BY created, id");
    while (statement.step()) {
        auto id = Uuid::parse(statement.text(0));
        if (!id)
            throw SyncStoreError::archiveMismatch();
        try {
            out.push_back({*id, Codec::decode<Library>(statement.text(3)), std::string(statement.text(2)),
                           Date{statement.real(1)}});
        } catch (const DecodingError &) {
            throw SyncStoreError::archiveMismatch();
        }
    }
    return out;
}

std::vector<SyncOperation> SyncDatabase::operations(std::string_view account)
{
    std::lock_guard lock(m_mutex);
    return m_state->operations(lowered(account));
}

SyncProjection SyncDatabase::projection(std::string_view account)
{
    std::lock_guard lock(m_mutex);
    return m_state->project(lowered(account));
}

std::int64_t SyncDatabase::cursor(std::string_view account)
{
    std::lock_guard lock(m_mutex);
    auto statement = m_state->db->prepare("SELECT cursor FROM cursors WHERE account = ?");
    statement.bind(1, lowered(account));
    return statement.step() ? statement.integer(0) : 0;
}

void SyncDatabase::enable(std::string_view account, const std::set<Uuid> &projects)
{
    std::lock_guard lock(m_mutex);
    const std::string wanted = lowered(account);
    if (!Uuid::parse(wanted))
        throw SyncStoreError::invalidSession();
    State &s = *m_state;
    sqlite::Transaction transaction(*s.db);
    State::ProjectSetsGuard guard{s};
    const std::optional<std::string> bound = s.transfer("bound_account");
    if (bound && *bound != wanted)
        throw SyncStoreError::invalidSession();
    if (!bound)
        s.setTransfer("bound_account", wanted);
    const Library &stored = s.library();
    const std::set<Uuid> logged = s.loggedProjects(wanted, true);
    std::set<Uuid> fresh;
    for (const Project &p : stored.projects)
        if (projects.count(p.id) && !logged.count(p.id))
            fresh.insert(p.id);
    if (!fresh.empty()) {
        Library without = stored;
        erase_if(without.projects, [&](const Project &p) { return fresh.count(p.id) > 0; });
        s.logChanges(wanted, without, stored, fresh);
    }
    transaction.commit();
    guard.committed = true;
}

SyncProjection SyncDatabase::accept(std::string_view account, const std::vector<SyncOperation> &incoming,
                                    std::int64_t cursor, const Library &expected)
{
    std::lock_guard lock(m_mutex);
    for (const SyncOperation &op : incoming)
        checkOperation(op);
    State &s = *m_state;
    sqlite::Transaction transaction(*s.db);
    const std::string bound = s.boundAccountFor(account.empty() ? std::string_view("-") : account);
    if (!s.storedEquals(expected))
        throw SyncStoreError::concurrentEdit();
    const Library &stored = expected;
    s.cursorAtLeast(bound, cursor);
    // An operation whose value its field cannot hold, that names another kind, project or parent
    // than its record has, or that puts its record in another project than its parent's (as far
    // as the log knows the parent) is kept as pulled but stays out of the log: one operation
    // neither damages records nor stalls every later pull (a refused page comes back for ever).
    // The projection leaves out what reaches the log in another order, and parent rings.
    auto parentProject = s.db->prepare(
        "SELECT project_id, MIN(id) FROM operations INDEXED BY operations_record WHERE account = ? AND record_id = ?");
    std::unordered_map<Uuid, std::string, UuidHash> parentProjects;
    const auto inParentProject = [&](const SyncOperation &op) {
        if (!op.parentID || op.kind == SyncKind::project)
            return true;
        auto known = parentProjects.find(*op.parentID);
        if (known == parentProjects.end()) {
            parentProject.reset();
            parentProject.bind(1, bound).bind(2, op.parentID->text());
            if (!parentProject.step() || parentProject.isNull(1))
                return true;
            known = parentProjects.emplace(*op.parentID, std::string(parentProject.text(0))).first;
        }
        return known->second == op.projectID.text();
    };
    for (const SyncOperation &op : incoming) {
        if (FieldCheck::instance().fits(op) && s.sameIdentity(bound, op) && inParentProject(op))
            s.insert(bound, op, true, true);
        else
            s.keep(bound, op);
    }
    auto [projection, json] = s.reproject(bound, stored);
    const std::int64_t revision = s.storeLibrary(json);
    auto statement = s.db->prepare("INSERT OR REPLACE INTO cursors (account, cursor) VALUES (?, ?)");
    statement.bind(1, bound).bind(2, cursor).run();
    transaction.commit();
    s.cached = projection.library;
    s.cachedRevision = revision;
    s.keepJSON(revision, std::move(json));
    return projection;
}

SyncProjection SyncDatabase::resolve(std::string_view account, const SyncConflict &conflict,
                                     const SyncValue &value)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    sqlite::Transaction transaction(*s.db);
    const std::string bound = s.boundAccountFor(account);
    const Library &stored = s.library();
    const std::vector<SyncOperation> log = s.operations(bound);
    const SyncGraph::LogIndex index(log);
    const SyncGraph::LogIndex::Record *record = index.record(conflict.recordID);
    if (!record)
        throw SyncStoreError::archiveMismatch();
    SyncOperation op;
    op.id = Uuid::random();
    op.deviceID = s.device;
    op.recordID = conflict.recordID;
    op.projectID = record->projectID;
    op.parentID = record->parentID;
    op.kind = record->kind;
    op.path = conflict.path == SyncPath::deleteEdit ? std::string(SyncPath::deleted) : conflict.path;
    op.parents = SyncGraph::resolutionParents(log, conflict, value);
    op.value = value;
    checkOperation(op);
    s.insert(bound, op, false);
    if (op.path == SyncPath::deleted && value.is_boolean() && !value.get<bool>())
        s.restorePlace(bound, op);
    auto [projection, json] = s.reproject(bound, stored);
    const std::int64_t revision = s.storeLibrary(json);
    transaction.commit();
    s.cached = projection.library;
    s.cachedRevision = revision;
    s.keepJSON(revision, std::move(json));
    return projection;
}

std::vector<PendingOperation> SyncDatabase::pending(std::string_view account, int limit)
{
    std::lock_guard lock(m_mutex);
    limit = std::clamp(limit, 1, 500);
    std::vector<PendingOperation> out;
    auto statement = m_state->db->prepare(
        "SELECT json, id FROM operations WHERE account = ? AND uploaded = 0 ORDER BY seq LIMIT ?");
    statement.bind(1, lowered(account)).bind(2, std::int64_t(limit));
    while (statement.step()) {
        auto id = Uuid::parse(statement.text(1));
        if (!id)
            throw SyncStoreError::archiveMismatch();
        out.push_back({std::string(statement.text(0)), *id});
    }
    return out;
}

std::vector<PendingOperation> SyncDatabase::pendingWritable(std::string_view account,
                                                            const std::vector<SharedProjectAccess> &access,
                                                            const std::set<Uuid> &hints,
                                                            const std::set<Uuid> &excluding, int limit,
                                                            const std::set<Uuid> &skipping)
{
    std::lock_guard lock(m_mutex);
    limit = std::clamp(limit, 1, 500);
    std::vector<PendingOperation> out;
    auto statement = m_state->db->prepare(
        "SELECT json, id, kind, path, project_id FROM operations WHERE account = ? AND uploaded = 0 "
        "ORDER BY depth, seq");
    statement.bind(1, lowered(account));
    std::size_t bytes = 0;
    std::map<Uuid, std::pair<bool, bool>> rights; // project -> (edit, delete)
    while (int(out.size()) < limit && statement.step()) {
        const std::string_view text = statement.text(0);
        bytes += text.size();
        if (bytes > maxPendingBytes)
            throw HalvoError::tooLarge();
        auto id = Uuid::parse(statement.text(1));
        auto project = Uuid::parse(statement.text(4));
        if (!id || !project)
            throw SyncStoreError::archiveMismatch();
        if (skipping.count(*id))
            continue;
        const std::string_view kind = statement.text(2);
        if (kind != SyncKind::library) {
            if (excluding.count(*project))
                continue;
            auto [it, inserted] = rights.try_emplace(*project);
            if (inserted)
                it->second = {SharedProjectAuthorization::canEdit(*project, access, hints),
                              SharedProjectAuthorization::canDelete(*project, access, hints)};
            bool allowed = it->second.first;
            if (kind == SyncKind::project && statement.text(3) == SyncPath::deleted) {
                const SyncOperation op = decodeStored(text);
                if (op.value.is_boolean() && op.value.get<bool>())
                    allowed = it->second.second;
            }
            if (!allowed)
                continue;
        }
        out.push_back({std::string(text), *id});
    }
    return out;
}

void SyncDatabase::acknowledge(std::string_view account, const std::vector<Uuid> &ids)
{
    std::lock_guard lock(m_mutex);
    sqlite::Transaction transaction(*m_state->db);
    auto statement = m_state->db->prepare("UPDATE operations SET uploaded = 1 WHERE account = ? AND id = ?");
    const std::string wanted = lowered(account);
    for (const Uuid &id : ids) {
        statement.reset();
        statement.bind(1, wanted).bind(2, id.text()).run();
    }
    transaction.commit();
}

} // namespace halvo

#pragma once

// What the parts of SyncDatabase share, and nothing outside them includes: the connection's
// state and the helpers of its paths. SyncDatabase.cpp opens the store; SyncDatabaseRead.cpp
// reads the library and the logs; SyncDatabaseWrite.cpp commits local edits and what the
// exchange brings; SyncDatabaseSnapshots.cpp keeps the library's copies beside the table (the
// compatibility copy "library.json" and the recovery snapshots).

#include "sync/SyncDatabase.h"

#include "sync/DiskStore.h"
#include "sync/Sqlite.h"
#include "sync/SyncGraph.h"
#include "sync/SyncGraphIndex.h"

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace halvo {

namespace syncdb {

// Whole-log reads (projection, backups) run from memory-mapped pages.
constexpr std::string_view mmapPragma = "PRAGMA mmap_size = 1073741824";

// The reason of the snapshots a commit takes by itself.
constexpr const char *autoReason = "auto";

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

std::string lowered(std::string_view text);
// Pulled and imported operations name media only by valid keys.
void checkOperation(const SyncOperation &op);
// A stored operation; archiveMismatch when it does not decode.
SyncOperation decodeStored(std::string_view text);
Library decodeLibrary(std::string_view text);
// decodeLibrary, the text freed once parsed.
Library decodeLibraryText(std::string text);

// A stamp as kept in `transfer` beside the hash it was verified for.
std::string stampText(const std::string &hash, const FileStamp &stamp);
// The clock file times are taken from. A stamp changed in the same tick as its verification is
// not trusted: a later write in that tick would leave the same times.
long long coarseNow();

// What each pulled operation needs before it is logged: whether its value fits its field, and
// its stored text (left empty when encoding fails, so that the failure comes in log order).
struct PreparedOperations {
    std::vector<char> fits;
    std::vector<std::string> texts;
};

} // namespace syncdb

struct SyncDatabase::State {
    using FileStamp = syncdb::FileStamp;

    std::unique_ptr<sqlite::Connection> db;

    // A statement of `reusable`, reset with its bindings cleared when the use ends.
    class Reused {
    public:
        explicit Reused(sqlite::Statement &statement) : m_statement(statement) { }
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

    // Counts the operations written to the log (committed or not); with the file's data
    // version it tells whether `conflicts` still describes the log.
    std::uint64_t logWrites = 0;
    struct Conflicts {
        std::string account;
        std::uint64_t logWrites = 0;
        std::int64_t dataVersion = 0;
        std::vector<SyncConflict> list;
        // The library revision stored from that projection; -1 when none was.
        std::int64_t revision = -1;
    };
    // The open conflicts of one account's committed log, as last projected.
    std::optional<Conflicts> conflicts;
    // Changes whenever another connection commits to the file.
    std::int64_t dataVersion();
    // After a commit whose log `projection` describes, and which stored its library as `revision`.
    void rememberConflicts(const std::string &account, const SyncProjection &projection, std::int64_t revision)
    {
        conflicts = Conflicts{account, logWrites, dataVersion(), projection.conflicts, revision};
    }
    // Whether the stored library is the projection of the account's log as it stands: nothing was
    // written to the log or the library since (here or through another connection).
    bool stillProjected(const std::string &account);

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

    // The key/value state (SyncDatabase.cpp).
    std::optional<std::string> transfer(std::string_view key);
    void setTransfer(std::string_view key, const std::optional<std::string> &value);

    // Reading (SyncDatabaseRead.cpp).
    std::optional<std::int64_t> revision();
    // The stored library; decoded again only when another connection changed it.
    const Library &library();
    // Whether the stored library equals `expected`. Without a decoded copy at hand the canonical
    // bytes are compared first (equal bytes, equal libraries), which costs less than decoding.
    bool storedEquals(const Library &expected);
    // The stored library for a caller that keeps it: taken from the cache, or decoded without
    // filling it.
    Library libraryCopy();
    // The pages mapped or cached for reading go back to the system: a new mapping size drops the
    // current mapping, and the pages a later read touches map again.
    void releasePages();
    std::string libraryText();
    // The stored text of an id in `kept_operations`, if any.
    std::optional<std::string> keptText(const std::string &account, const std::string &id);
    std::vector<SyncOperation> operations(const std::string &account);
    SyncProjection project(const std::string &account);
    // The account's project set. `remember` only where the transaction has written nothing yet,
    // so that the cache holds committed rows only.
    std::set<Uuid> loggedProjects(const std::string &account, bool remember = false);
    // The log groups a diff depends on: every operation of its records and of the log's records
    // below a removed one.
    std::vector<SyncOperation> partialLog(const std::string &account, const SyncGraph::RecordDiff &diff);
    // A record's kind, project and parent are those of its operation with the smallest id that
    // the log holds; whether op names the same (or a record the log does not know).
    bool sameIdentity(const std::string &account, const SyncOperation &op);
    void cursorAtLeast(const std::string &account, std::int64_t cursor);
    void storeCursor(const std::string &account, std::int64_t cursor);
    std::string boundAccountFor(std::string_view account);

    // Writing (SyncDatabaseWrite.cpp).
    // Stores the library as the next revision; the cache follows after the commit.
    std::int64_t storeLibrary(const std::string &json);
    void keepArchive(const std::string &key, std::string_view bytes);
    // Keeps an operation outside the live log (an imported history, or a pulled value that cannot
    // be its field's): in full backups, never projected or uploaded. An id the live log or the
    // kept ones hold must carry the same operation.
    void keep(const std::string &account, const SyncOperation &op);
    // Inserts one operation; an id the log holds must carry the same operation. A pulled one
    // must also match an equal id kept outside the log. `text`: the operation's stored text when
    // the caller has it (encoded otherwise).
    bool insert(const std::string &account, const SyncOperation &op, bool uploaded, bool pulled = false,
                std::string text = {});
    // Logs the pulled operations that may join the log and keeps the others aside; whether any
    // was new to the log.
    bool logPulled(const std::string &account, const std::vector<SyncOperation> &incoming,
                   syncdb::PreparedOperations &prepared);
    // Logs the changes of the given projects between two libraries into the account's log.
    void logChanges(const std::string &account, const Library &before, const Library &after,
                    const std::set<Uuid> &projects);
    // Whether `expected` is the stored library. With the decoded library at hand and the same
    // outline, the full comparison runs on another thread beside the logging (its answer is the
    // future's); a different outline, or none at hand, is decided here: stale at once, so that a
    // far-off `expected` is not diffed and logged in vain.
    std::future<bool> compareExpected(const Library &expected, bool aside);
    // The original bytes of an import and the histories it brings.
    void keepImported(const std::optional<std::string> &originalBackup,
                      const std::map<std::string, std::string> &originalArchives,
                      const std::vector<SyncHistory> &histories);
    // With a bound account: the changes from `before` to `after` in the account's projects and
    // the projects `after` adds.
    void logLocalChanges(const Library &before, const Library &after);
    // Stores the library's bytes as the next revision and commits. While the commit waits for
    // the disk, the cache takes the new library and the bytes are hashed for the compatibility
    // copy's record; until the commit is through the cache counts as stale.
    void commitLibrary(sqlite::Transaction &transaction, ProjectSetsGuard &guard, const Library &value,
                       std::string json, bool aside);
    // The stored library after a re-projection: projects of the account set come from the
    // projection (dropped when it lacks them), the others stay; all in the projection's order.
    Library merged(const Library &stored, const SyncProjection &projection, const std::set<Uuid> &accountProjects);
    // A record kept by `resolution` goes back to its place in its parent's list: the deletion
    // took it out of the list, so it would otherwise follow the children the list names.
    void restorePlace(const std::string &account, const SyncOperation &resolution);
    // Re-projects the account's log into the stored library, inside the caller's transaction.
    std::pair<SyncProjection, std::string> reproject(const std::string &account, const Library &stored);

    // The library's copies beside the table (SyncDatabaseSnapshots.cpp).
    // "library.json" as last hashed: its stamp and hash, so an unchanged file is not hashed again.
    struct Verified {
        FileStamp stamp;
        std::string hash;
    };
    std::optional<Verified> verifiedJSON;
    void verified(const QString &path, const FileStamp &stamp, const std::string &hash, long long before);
    // The SHA-256 of bytes; those of the last commit were hashed while it was written.
    std::string hashOf(std::string_view bytes) const;
    // What the compatibility copy holds: nothing to check (no file, or no record), the store's
    // own copy (the bytes last recorded, or those of a write that stopped before recording them)
    // with their hash, or anything else (an outside edit). A record only ever names bytes a store
    // of the folder wrote, so "own" holds whatever runs meanwhile; "outside" is only sure while
    // the folder's lock is held.
    struct Copy {
        enum Kind { none, own, outside } kind = none;
        std::string hash;
    };
    Copy examineCopy(const QString &path);
    // The hash of the own copy, nothing without one; concurrentEdit for an outside edit.
    std::optional<std::string> ownCopy(const QString &path);
    // Before the copy is rewritten (holding the folder's lock): the hash of the bytes about to be
    // written is recorded, and an earlier own write whose record failed becomes the recorded copy,
    // so that the file is always one of the two whatever happens to this write.
    void announceCopy(const QString &path, const std::string &next);
    // Recovery snapshots brought by an import: new ones are added, known ones must be equal.
    void keepRecoveries(const std::vector<SyncRecovery> &snapshots);
    // Due and pruning look at the snapshots this store took (`own_snapshots`), in the order it
    // took them: imported ones never count, whatever their times. A commit that changes nothing
    // takes none.
    // `next` gives the new library's canonical bytes, or none when it cannot be encoded.
    void takeSnapshotWhenDue(const Library &previous, const std::function<const std::string *()> &next);
};

} // namespace halvo

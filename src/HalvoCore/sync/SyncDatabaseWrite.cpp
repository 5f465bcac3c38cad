// The write path: local commits and what the exchange brings (pulled operations, resolutions).

#include "sync/SyncDatabaseState.h"

#include "sync/Sha256.h"
#include "sync/SyncFieldCheck.h"
#include "sync/Sqlite.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/CodecParallel.h"
#include "model/HalvoError.h"

#include <future>
#include <unordered_map>

namespace halvo {

using namespace syncdb;

namespace {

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

// What a commit computes beside its transaction: a large library is validated and encoded on
// other threads while the changes are logged; a small one in turn, validated at once.
class CommitAside {
public:
    explicit CommitAside(const Library &value)
        : m_policy(Codec::parallel::records(value) >= Codec::parallel::minimumRecords ? std::launch::async
                                                                                      : std::launch::deferred),
          m_validated(std::async(m_policy, [&value] { value.validate(); })),
          m_encoded(std::async(m_policy, [&value] { return Codec::encode(value); }))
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

// Worked out on helper threads for a long pull, after checking each operation (the first that
// fails in pull order throws): trying a value on its record costs far more than logging it.
PreparedOperations prepare(const std::vector<SyncOperation> &incoming)
{
    PreparedOperations out{std::vector<char>(incoming.size(), 0), std::vector<std::string>(incoming.size())};
    Codec::parallel::forEachRange(incoming.size(), 1024, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            checkOperation(incoming[i]);
            out.fits[i] = fitsItsField(incoming[i]);
            try {
                out.texts[i] = incoming[i].encode();
            } catch (...) {
                out.texts[i].clear();
            }
        }
    });
    return out;
}

} // namespace

std::int64_t SyncDatabase::State::storeLibrary(const std::string &json)
{
    const std::optional<std::int64_t> current = revision();
    const std::int64_t next = current.value_or(0) + 1;
    auto statement = db->prepare("INSERT OR REPLACE INTO library (id, revision, json, saved) VALUES (1, ?, ?, ?)");
    statement.bind(1, next).bind(2, json).bind(3, Date::now().seconds).run();
    return next;
}

void SyncDatabase::State::keepArchive(const std::string &key, std::string_view bytes)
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

void SyncDatabase::State::keep(const std::string &account, const SyncOperation &op)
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

bool SyncDatabase::State::insert(const std::string &account, const SyncOperation &op, bool uploaded, bool pulled,
                                 std::string text)
{
    const std::string id = op.id.text();
    if (pulled)
        if (const std::optional<std::string> kept = keptText(account, id))
            if (!(decodeStored(*kept) == op))
                throw SyncStoreError::archiveMismatch();
    if (text.empty())
        text = op.encode();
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
    if (db->changes() == 1) {
        ++logWrites;
        return true;
    }
    Reused existing = reuse("SELECT json FROM operations WHERE account = ? AND id = ?");
    existing->bind(1, account).bind(2, id);
    if (!existing->step())
        throw SyncStoreError::archiveMismatch();
    // The same text is the same operation; another text may still decode to it.
    if (existing->text(0) != text && !(decodeStored(existing->text(0)) == op))
        throw SyncStoreError::archiveMismatch();
    return false;
}

void SyncDatabase::State::logChanges(const std::string &account, const Library &before, const Library &after,
                                     const std::set<Uuid> &projects)
{
    const SyncGraph::RecordDiff diff = SyncGraph::diffLibraries(before, after, projects);
    if (diff.changed.empty() && diff.added.empty() && diff.removed.empty())
        return;
    const std::vector<SyncOperation> log = partialLog(account, diff);
    for (const SyncOperation &op : SyncGraph::emitChanges(diff, SyncGraph::LogIndex(log), device))
        insert(account, op, false);
}

std::future<bool> SyncDatabase::State::compareExpected(const Library &expected, bool aside)
{
    const std::optional<std::int64_t> current = revision();
    if (!current)
        throw SyncStoreError::archiveMismatch();
    if (aside && *current == cachedRevision && sameOutline(cached, expected))
        return std::async(std::launch::async, [this, &expected] { return Codec::parallel::equal(cached, expected); });
    if (!storedEquals(expected))
        throw SyncStoreError::concurrentEdit();
    return {};
}

void SyncDatabase::State::keepImported(const std::optional<std::string> &originalBackup,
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

void SyncDatabase::State::logLocalChanges(const Library &before, const Library &after)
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

void SyncDatabase::State::commitLibrary(sqlite::Transaction &transaction, ProjectSetsGuard &guard, const Library &value,
                                        std::string json, bool aside)
{
    const std::int64_t stored = storeLibrary(json);
    cachedRevision = -1;
    const std::launch policy = aside ? std::launch::async : std::launch::deferred;
    std::future<void> cache = std::async(policy, [this, &value] { cached = value; });
    std::future<std::string> hashed = std::async(policy,
                                                 [&json, aside] { return aside ? sync::sha256(json) : std::string(); });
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

Library SyncDatabase::State::merged(const Library &stored, const SyncProjection &projection,
                                    const std::set<Uuid> &accountProjects)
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

void SyncDatabase::State::restorePlace(const std::string &account, const SyncOperation &resolution)
{
    const std::vector<SyncOperation> log = operations(account);
    const Library before = project(account).library;
    const Library after = SyncGraph::restorePlace(before, log, resolution.recordID);
    for (const SyncOperation &op : SyncGraph::changes(before, after, log, device, {resolution.projectID}))
        insert(account, op, false);
}

std::pair<SyncProjection, std::string> SyncDatabase::State::reproject(const std::string &account, const Library &stored)
{
    SyncProjection projection = project(account);
    Library library = merged(stored, projection, loggedProjects(account));
    library.validate();
    std::string json = Codec::encode(library);
    projection.library = std::move(library);
    return {std::move(projection), std::move(json)};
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

bool SyncDatabase::State::logPulled(const std::string &bound, const std::vector<SyncOperation> &incoming,
                                    PreparedOperations &prepared)
{
    // An operation whose value its field cannot hold, that names another kind, project or parent
    // than its record has, or that puts its record in another project than its parent's (as far
    // as the log knows the parent) is kept as pulled but stays out of the log: one operation
    // neither damages records nor stalls every later pull (a refused page comes back for ever).
    // The projection leaves out what reaches the log in another order, and parent rings.
    auto parentProject = db->prepare(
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
    bool logged = false;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const SyncOperation &op = incoming[i];
        if (prepared.fits[i] && sameIdentity(bound, op) && inParentProject(op))
            logged = insert(bound, op, true, true, std::move(prepared.texts[i])) || logged;
        else
            keep(bound, op);
    }
    return logged;
}

void SyncDatabase::State::storeCursor(const std::string &account, std::int64_t cursor)
{
    auto statement = db->prepare("INSERT OR REPLACE INTO cursors (account, cursor) VALUES (?, ?)");
    statement.bind(1, account).bind(2, cursor).run();
}

SyncProjection SyncDatabase::accept(std::string_view account, const std::vector<SyncOperation> &incoming,
                                    std::int64_t cursor, const Library &expected)
{
    std::lock_guard lock(m_mutex);
    PreparedOperations prepared = prepare(incoming);
    State &s = *m_state;
    sqlite::Transaction transaction(*s.db);
    const std::string bound = s.boundAccountFor(account.empty() ? std::string_view("-") : account);
    if (!s.storedEquals(expected))
        throw SyncStoreError::concurrentEdit();
    const Library &stored = expected;
    s.cursorAtLeast(bound, cursor);
    // Nothing new for the log, which the stored library was projected from: projecting it again
    // would give the same library and conflicts.
    const bool logged = s.logPulled(bound, incoming, prepared);
    if (!logged && s.stillProjected(bound)) {
        s.storeCursor(bound, cursor);
        transaction.commit();
        SyncProjection projection;
        projection.library = expected;
        projection.conflicts = s.conflicts->list;
        return projection;
    }
    auto [projection, json] = s.reproject(bound, stored);
    const std::int64_t revision = s.storeLibrary(json);
    s.storeCursor(bound, cursor);
    transaction.commit();
    s.cached = projection.library;
    s.cachedRevision = revision;
    s.keepJSON(revision, std::move(json));
    s.rememberConflicts(bound, projection, revision);
    return projection;
}

SyncProjection SyncDatabase::resolve(std::string_view account, const SyncConflict &conflict, const SyncValue &value)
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
    s.rememberConflicts(bound, projection, revision);
    return projection;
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

// The read path: the stored library, the logs and what is pending upload.

#include "sync/SyncDatabaseState.h"

#include "sync/Sqlite.h"
#include "sync/StoredLog.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <algorithm>

#include <sqlite3.h>

namespace halvo {

using namespace syncdb;

std::optional<std::int64_t> SyncDatabase::State::revision()
{
    auto statement = db->prepare("SELECT revision FROM library WHERE id = 1");
    if (!statement.step())
        return std::nullopt;
    return statement.integer(0);
}

const Library &SyncDatabase::State::library()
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

bool SyncDatabase::State::storedEquals(const Library &expected)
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

Library SyncDatabase::State::libraryCopy()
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

void SyncDatabase::State::releasePages()
{
    db->exec("PRAGMA mmap_size = 0");
    db->exec(mmapPragma);
    sqlite3_db_release_memory(db->handle());
}

std::string SyncDatabase::State::libraryText()
{
    auto statement = db->prepare("SELECT json FROM library WHERE id = 1");
    if (!statement.step())
        throw SyncStoreError::archiveMismatch();
    return std::string(statement.text(0));
}

std::optional<std::string> SyncDatabase::State::keptText(const std::string &account, const std::string &id)
{
    Reused statement = reuse("SELECT json FROM kept_operations WHERE account = ? AND id = ?");
    statement->bind(1, account).bind(2, id);
    if (!statement->step())
        return std::nullopt;
    return std::string(statement->text(0));
}

std::vector<SyncOperation> SyncDatabase::State::operations(const std::string &account)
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

SyncProjection SyncDatabase::State::project(const std::string &account) { return storedlog::project(*db, account); }

std::set<Uuid> SyncDatabase::State::loggedProjects(const std::string &account, bool remember)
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

std::vector<SyncOperation> SyncDatabase::State::partialLog(const std::string &account,
                                                           const SyncGraph::RecordDiff &diff)
{
    std::set<std::string> ids;
    for (const Uuid &id : diff.recordIDs())
        ids.insert(id.text());
    auto below = db->prepare("WITH RECURSIVE below(id) AS (SELECT ? UNION SELECT o.record_id FROM operations o "
                             "JOIN below b ON o.parent_id = b.id WHERE o.account = ?) SELECT id FROM below");
    for (const auto &entry : diff.removed) {
        below.reset();
        below.bind(1, entry.record.id.text()).bind(2, account);
        while (below.step())
            ids.insert(std::string(below.text(0)));
    }
    std::vector<std::pair<std::int64_t, SyncOperation>> rows;
    auto statement = db->prepare("SELECT seq, json FROM operations WHERE account = ? AND record_id = ?");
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

bool SyncDatabase::State::sameIdentity(const std::string &account, const SyncOperation &op)
{
    // Read through the record's index (ordering by id would walk the whole log in id order);
    // the bare columns come from the row holding MIN(id).
    Reused statement = reuse("SELECT kind, project_id, parent_id, MIN(id) FROM operations INDEXED BY operations_record "
                             "WHERE account = ? AND record_id = ?");
    statement->bind(1, account).bind(2, op.recordID.text());
    if (!statement->step() || statement->isNull(3))
        return true;
    const bool sameParent = statement->isNull(2) ? !op.parentID
                                                 : op.parentID && statement->text(2) == op.parentID->text();
    return statement->text(0) == op.kind && statement->text(1) == op.projectID.text() && sameParent;
}

void SyncDatabase::State::cursorAtLeast(const std::string &account, std::int64_t cursor)
{
    auto statement = db->prepare("SELECT cursor FROM cursors WHERE account = ?");
    statement.bind(1, account);
    if (statement.step() && cursor < statement.integer(0))
        throw SyncStoreError::concurrentEdit();
}

std::string SyncDatabase::State::boundAccountFor(std::string_view account)
{
    const std::optional<std::string> bound = transfer("bound_account");
    const std::string wanted = account.empty() && bound ? *bound : lowered(account);
    if (!bound || wanted.empty() || wanted != *bound)
        throw SyncStoreError::invalidSession();
    return wanted;
}

std::int64_t SyncDatabase::revision()
{
    std::lock_guard lock(m_mutex);
    return m_state->revision().value_or(0);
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

std::vector<SyncConflict> SyncDatabase::conflicts(std::string_view account)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    const std::string key = lowered(account);
    const std::int64_t version = s.dataVersion();
    if (s.conflicts && s.conflicts->account == key && s.conflicts->logWrites == s.logWrites
        && s.conflicts->dataVersion == version)
        return s.conflicts->list;
    SyncProjection projection = s.project(key);
    s.conflicts = State::Conflicts{key, s.logWrites, version, projection.conflicts, -1};
    return std::move(projection.conflicts);
}

bool SyncDatabase::State::stillProjected(const std::string &account)
{
    return conflicts && conflicts->revision >= 0 && conflicts->account == account && conflicts->logWrites == logWrites
        && conflicts->dataVersion == dataVersion() && revision() == conflicts->revision;
}

std::int64_t SyncDatabase::State::dataVersion()
{
    Reused statement = reuse("PRAGMA data_version");
    return statement->step() ? statement->integer(0) : 0;
}

std::int64_t SyncDatabase::cursor(std::string_view account)
{
    std::lock_guard lock(m_mutex);
    auto statement = m_state->db->prepare("SELECT cursor FROM cursors WHERE account = ?");
    statement.bind(1, lowered(account));
    return statement.step() ? statement.integer(0) : 0;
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

} // namespace halvo

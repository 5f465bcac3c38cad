#include "sync/StoredLog.h"

#include "sync/Sqlite.h"
#include "sync/SyncFlatProjection.h"
#include "sync/SyncOperationText.h"
#include "sync/SyncStoreError.h"

#include "model/HalvoError.h"

#include <deque>
#include <span>
#include <unordered_map>

namespace halvo::storedlog {

namespace {

// One logged operation as the projection needs it: texts shared through the log's string table,
// parents in one array for the whole log.
struct StoredOp {
    Uuid id, deviceID, recordID, projectID;
    std::optional<Uuid> parentID;
    std::string_view kind, path;
    std::span<const Uuid> parents;
    SyncValue value;
};

SyncOperation toOperation(const StoredOp &op)
{
    SyncOperation out;
    out.id = op.id;
    out.deviceID = op.deviceID;
    out.recordID = op.recordID;
    out.projectID = op.projectID;
    out.parentID = op.parentID;
    out.kind = op.kind;
    out.path = op.path;
    out.parents.assign(op.parents.begin(), op.parents.end());
    out.value = op.value;
    return out;
}

// Kinds and paths repeat on nearly every row: each distinct text is kept once.
class Strings {
public:
    std::string_view intern(std::string_view text)
    {
        if (text == m_last)
            return m_last;
        auto found = m_index.find(text);
        if (found == m_index.end()) {
            const std::string &kept = m_texts.emplace_back(text);
            found = m_index.emplace(kept, kept).first;
        }
        m_last = found->second;
        return m_last;
    }

private:
    std::deque<std::string> m_texts;
    std::unordered_map<std::string_view, std::string_view> m_index;
    std::string_view m_last;
};

struct Log {
    std::vector<StoredOp> ops;
    std::vector<Uuid> parents;
    Strings strings;
};

void read(sqlite::Connection &db, const std::string &account, Log &log)
{
    {
        auto count = db.prepare("SELECT count(*) FROM operations INDEXED BY operations_record WHERE account = ?");
        count.bind(1, account);
        if (count.step())
            log.ops.reserve(std::size_t(count.integer(0)));
    }
    std::vector<std::pair<std::size_t, std::size_t>> parentRanges;
    parentRanges.reserve(log.ops.capacity());
    syncop::StoredFields fields;
    auto statement = db.prepare("SELECT json FROM operations NOT INDEXED WHERE account = ? ORDER BY seq");
    statement.bind(1, account);
    while (statement.step()) {
        // The text's bytes as stored; read as a blob, SQLite hands them over without a copy.
        try {
            syncop::readStored(statement.blob(0), fields);
        } catch (const DecodingError &) {
            throw SyncStoreError::archiveMismatch();
        } catch (const HalvoError &) {
            throw SyncStoreError::archiveMismatch();
        }
        parentRanges.emplace_back(log.parents.size(), fields.parents.size());
        log.parents.insert(log.parents.end(), fields.parents.begin(), fields.parents.end());
        log.ops.push_back({fields.id, fields.deviceID, fields.recordID, fields.projectID, fields.parentID,
                           log.strings.intern(fields.kind), log.strings.intern(fields.path), {},
                           std::move(fields.value)});
    }
    for (std::size_t i = 0; i < log.ops.size(); ++i)
        log.ops[i].parents = {log.parents.data() + parentRanges[i].first, parentRanges[i].second};
}

} // namespace

SyncProjection project(sqlite::Connection &db, const std::string &account)
{
    Log log;
    read(db, account, log);
    return SyncGraph::flat::projectFlat(log.ops);
}

} // namespace halvo::storedlog

#include "sync/SyncGraph.h"

#include "sync/SyncGraphIndex.h"
#include "sync/SyncStoreError.h"

#include <algorithm>
#include <unordered_set>

namespace halvo::SyncGraph {

namespace {

bool sameValue(const SyncFields &fields, const std::string &path, const SyncValue &value)
{
    auto found = fields.find(path);
    const bool absent = found == fields.end() || found->second.is_null();
    if (absent)
        return value.is_null();
    return jsonEqual(found->second, value);
}

SyncOperation makeOperation(const SyncRecord &record, const std::string &path, SyncValue value,
                            std::vector<Uuid> parents, const Uuid &deviceID)
{
    SyncOperation op;
    op.id = Uuid::random();
    op.deviceID = deviceID;
    op.recordID = record.id;
    op.projectID = record.projectID;
    op.parentID = record.parentID;
    op.kind = record.kind;
    op.path = path;
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    op.parents = std::move(parents);
    op.value = std::move(value);
    return op;
}

} // namespace

std::vector<SyncOperation> changes(const Library &before, const Library &after, const std::vector<SyncOperation> &log,
                                   const Uuid &deviceID, const std::set<Uuid> &projects)
{
    return emitChanges(diffLibraries(before, after, projects), LogIndex(log), deviceID);
}

std::vector<Uuid> resolutionParents(const std::vector<SyncOperation> &log, const SyncConflict &conflict,
                                    const SyncValue &value)
{
    const LogIndex index(log);
    const std::string path = conflict.path == SyncPath::deleteEdit ? std::string(SyncPath::deleted) : conflict.path;
    std::vector<Uuid> parents = index.heads(conflict.recordID, path);
    for (const SyncOperation &variant : conflict.variants)
        parents.push_back(variant.id);
    if (path == SyncPath::deleted && value.is_boolean() && value.get<bool>()) {
        index.appendAllHeads(conflict.recordID, parents);
        for (const Uuid &id : index.subtree(conflict.recordID))
            index.appendAllHeads(id, parents);
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    return parents;
}

std::vector<SyncOperation> emitChanges(const RecordDiff &diff, const LogIndex &index, const Uuid &deviceID)
{
    // A record may not move to another parent: its id would be removed and added at once.
    {
        std::unordered_set<Uuid, UuidHash> gone;
        for (const RecordDiff::Removed &entry : diff.removed) {
            gone.insert(entry.record.id);
            gone.insert(entry.subtree.begin(), entry.subtree.end());
        }
        for (const SyncRecord &record : diff.added)
            if (gone.count(record.id))
                throw SyncStoreError::archiveMismatch();
    }
    const std::string deletedPath(SyncPath::deleted);
    std::vector<SyncOperation> out;
    for (const auto &[previous, record] : diff.changed) {
        if (previous.kind != record.kind || previous.parentID != record.parentID
            || previous.projectID != record.projectID)
            throw SyncStoreError::archiveMismatch();
        for (const auto &[path, value] : record.fields)
            if (!sameValue(previous.fields, path, value))
                out.push_back(makeOperation(record, path, value, index.heads(record.id, path), deviceID));
        for (const auto &[path, value] : previous.fields)
            if (!record.fields.count(path) && !value.is_null())
                out.push_back(makeOperation(record, path, nullptr, index.heads(record.id, path), deviceID));
    }
    for (const SyncRecord &record : diff.added) {
        const LogIndex::Record *logged = index.record(record.id);
        if (!logged) {
            for (const auto &[path, value] : record.fields)
                if (!value.is_null())
                    out.push_back(makeOperation(record, path, value, {}, deviceID));
            continue;
        }
        // A record the log knows (an undone deletion): compare with the log's winners.
        if (logged->kind != record.kind || logged->parentID != record.parentID || logged->projectID != record.projectID)
            throw SyncStoreError::archiveMismatch();
        for (const auto &[path, value] : record.fields) {
            const SyncValue *winning = index.winning(record.id, path);
            const bool same = winning ? jsonEqual(*winning, value) : value.is_null();
            if (!same)
                out.push_back(makeOperation(record, path, value, index.heads(record.id, path), deviceID));
        }
        for (const auto &[path, group] : logged->paths) {
            if (path == deletedPath || record.fields.count(path))
                continue;
            const SyncValue *winning = LogIndex::winning(group, path);
            if (winning && !winning->is_null())
                out.push_back(makeOperation(record, path, nullptr, index.heads(record.id, path), deviceID));
        }
        const SyncValue *deleted = index.winning(record.id, deletedPath);
        if (deleted && deleted->is_boolean() && deleted->get<bool>())
            out.push_back(makeOperation(record, deletedPath, false, index.heads(record.id, deletedPath), deviceID));
    }
    for (const RecordDiff::Removed &entry : diff.removed) {
        const SyncRecord &record = entry.record;
        std::vector<Uuid> parents = index.heads(record.id, deletedPath);
        std::unordered_set<Uuid, UuidHash> area = index.subtree(record.id);
        area.insert(record.id);
        area.insert(entry.subtree.begin(), entry.subtree.end());
        for (const Uuid &id : area)
            index.appendAllHeads(id, parents);
        out.push_back(makeOperation(record, deletedPath, true, std::move(parents), deviceID));
    }
    return out;
}

} // namespace halvo::SyncGraph

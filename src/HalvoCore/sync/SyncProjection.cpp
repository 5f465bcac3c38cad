#include "sync/SyncFlatProjection.h"

#include "model/HalvoError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace halvo::SyncGraph {

namespace {

const SyncValue &falseValue()
{
    static const SyncValue value = false;
    return value;
}

bool allEqual(const std::vector<const SyncOperation *> &heads)
{
    for (std::size_t i = 1; i < heads.size(); ++i)
        if (!jsonEqual(heads[i]->value, heads[0]->value))
            return false;
    return true;
}

void collectIDs(const Library &library, std::unordered_set<Uuid, UuidHash> &ids)
{
    ids.insert(libraryRootID());
    for (const Project &p : library.projects) {
        ids.insert(p.id);
        for (const Act &a : p.acts) {
            ids.insert(a.id);
            for (const Shot &s : a.shots) {
                ids.insert(s.id);
                for (const HalvoTake &t : s.takes)
                    ids.insert(t.id);
            }
        }
        for (const HalvoMember &m : p.halvo())
            ids.insert(m.id);
        for (const CastMember &m : p.cast())
            ids.insert(m.id);
        for (const RelatedFile &f : p.relatedFiles())
            ids.insert(f.id);
        if (p.callSheetRecords)
            for (const CallSheet &c : *p.callSheetRecords) {
                ids.insert(c.id);
                for (const CallSheetPerson &person : c.people)
                    ids.insert(person.id);
            }
    }
}

} // namespace

// The library of the present records (projects in the order of their first operation) and the
// conflicts of the records it holds, ascending by id.
void flat::keepRootDefaults(RecordView &root)
{
    static const SyncValue defaultFormat = "ZurireHalvo";
    static const SyncValue defaultVersion = 1;
    auto has = [&](std::string_view path) {
        return std::any_of(root.fields.begin(), root.fields.end(),
                           [&](const auto &field) { return field.first == path; });
    };
    if (!has("/format"))
        root.fields.emplace_back("/format", &defaultFormat);
    if (!has("/version"))
        root.fields.emplace_back("/version", &defaultVersion);
    std::sort(root.fields.begin(), root.fields.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

SyncProjection flat::finishProjection(const ViewMap &present, std::vector<std::pair<std::size_t, Uuid>> projectOrder,
                                      std::vector<SyncConflict> conflicts)
{
    std::sort(projectOrder.begin(), projectOrder.end());
    std::vector<Uuid> order;
    order.reserve(projectOrder.size());
    for (const auto &[seq, id] : projectOrder)
        order.push_back(id);

    SyncProjection projection;
    projection.library = assembleViews(present, order);
    orderProjects(projection.library.projects);
    // Records that did not decode are not in the library; neither are their conflicts.
    if (!conflicts.empty()) {
        std::unordered_set<Uuid, UuidHash> assembled;
        collectIDs(projection.library, assembled);
        std::erase_if(conflicts, [&](const SyncConflict &c) { return !assembled.count(c.recordID); });
    }
    std::sort(conflicts.begin(), conflicts.end(), [](const SyncConflict &a, const SyncConflict &b) {
        if (a.recordID != b.recordID)
            return a.recordID < b.recordID;
        return a.path < b.path;
    });
    projection.conflicts = std::move(conflicts);
    return projection;
}

std::vector<SyncConflict> conflictsIn(const Library &library, std::vector<SyncConflict> conflicts)
{
    if (conflicts.empty())
        return conflicts;
    std::unordered_set<Uuid, UuidHash> ids;
    collectIDs(library, ids);
    std::erase_if(conflicts, [&](const SyncConflict &c) { return !ids.count(c.recordID); });
    return conflicts;
}

const SyncValue &flat::falseValue()
{
    static const SyncValue value = false;
    return value;
}

bool fitsUnder(std::string_view kind, std::string_view parentKind)
{
    if (parentKind == SyncKind::library)
        return kind == SyncKind::project;
    if (parentKind == SyncKind::project)
        return kind == SyncKind::act || kind == SyncKind::halvo || kind == SyncKind::cast || kind == SyncKind::sheet
            || kind == SyncKind::related;
    if (parentKind == SyncKind::act)
        return kind == SyncKind::shot;
    if (parentKind == SyncKind::shot)
        return kind == SyncKind::take;
    if (parentKind == SyncKind::sheet)
        return kind == SyncKind::person;
    return false;
}

LogIndex::LogIndex(const std::vector<SyncOperation> &log)
{
    std::unordered_set<Uuid, UuidHash> seen;
    seen.reserve(log.size());
    m_records.reserve(log.size() / 4 + 1);
    std::vector<Record *> recordOf(log.size(), nullptr);
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        const SyncOperation &op = log[seq];
        if (!seen.insert(op.id).second)
            continue;
        auto [it, inserted] = m_records.try_emplace(op.recordID);
        Record &record = it->second;
        if (inserted || op.id < record.firstID) {
            if (inserted) {
                record.id = op.recordID;
                record.firstSeq = seq;
            }
            record.firstID = op.id;
            record.kind = op.kind;
            record.projectID = op.projectID;
            record.parentID = op.parentID;
        }
        recordOf[seq] = &record;
    }
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        Record *record = recordOf[seq];
        const SyncOperation &op = log[seq];
        if (record && op.kind == record->kind && op.projectID == record->projectID && op.parentID == record->parentID)
            record->paths[op.path].ops.push_back(&op);
    }
    for (auto &[id, record] : m_records) {
        for (auto &[path, group] : record.paths) {
            if (group.ops.size() == 1) {
                group.heads = group.ops;
                continue;
            }
            // A parent named at or after its operation's place may close a cycle.
            std::unordered_map<Uuid, std::size_t, UuidHash> at;
            for (std::size_t i = 0; i < group.ops.size(); ++i)
                at.emplace(group.ops[i]->id, i);
            std::vector<char> superseded(group.ops.size(), 0);
            bool cyclic = false;
            for (std::size_t i = 0; i < group.ops.size(); ++i)
                for (const Uuid &parent : group.ops[i]->parents)
                    if (auto found = at.find(parent); found != at.end()) {
                        superseded[found->second] = 1;
                        cyclic = cyclic || found->second >= i;
                    }
            if (cyclic) {
                group.heads = cyclicHeads<SyncOperation>(group.ops);
            } else {
                for (std::size_t i = 0; i < group.ops.size(); ++i)
                    if (!superseded[i])
                        group.heads.push_back(group.ops[i]);
            }
            std::sort(group.heads.begin(), group.heads.end(),
                      [](const SyncOperation *a, const SyncOperation *b) { return a->id < b->id; });
        }
        if (record.parentID)
            m_children[*record.parentID].push_back(id);
    }
    for (auto &[parent, children] : m_children)
        std::sort(children.begin(), children.end());
}

const LogIndex::Record *LogIndex::record(const Uuid &id) const
{
    auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : &found->second;
}

std::vector<Uuid> LogIndex::heads(const Uuid &recordID, const std::string &path) const
{
    std::vector<Uuid> out;
    if (const Record *r = record(recordID)) {
        auto group = r->paths.find(path);
        if (group != r->paths.end())
            for (const SyncOperation *op : group->second.heads)
                out.push_back(op->id);
    }
    return out;
}

const SyncValue *LogIndex::winning(const Group &group, const std::string &path)
{
    if (group.heads.empty())
        return nullptr;
    if (allEqual(group.heads))
        return &group.heads.front()->value;
    if (path == SyncPath::deleted)
        return &falseValue();
    return &group.heads.front()->value;
}

const SyncValue *LogIndex::winning(const Uuid &recordID, const std::string &path) const
{
    const Record *r = record(recordID);
    if (!r)
        return nullptr;
    auto group = r->paths.find(path);
    return group == r->paths.end() ? nullptr : winning(group->second, path);
}

const std::vector<Uuid> &LogIndex::children(const Uuid &id) const
{
    static const std::vector<Uuid> none;
    auto found = m_children.find(id);
    return found == m_children.end() ? none : found->second;
}

std::unordered_set<Uuid, UuidHash> LogIndex::subtree(const Uuid &id) const
{
    std::unordered_set<Uuid, UuidHash> out;
    std::vector<Uuid> pending{id};
    while (!pending.empty()) {
        const Uuid current = pending.back();
        pending.pop_back();
        for (const Uuid &child : children(current))
            if (child != id && out.insert(child).second)
                pending.push_back(child);
    }
    return out;
}

void LogIndex::appendAllHeads(const Uuid &recordID, std::vector<Uuid> &out) const
{
    if (const Record *r = record(recordID))
        for (const auto &[path, group] : r->paths)
            for (const SyncOperation *op : group.heads)
                out.push_back(op->id);
}

template <>
flat::FlatIndex<SyncOperation>::FlatIndex(const LogIndex &grouped)
{
    // Records in the order of their first operation, as the log's own index places them.
    std::vector<const LogIndex::Record *> byPlace;
    byPlace.reserve(grouped.records().size());
    for (const auto &[id, record] : grouped.records())
        byPlace.push_back(&record);
    std::sort(byPlace.begin(), byPlace.end(),
              [](const LogIndex::Record *a, const LogIndex::Record *b) { return a->firstSeq < b->firstSeq; });
    for (const LogIndex::Record *logged : byPlace) {
        Record record{logged->id, nullptr, logged->firstID, logged->firstSeq, std::uint32_t(m_groups.size()), 0};
        for (const auto &[path, logGroup] : logged->paths) {
            Group group{path, std::uint32_t(m_ops.size()), 0, std::uint32_t(m_heads.size()), 0};
            for (const SyncOperation *op : logGroup.ops) {
                if (op->id == logged->firstID)
                    record.first = op;
                m_ops.push_back(op);
            }
            m_heads.insert(m_heads.end(), logGroup.heads.begin(), logGroup.heads.end());
            group.opsEnd = std::uint32_t(m_ops.size());
            group.headsEnd = std::uint32_t(m_heads.size());
            m_groups.push_back(group);
        }
        record.groupsEnd = std::uint32_t(m_groups.size());
        m_recordIndex.insert(record.id, std::uint32_t(m_records.size()));
        m_records.push_back(record);
    }
    linkChildren();
}

SyncProjection projectIndexed(const LogIndex &index)
{
    return flat::projectIndex(flat::FlatIndex<SyncOperation>(index));
}

SyncProjection project(const std::vector<SyncOperation> &log)
{
    std::vector<const SyncOperation *> ops;
    ops.reserve(log.size());
    for (const SyncOperation &op : log)
        ops.push_back(&op);
    return flat::projectFlat<SyncOperation>(ops);
}

} // namespace halvo::SyncGraph

#pragma once

// Internal to the sync layer: the projection of a log through flat arrays, for any operation form
// with the members of SyncOperation (SyncOperation itself, and the compact form read from the
// store).

#include "sync/SyncGraphIndex.h"

#include "model/CodecParallel.h"
#include "model/HalvoError.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace halvo::SyncGraph::flat {

const SyncValue &falseValue();

// The library of the present records (projects in the order of their first operation) and the
// conflicts of the records it holds, ascending by id.
SyncProjection finishProjection(const ViewMap &present, std::vector<std::pair<std::size_t, Uuid>> projectOrder,
                                std::vector<SyncConflict> conflicts);

// The library root keeps the library defaults for what is not logged on it; fields ascending.
void keepRootDefaults(RecordView &root);

inline SyncOperation toOperation(const SyncOperation &op) { return op; }
inline const SyncValue &valueOf(const SyncOperation &op) { return op.value; }

template <class Op>
bool isTombstone(const Op &op)
{
    if (op.path != SyncPath::deleted)
        return false;
    const SyncValue &value = valueOf(op);
    return value.is_boolean() && value.template get<bool>();
}

template <class Ops>
std::vector<SyncOperation> operations(const Ops &ops)
{
    std::vector<SyncOperation> out;
    out.reserve(ops.size());
    for (const auto *op : ops)
        out.push_back(toOperation(*op));
    return out;
}

// Ids compared as two words (in byte order, as Uuid's own comparison).
inline bool sameID(const Uuid &a, const Uuid &b)
{
    std::uint64_t x[2], y[2];
    std::memcpy(x, a.bytes.data(), 16);
    std::memcpy(y, b.bytes.data(), 16);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

inline std::uint64_t idWord(const Uuid &id, std::size_t offset)
{
    std::uint64_t word;
    std::memcpy(&word, id.bytes.data() + offset, 8);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

inline bool lessID(const Uuid &a, const Uuid &b)
{
    const std::uint64_t x = idWord(a, 0), y = idWord(b, 0);
    return x != y ? x < y : idWord(a, 8) < idWord(b, 8);
}

// Whether two operations (or an operation and a record's identity) name the same record kind,
// project and parent.
template <class A, class B>
bool sameIdentity(const A &a, const B &b)
{
    return a.kind == b.kind && sameID(a.projectID, b.projectID) && a.parentID.has_value() == b.parentID.has_value()
        && (!a.parentID || sameID(*a.parentID, *b.parentID));
}

inline std::uint64_t mix(const Uuid &id)
{
    std::uint64_t a, b;
    std::memcpy(&a, id.bytes.data(), 8);
    std::memcpy(&b, id.bytes.data() + 8, 8);
    std::uint64_t h = a ^ (b * 0x9E3779B97F4A7C15ull);
    h ^= h >> 31;
    return h * 0xBF58476D1CE4E5B9ull;
}

// Open addressing from a key to a 32-bit index; grows at half load.
template <class Key, class Hash>
class IndexTable {
public:
    static constexpr std::uint32_t none = UINT32_MAX;

    explicit IndexTable(std::size_t expected = 8) { reset(expected * 2); }

    // The index stored under `key`, or `value` once stored under it.
    std::uint32_t insert(const Key &key, std::uint32_t value)
    {
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        Slot *slot = probe(key);
        if (slot->value == none) {
            *slot = {key, value};
            ++m_used;
        }
        return slot->value;
    }

    std::uint32_t find(const Key &key) const { return const_cast<IndexTable *>(this)->probe(key)->value; }

    void prefetch(const Key &key) const { __builtin_prefetch(&m_slots[std::size_t(Hash{}(key) >> m_shift)]); }

private:
    struct Slot {
        Key key{};
        std::uint32_t value = none;
    };

    void reset(std::size_t capacity)
    {
        std::size_t size = 16;
        while (size < capacity)
            size <<= 1;
        m_slots.assign(size, Slot{});
        m_shift = 64 - std::countr_zero(size);
        m_used = 0;
    }

    Slot *probe(const Key &key)
    {
        std::size_t i = std::size_t(Hash{}(key) >> m_shift);
        const std::size_t mask = m_slots.size() - 1;
        while (m_slots[i].value != none && !Hash::same(m_slots[i].key, key))
            i = (i + 1) & mask;
        return &m_slots[i];
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        reset(old.size() * 2);
        for (const Slot &slot : old)
            if (slot.value != none)
                *probe(slot.key) = slot, ++m_used;
    }

    std::vector<Slot> m_slots;
    int m_shift = 60;
    std::size_t m_used = 0;
};

struct UuidMix {
    std::uint64_t operator()(const Uuid &id) const { return mix(id); }
    static bool same(const Uuid &a, const Uuid &b) { return sameID(a, b); }
};
struct PairMix {
    std::uint64_t operator()(std::uint64_t key) const
    {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        return key ^ (key >> 29);
    }
    static bool same(std::uint64_t a, std::uint64_t b) { return a == b; }
};

// The log grouped by record and path, as LogIndex, but in flat arrays built in a few linear passes.
// `Op` has the members of SyncOperation (texts may be views, parents any range of ids); the log
// is a list of the operations in log order, which stay where they are.
template <class Op>
class FlatIndex {
public:
    using Ops = std::span<const Op *const>;

    struct Group {
        std::string_view path;
        std::uint32_t opsBegin = 0, opsEnd = 0, headsBegin = 0, headsEnd = 0;
    };
    struct Record {
        Uuid id;
        const Op *first = nullptr; // the smallest id: kind, project and parent
        Uuid firstID;
        std::size_t firstSeq = 0;
        std::uint32_t groupsBegin = 0, groupsEnd = 0; // ascending path
    };

    explicit FlatIndex(Ops log);
    // The groups and heads of a LogIndex (operations as SyncOperation only).
    explicit FlatIndex(const LogIndex &grouped);

    const std::vector<Record> &records() const { return m_records; }
    std::uint32_t recordIndex(const Uuid &id) const { return m_recordIndex.find(id); }
    std::span<const Group> groups(const Record &r) const
    {
        return {m_groups.data() + r.groupsBegin, m_groups.data() + r.groupsEnd};
    }
    const Group *group(const Record &r, std::string_view path) const
    {
        for (const Group &g : groups(r))
            if (g.path == path)
                return &g;
        return nullptr;
    }
    Ops ops(const Group &g) const { return {m_ops.data() + g.opsBegin, m_ops.data() + g.opsEnd}; }
    Ops heads(const Group &g) const { return {m_heads.data() + g.headsBegin, m_heads.data() + g.headsEnd}; }
    const std::vector<std::uint32_t> &children(const Uuid &parent) const
    {
        static const std::vector<std::uint32_t> none;
        auto found = m_children.find(parent);
        return found == m_children.end() ? none : found->second;
    }
    // Records below record `index` (not itself), each once.
    std::vector<std::uint32_t> subtree(std::uint32_t index) const;

private:
    struct Build;
    void placeRecords(Build &build);
    void groupOperations(Build &build);
    void placeOperations(Build &build);
    void orderGroups(Build &build);
    void findSuperseded(Build &build);
    void collectGroups(Build &build);
    void linkChildren();

    std::vector<Record> m_records;
    IndexTable<Uuid, UuidMix> m_recordIndex;
    std::vector<Group> m_groups;
    std::vector<const Op *> m_ops, m_heads;
    std::unordered_map<Uuid, std::vector<std::uint32_t>, UuidHash> m_children; // ascending id
};

template <>
FlatIndex<SyncOperation>::FlatIndex(const LogIndex &grouped);

template <class Op>
struct FlatIndex<Op>::Build {
    static constexpr std::uint32_t none = IndexTable<Uuid, UuidMix>::none;
    // Table slots are fetched this many operations ahead.
    static constexpr std::size_t ahead = 8;
    struct Pending {
        std::uint32_t record, path, count = 0, begin = 0;
    };

    explicit Build(Ops log) : log(log), seen(log.size()), groupOf(log.size(), none) { }

    Ops log;
    IndexTable<Uuid, UuidMix> seen; // operation id to its log place
    std::vector<std::uint32_t> groupOf; // log place to its record, then its group; none when left out
    std::vector<Pending> groups;
    std::vector<std::string_view> paths;
    std::vector<std::uint32_t> seqAt; // log place of each entry of m_ops
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order; // groups by record, then path
    std::vector<char> superseded, cyclic;
};

template <class Op>
FlatIndex<Op>::FlatIndex(Ops log)
{
    if (log.size() >= IndexTable<Uuid, UuidMix>::none)
        throw HalvoError::tooLarge();
    Build build(log);
    placeRecords(build);
    groupOperations(build);
    placeOperations(build);
    orderGroups(build);
    findSuperseded(build);
    collectGroups(build);
    linkChildren();
}

// Records first, each with its identity from its smallest id; `groupOf` holds the record of each
// operation taken.
template <class Op>
void FlatIndex<Op>::placeRecords(Build &build)
{
    const Ops log = build.log;
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        if (seq + Build::ahead < log.size())
            build.seen.prefetch(log[seq + Build::ahead]->id);
        const Op &op = *log[seq];
        // Operations repeated under one id are taken once (the first).
        if (build.seen.insert(op.id, std::uint32_t(seq)) != seq)
            continue;
        const std::uint32_t r = m_recordIndex.insert(op.recordID, std::uint32_t(m_records.size()));
        if (r == m_records.size())
            m_records.push_back({op.recordID, &op, op.id, seq, 0, 0});
        else if (lessID(op.id, m_records[r].firstID)) {
            m_records[r].first = &op;
            m_records[r].firstID = op.id;
        }
        build.groupOf[seq] = r;
    }
}

// The groups of the operations that name their record's kind, project and parent; the others are
// left out.
template <class Op>
void FlatIndex<Op>::groupOperations(Build &build)
{
    // Each record's identity beside the others, so that checking an operation against it does
    // not reach into the log a second time.
    struct Identity {
        std::string_view kind;
        Uuid projectID;
        std::optional<Uuid> parentID;
    };
    std::vector<Identity> identities;
    identities.reserve(m_records.size());
    for (const Record &record : m_records)
        identities.push_back({record.first->kind, record.first->projectID, record.first->parentID});
    std::unordered_map<std::string_view, std::uint32_t> pathIDs;
    IndexTable<std::uint64_t, PairMix> groupIndex;
    std::string_view lastPath;
    std::uint32_t lastPathID = 0;
    for (std::size_t seq = 0; seq < build.log.size(); ++seq) {
        const std::uint32_t r = build.groupOf[seq];
        if (r == Build::none)
            continue;
        const Op &op = *build.log[seq];
        if (&op != m_records[r].first && !sameIdentity(op, identities[r])) {
            build.groupOf[seq] = Build::none;
            continue;
        }
        if (build.paths.empty() || op.path != lastPath) {
            lastPath = op.path;
            auto [it, added] = pathIDs.try_emplace(lastPath, std::uint32_t(build.paths.size()));
            if (added)
                build.paths.push_back(lastPath);
            lastPathID = it->second;
        }
        const std::uint64_t key = (std::uint64_t(r) << 32) | lastPathID;
        const std::uint32_t g = groupIndex.insert(key, std::uint32_t(build.groups.size()));
        if (g == build.groups.size())
            build.groups.push_back({r, lastPathID});
        ++build.groups[g].count;
        build.groupOf[seq] = g;
    }
}

// Operations by group, in log order within each.
template <class Op>
void FlatIndex<Op>::placeOperations(Build &build)
{
    std::uint32_t offset = 0;
    for (typename Build::Pending &g : build.groups) {
        g.begin = offset;
        offset += g.count;
        g.count = 0;
    }
    m_ops.resize(offset);
    build.seqAt.resize(offset);
    for (std::size_t seq = 0; seq < build.log.size(); ++seq)
        if (const std::uint32_t g = build.groupOf[seq]; g != Build::none) {
            const std::uint32_t at = build.groups[g].begin + build.groups[g].count++;
            m_ops[at] = build.log[seq];
            build.seqAt[at] = std::uint32_t(seq);
        }
}

// Groups of a record together, ascending path.
template <class Op>
void FlatIndex<Op>::orderGroups(Build &build)
{
    const std::vector<std::string_view> &paths = build.paths;
    std::vector<std::uint32_t> pathRank(paths.size());
    std::vector<std::uint32_t> byName(paths.size());
    for (std::uint32_t i = 0; i < byName.size(); ++i)
        byName[i] = i;
    std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) { return paths[a] < paths[b]; });
    for (std::uint32_t i = 0; i < byName.size(); ++i)
        pathRank[byName[i]] = i;
    build.order.resize(build.groups.size());
    for (std::uint32_t g = 0; g < build.groups.size(); ++g)
        build.order[g] = {(std::uint64_t(build.groups[g].record) << 32) | pathRank[build.groups[g].path], g};
    std::sort(build.order.begin(), build.order.end());
}

// The operations another operation of their group names as a parent. The parents are looked up in
// log order, their table slots fetched a few operations ahead. A group where a parent is named at
// or after its operation's place may hold a cycle.
template <class Op>
void FlatIndex<Op>::findSuperseded(Build &build)
{
    const Ops log = build.log;
    build.superseded.assign(log.size(), 0);
    build.cyclic.assign(build.groups.size(), 0);
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        if (seq + Build::ahead < log.size())
            for (const Uuid &parent : log[seq + Build::ahead]->parents)
                build.seen.prefetch(parent);
        const std::uint32_t g = build.groupOf[seq];
        if (g == Build::none)
            continue;
        for (const Uuid &parent : log[seq]->parents) {
            const std::uint32_t named = build.seen.find(parent);
            if (named != Build::none && build.groupOf[named] == g) {
                build.superseded[named] = 1;
                build.cyclic[g] |= char(named >= seq);
            }
        }
    }
}

// The groups in their order, each with its heads: the operations that no other operation of the
// group names as a parent (ascending id).
template <class Op>
void FlatIndex<Op>::collectGroups(Build &build)
{
    const auto byID = [](const Op *x, const Op *y) { return lessID(x->id, y->id); };
    m_groups.reserve(build.groups.size());
    m_heads.reserve(build.groups.size());
    for (std::size_t i = 0; i < build.order.size(); ++i) {
        const std::uint32_t index = build.order[i].second;
        const typename Build::Pending &b = build.groups[index];
        Record &record = m_records[b.record];
        if (i == 0 || build.groups[build.order[i - 1].second].record != b.record)
            record.groupsBegin = std::uint32_t(m_groups.size());
        record.groupsEnd = std::uint32_t(m_groups.size() + 1);
        Group group{build.paths[b.path], b.begin, b.begin + b.count, std::uint32_t(m_heads.size()), 0};
        const Ops ops(m_ops.data() + group.opsBegin, m_ops.data() + group.opsEnd);
        if (ops.size() == 1) {
            m_heads.push_back(ops.front());
        } else if (build.cyclic[index]) {
            for (const Op *op : cyclicHeads<Op>(ops))
                m_heads.push_back(op);
            std::sort(m_heads.begin() + group.headsBegin, m_heads.end(), byID);
        } else {
            for (std::uint32_t at = group.opsBegin; at < group.opsEnd; ++at)
                if (!build.superseded[build.seqAt[at]])
                    m_heads.push_back(m_ops[at]);
            std::sort(m_heads.begin() + group.headsBegin, m_heads.end(), byID);
        }
        group.headsEnd = std::uint32_t(m_heads.size());
        m_groups.push_back(group);
    }
}

template <class Op>
void FlatIndex<Op>::linkChildren()
{
    for (std::uint32_t r = 0; r < m_records.size(); ++r)
        if (const auto &parent = m_records[r].first->parentID)
            m_children[*parent].push_back(r);
    for (auto &[parent, children] : m_children)
        std::sort(children.begin(), children.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return m_records[a].id < m_records[b].id; });
}

template <class Op>
std::vector<std::uint32_t> FlatIndex<Op>::subtree(std::uint32_t index) const
{
    std::vector<std::uint32_t> out;
    std::unordered_set<std::uint32_t> placed{index};
    std::vector<std::uint32_t> pending{index};
    while (!pending.empty()) {
        const std::uint32_t current = pending.back();
        pending.pop_back();
        for (std::uint32_t child : children(m_records[current].id))
            if (placed.insert(child).second) {
                out.push_back(child);
                pending.push_back(child);
            }
    }
    return out;
}

template <class Ops>
bool headsAgree(Ops heads)
{
    for (std::size_t i = 1; i < heads.size(); ++i)
        if (!jsonEqual(valueOf(*heads[i]), valueOf(*heads[0])))
            return false;
    return true;
}

template <class Ops>
const SyncValue *winner(Ops heads, std::string_view path)
{
    if (heads.empty())
        return nullptr;
    if (path == SyncPath::deleted && !headsAgree(heads))
        return &falseValue();
    return &valueOf(*heads.front());
}

// Deletion state of every record of an index: kept, deleted, or kept with a delete-edit conflict.
struct Deletions {
    std::vector<char> deleted; // by record
    std::unordered_map<std::uint32_t, SyncConflict> deleteEdits;
};

// The delete-edit conflict of record `r`, whose winning deletion is true: its tombstones and the
// heads in its area (itself and the records below it) that no tombstone covers; none when every
// head is covered (the record is deleted).
template <class Op>
std::optional<SyncConflict> deleteEdit(const FlatIndex<Op> &index, std::uint32_t r)
{
    using Index = FlatIndex<Op>;
    const auto &records = index.records();
    std::vector<std::uint32_t> area = index.subtree(r);
    area.push_back(r);
    std::unordered_set<Uuid, UuidHash> covered;
    std::vector<const Op *> variants; // the tombstones first
    for (std::uint32_t member : area) {
        const typename Index::Group *g = index.group(records[member], SyncPath::deleted);
        if (!g)
            continue;
        // Every tombstone counts: what an earlier deletion covered stays covered when a
        // later choice supersedes it.
        for (const Op *op : index.ops(*g))
            if (isTombstone(*op))
                covered.insert(op->parents.begin(), op->parents.end());
        if (member == r)
            for (const Op *op : index.heads(*g))
                if (isTombstone(*op))
                    variants.push_back(op);
    }
    const std::size_t tombstones = variants.size();
    for (std::uint32_t member : area)
        for (const typename Index::Group &g : index.groups(records[member]))
            for (const Op *op : index.heads(g))
                if (!isTombstone(*op) && !covered.count(op->id))
                    variants.push_back(op);
    if (variants.size() == tombstones)
        return std::nullopt;
    std::sort(variants.begin(), variants.end(), [](const Op *x, const Op *y) { return x->id < y->id; });
    const Op &first = *records[r].first;
    return SyncConflict{records[r].id, first.projectID, std::string(first.kind), std::string(SyncPath::deleteEdit),
                        operations(variants)};
}

template <class Op>
Deletions deletions(const FlatIndex<Op> &index)
{
    const auto &records = index.records();
    Deletions out{std::vector<char>(records.size(), 0), {}};
    for (std::uint32_t r = 0; r < records.size(); ++r) {
        const auto *group = index.group(records[r], SyncPath::deleted);
        if (!group)
            continue;
        const SyncValue *value = winner(index.heads(*group), SyncPath::deleted);
        if (!value || !value->is_boolean() || !value->get<bool>())
            continue;
        if (std::optional<SyncConflict> conflict = deleteEdit(index, r))
            out.deleteEdits.emplace(r, std::move(*conflict));
        else
            out.deleted[r] = 1;
    }
    return out;
}

// The present records, from the root down, with no fields yet; the projects with their first
// operation's log place.
struct Presence {
    ViewMap present;
    std::vector<std::pair<std::size_t, Uuid>> projectOrder;
};

template <class Op>
Presence presentRecords(const FlatIndex<Op> &index, const std::vector<char> &deleted)
{
    const Uuid &root = libraryRootID();
    const auto &records = index.records();
    Presence out;
    out.present.reserve(records.size() + 1);
    out.present.emplace(root, RecordView{root, SyncKind::library, std::nullopt, {}});
    // A record lies in its parent's project (a project in its own).
    struct Placed {
        Uuid id;
        std::string_view kind;
        Uuid projectID;
    };
    std::vector<Placed> pending{{root, SyncKind::library, root}};
    while (!pending.empty()) {
        const Placed parent = pending.back();
        pending.pop_back();
        for (const std::uint32_t r : index.children(parent.id)) {
            const auto &child = records[r];
            const std::string_view kind = child.first->kind;
            const Uuid &projectID = child.first->projectID;
            if (child.id == root || deleted[r] || !fitsUnder(kind, parent.kind))
                continue;
            if (!sameID(projectID, parent.kind == SyncKind::library ? child.id : parent.projectID))
                continue;
            if (!out.present.try_emplace(child.id, RecordView{child.id, kind, parent.id, {}}).second)
                continue;
            if (kind == SyncKind::project)
                out.projectOrder.emplace_back(child.firstSeq, child.id);
            pending.push_back({child.id, kind, projectID});
        }
    }
    return out;
}

// The winning fields of one present record, and its conflicts into `found`.
template <class Op>
void decideRecord(const FlatIndex<Op> &index, const Deletions &deletions, std::pair<const Uuid, RecordView> &entry,
                  std::vector<SyncConflict> &found)
{
    auto &[id, view] = entry;
    const std::uint32_t r = index.recordIndex(id);
    if (r != IndexTable<Uuid, UuidMix>::none) {
        const auto &logged = index.records()[r];
        const auto groups = index.groups(logged);
        view.fields.reserve(groups.size());
        for (const auto &group : groups) {
            const auto heads = index.heads(group);
            if (heads.empty())
                continue;
            if (group.path != SyncPath::deleted) {
                const SyncValue *value = winner(heads, group.path);
                if (value && !value->is_null())
                    view.fields.emplace_back(group.path, value);
            }
            if (!headsAgree(heads))
                found.push_back({id, logged.first->projectID, std::string(logged.first->kind), std::string(group.path),
                                 operations(heads)});
        }
        auto deleteEdit = deletions.deleteEdits.find(r);
        if (deleteEdit != deletions.deleteEdits.end())
            found.push_back(deleteEdit->second);
    }
    if (id == libraryRootID())
        keepRootDefaults(view);
}

// The winners and conflicts of every present record; the records of a large library are shared
// out among threads (each operation belongs to one record, the conflicts are sorted later).
template <class Op>
std::vector<SyncConflict> decideRecords(const FlatIndex<Op> &index, const Deletions &deletions, ViewMap &present)
{
    std::vector<std::pair<const Uuid, RecordView> *> views;
    views.reserve(present.size());
    for (auto &entry : present)
        views.push_back(&entry);
    const std::size_t parts = views.size() >= Codec::parallel::minimumRecords ? 16 : 1;
    std::vector<std::vector<SyncConflict>> found(parts);
    const auto decidePart = [&](std::size_t part) {
        for (std::size_t i = part * views.size() / parts; i < (part + 1) * views.size() / parts; ++i)
            decideRecord(index, deletions, *views[i], found[part]);
    };
    if (parts > 1)
        Codec::parallel::forEach(parts, decidePart);
    else
        decidePart(0);
    std::vector<SyncConflict> conflicts;
    for (std::vector<SyncConflict> &part : found)
        std::move(part.begin(), part.end(), std::back_inserter(conflicts));
    return conflicts;
}

// The projection of a grouped log.
template <class Op>
SyncProjection projectIndex(const FlatIndex<Op> &index)
{
    const Deletions deleted = deletions(index);
    Presence presence = presentRecords(index, deleted.deleted);
    std::vector<SyncConflict> conflicts = decideRecords(index, deleted, presence.present);
    return finishProjection(presence.present, std::move(presence.projectOrder), std::move(conflicts));
}

// The projection of the operations in log order.
template <class Op>
SyncProjection projectFlat(std::span<const Op *const> log)
{
    return projectIndex(FlatIndex<Op>(log));
}

} // namespace halvo::SyncGraph::flat

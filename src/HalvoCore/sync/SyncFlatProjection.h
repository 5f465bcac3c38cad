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

    std::uint32_t find(const Key &key) const
    {
        return const_cast<IndexTable *>(this)->probe(key)->value;
    }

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
    std::vector<Record> m_records;
    IndexTable<Uuid, UuidMix> m_recordIndex;
    std::vector<Group> m_groups;
    std::vector<const Op *> m_ops, m_heads;
    std::unordered_map<Uuid, std::vector<std::uint32_t>, UuidHash> m_children; // ascending id
};

template <class Op>
FlatIndex<Op>::FlatIndex(Ops log)
{
    if (log.size() >= IndexTable<Uuid, UuidMix>::none)
        throw HalvoError::tooLarge();
    struct Building {
        std::uint32_t record, path, count = 0, begin = 0;
    };
    std::vector<Building> building;
    std::vector<std::string_view> paths;
    std::unordered_map<std::string_view, std::uint32_t> pathIDs;
    IndexTable<Uuid, UuidMix> seen(log.size());
    IndexTable<std::uint64_t, PairMix> groupIndex;
    std::vector<std::uint32_t> groupOf(log.size(), IndexTable<Uuid, UuidMix>::none);
    constexpr std::uint32_t none = IndexTable<Uuid, UuidMix>::none;
    // Records first (identity from the smallest id), then the groups of the operations that name
    // their record's kind, project and parent; `groupOf` holds the record until then. The id
    // table's slots are fetched a few operations ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        if (seq + ahead < log.size())
            seen.prefetch(log[seq + ahead]->id);
        const Op &op = *log[seq];
        // Operations repeated under one id are taken once (the first).
        if (seen.insert(op.id, std::uint32_t(seq)) != seq)
            continue;
        const std::uint32_t r = m_recordIndex.insert(op.recordID, std::uint32_t(m_records.size()));
        if (r == m_records.size())
            m_records.push_back({op.recordID, &op, op.id, seq, 0, 0});
        else if (lessID(op.id, m_records[r].firstID)) {
            m_records[r].first = &op;
            m_records[r].firstID = op.id;
        }
        groupOf[seq] = r;
    }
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
    std::string_view lastPath;
    std::uint32_t lastPathID = 0;
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        const std::uint32_t r = groupOf[seq];
        if (r == none)
            continue;
        const Op &op = *log[seq];
        if (&op != m_records[r].first && !sameIdentity(op, identities[r])) {
            groupOf[seq] = none;
            continue;
        }
        if (paths.empty() || op.path != lastPath) {
            lastPath = op.path;
            auto [it, added] = pathIDs.try_emplace(lastPath, std::uint32_t(paths.size()));
            if (added)
                paths.push_back(lastPath);
            lastPathID = it->second;
        }
        const std::uint64_t key = (std::uint64_t(r) << 32) | lastPathID;
        const std::uint32_t g = groupIndex.insert(key, std::uint32_t(building.size()));
        if (g == building.size())
            building.push_back({r, lastPathID});
        ++building[g].count;
        groupOf[seq] = g;
    }

    // Operations by group, in log order within each.
    std::uint32_t offset = 0;
    for (Building &b : building) {
        b.begin = offset;
        offset += b.count;
        b.count = 0;
    }
    m_ops.resize(offset);
    std::vector<std::uint32_t> seqAt(offset); // log place of each entry of m_ops
    for (std::size_t seq = 0; seq < log.size(); ++seq)
        if (const std::uint32_t g = groupOf[seq]; g != IndexTable<Uuid, UuidMix>::none) {
            const std::uint32_t at = building[g].begin + building[g].count++;
            m_ops[at] = log[seq];
            seqAt[at] = std::uint32_t(seq);
        }

    // Groups of a record together, ascending path.
    std::vector<std::uint32_t> pathRank(paths.size());
    {
        std::vector<std::uint32_t> byName(paths.size());
        for (std::uint32_t i = 0; i < byName.size(); ++i)
            byName[i] = i;
        std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) { return paths[a] < paths[b]; });
        for (std::uint32_t i = 0; i < byName.size(); ++i)
            pathRank[byName[i]] = i;
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order(building.size());
    for (std::uint32_t g = 0; g < building.size(); ++g)
        order[g] = {(std::uint64_t(building[g].record) << 32) | pathRank[building[g].path], g};
    std::sort(order.begin(), order.end());

    // Heads: the operations of a group that no other operation of it names as a parent. The
    // parents are looked up in log order, their table slots fetched a few operations ahead. A
    // group where a parent is named at or after its operation's place may hold a cycle.
    std::vector<char> superseded(log.size(), 0), cyclic(building.size(), 0);
    for (std::size_t seq = 0; seq < log.size(); ++seq) {
        if (seq + ahead < log.size())
            for (const Uuid &parent : log[seq + ahead]->parents)
                seen.prefetch(parent);
        const std::uint32_t g = groupOf[seq];
        if (g == IndexTable<Uuid, UuidMix>::none)
            continue;
        for (const Uuid &parent : log[seq]->parents) {
            const std::uint32_t named = seen.find(parent);
            if (named != IndexTable<Uuid, UuidMix>::none && groupOf[named] == g) {
                superseded[named] = 1;
                cyclic[g] |= char(named >= seq);
            }
        }
    }
    m_groups.reserve(building.size());
    m_heads.reserve(building.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Building &b = building[order[i].second];
        Record &record = m_records[b.record];
        if (i == 0 || building[order[i - 1].second].record != b.record)
            record.groupsBegin = std::uint32_t(m_groups.size());
        record.groupsEnd = std::uint32_t(m_groups.size() + 1);
        Group group{paths[b.path], b.begin, b.begin + b.count, std::uint32_t(m_heads.size()), 0};
        const Ops ops(m_ops.data() + group.opsBegin, m_ops.data() + group.opsEnd);
        if (ops.size() == 1) {
            m_heads.push_back(ops.front());
        } else if (cyclic[order[i].second]) {
            for (const Op *op : cyclicHeads<Op>(ops))
                m_heads.push_back(op);
            std::sort(m_heads.begin() + group.headsBegin, m_heads.end(),
                      [](const Op *x, const Op *y) { return lessID(x->id, y->id); });
        } else {
            for (std::uint32_t at = group.opsBegin; at < group.opsEnd; ++at)
                if (!superseded[seqAt[at]])
                    m_heads.push_back(m_ops[at]);
            std::sort(m_heads.begin() + group.headsBegin, m_heads.end(),
                      [](const Op *x, const Op *y) { return lessID(x->id, y->id); });
        }
        group.headsEnd = std::uint32_t(m_heads.size());
        m_groups.push_back(group);
    }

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

// The projection of the operations in log order.
template <class Op>
SyncProjection projectFlat(std::span<const Op *const> log)
{
    using Index = FlatIndex<Op>;
    using Ops = typename Index::Ops;
    const Index index(log);
    const Uuid &root = libraryRootID();
    const auto &records = index.records();
    std::vector<SyncConflict> conflicts;

    // Deletion state of every record: kept, deleted, or kept with a delete-edit conflict.
    std::vector<char> deleted(records.size(), 0);
    std::unordered_map<std::uint32_t, SyncConflict> deleteEdits;
    for (std::uint32_t r = 0; r < records.size(); ++r) {
        const typename Index::Group *group = index.group(records[r], SyncPath::deleted);
        if (!group)
            continue;
        const SyncValue *value = winner(index.heads(*group), SyncPath::deleted);
        if (!value || !value->is_boolean() || !value->get<bool>())
            continue;
        std::vector<std::uint32_t> area = index.subtree(r);
        area.push_back(r);
        std::unordered_set<Uuid, UuidHash> covered;
        std::vector<const Op *> tombstones;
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
                        tombstones.push_back(op);
        }
        std::vector<const Op *> edits;
        for (std::uint32_t member : area)
            for (const typename Index::Group &g : index.groups(records[member]))
                for (const Op *op : index.heads(g))
                    if (!isTombstone(*op) && !covered.count(op->id))
                        edits.push_back(op);
        if (edits.empty()) {
            deleted[r] = 1;
            continue;
        }
        std::vector<const Op *> variants = tombstones;
        variants.insert(variants.end(), edits.begin(), edits.end());
        std::sort(variants.begin(), variants.end(),
                  [](const Op *x, const Op *y) { return x->id < y->id; });
        const Op &first = *records[r].first;
        deleteEdits.emplace(r, SyncConflict{records[r].id, first.projectID, std::string(first.kind),
                                            std::string(SyncPath::deleteEdit), operations(variants)});
    }

    // Presence from the root down; winners of every present record.
    ViewMap present;
    std::vector<std::pair<std::size_t, Uuid>> projectOrder;
    present.reserve(records.size() + 1);
    present.emplace(root, RecordView{root, SyncKind::library, std::nullopt, {}});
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
            const typename Index::Record &child = records[r];
            const std::string_view kind = child.first->kind;
            const Uuid &projectID = child.first->projectID;
            if (child.id == root || deleted[r] || !fitsUnder(kind, parent.kind))
                continue;
            if (!sameID(projectID, parent.kind == SyncKind::library ? child.id : parent.projectID))
                continue;
            if (!present.try_emplace(child.id, RecordView{child.id, kind, parent.id, {}}).second)
                continue;
            if (kind == SyncKind::project)
                projectOrder.emplace_back(child.firstSeq, child.id);
            pending.push_back({child.id, kind, projectID});
        }
    }
    // The winners and conflicts of each present record; the records of a large library are shared
    // out among threads (each operation belongs to one record, the conflicts are sorted later).
    const auto decide = [&](std::pair<const Uuid, RecordView> &entry, std::vector<SyncConflict> &found) {
        auto &[id, view] = entry;
        const std::uint32_t r = index.recordIndex(id);
        if (r != IndexTable<Uuid, UuidMix>::none) {
            const typename Index::Record &logged = records[r];
            const auto groups = index.groups(logged);
            view.fields.reserve(groups.size());
            for (const typename Index::Group &group : groups) {
                const Ops heads = index.heads(group);
                if (heads.empty())
                    continue;
                if (group.path != SyncPath::deleted) {
                    const SyncValue *value = winner(heads, group.path);
                    if (value && !value->is_null())
                        view.fields.emplace_back(group.path, value);
                }
                if (!headsAgree(heads))
                    found.push_back({id, logged.first->projectID, std::string(logged.first->kind),
                                     std::string(group.path), operations(heads)});
            }
            auto deleteEdit = deleteEdits.find(r);
            if (deleteEdit != deleteEdits.end())
                found.push_back(deleteEdit->second);
        }
        if (id == root)
            keepRootDefaults(view);
    };
    std::vector<std::pair<const Uuid, RecordView> *> views;
    views.reserve(present.size());
    for (auto &entry : present)
        views.push_back(&entry);
    const std::size_t parts = views.size() >= Codec::parallel::minimumRecords ? 16 : 1;
    std::vector<std::vector<SyncConflict>> found(parts);
    const auto decidePart = [&](std::size_t part) {
        for (std::size_t i = part * views.size() / parts; i < (part + 1) * views.size() / parts; ++i)
            decide(*views[i], found[part]);
    };
    if (parts > 1)
        Codec::parallel::forEach(parts, decidePart);
    else
        decidePart(0);
    for (std::vector<SyncConflict> &part : found)
        std::move(part.begin(), part.end(), std::back_inserter(conflicts));
    return finishProjection(present, std::move(projectOrder), std::move(conflicts));
}

} // namespace halvo::SyncGraph::flat

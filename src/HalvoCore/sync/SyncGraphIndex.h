#pragma once

// Internal to the sync layer: the log grouped by record and path, with heads and winners.

#include "sync/SyncGraph.h"

#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace halvo::SyncGraph {

class LogIndex {
public:
    struct Group {
        std::vector<const SyncOperation *> ops;
        std::vector<const SyncOperation *> heads; // ascending id
    };
    struct Record {
        Uuid id;
        std::string kind;
        Uuid projectID;
        std::optional<Uuid> parentID;
        Uuid firstID; // smallest operation id; kind, project and parent come from it
        std::size_t firstSeq = 0; // position of the first operation in log order
        std::map<std::string, Group> paths; // only operations naming the record's kind, project and parent
    };

    // Operations repeated under one id are taken once (the first). Operations on a record that name
    // another kind, project or parent than its smallest-id operation are left out.
    explicit LogIndex(const std::vector<SyncOperation> &log);

    const Record *record(const Uuid &id) const;
    const std::unordered_map<Uuid, Record, UuidHash> &records() const { return m_records; }
    std::vector<Uuid> heads(const Uuid &record, const std::string &path) const;
    // The winning value of a path, or nullptr when nothing is logged on it.
    const SyncValue *winning(const Uuid &record, const std::string &path) const;
    static const SyncValue *winning(const Group &group, const std::string &path);
    // Log records below `id` (not `id` itself).
    std::unordered_set<Uuid, UuidHash> subtree(const Uuid &id) const;
    void appendAllHeads(const Uuid &record, std::vector<Uuid> &out) const;
    const std::vector<Uuid> &children(const Uuid &id) const;

private:
    std::unordered_map<Uuid, Record, UuidHash> m_records;
    std::unordered_map<Uuid, std::vector<Uuid>, UuidHash> m_children;
};

// The heads of one group (its operations, each id once) whose parents may form a cycle: the
// members of every set of operations that supersede one another (directly or through others) and
// that no operation outside the set supersedes. Without a cycle these are exactly the operations
// no other one names as a parent; with one, the path keeps a value and shows a conflict. In the
// operations' order.
template <class Op>
std::vector<const Op *> cyclicHeads(std::span<const Op *const> ops)
{
    const std::uint32_t n = std::uint32_t(ops.size());
    std::unordered_map<Uuid, std::uint32_t, UuidHash> at;
    at.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
        at.emplace(ops[i]->id, i);
    // Edge u -> v: v names u as a parent (v supersedes u); kept in both directions.
    std::vector<std::uint32_t> outBegin(n + 1, 0), inBegin(n + 1, 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::uint32_t v = 0; v < n; ++v)
        for (const Uuid &parent : ops[v]->parents)
            if (auto found = at.find(parent); found != at.end())
                edges.emplace_back(found->second, v);
    for (const auto &[u, v] : edges)
        ++outBegin[u + 1], ++inBegin[v + 1];
    for (std::uint32_t i = 0; i < n; ++i)
        outBegin[i + 1] += outBegin[i], inBegin[i + 1] += inBegin[i];
    std::vector<std::uint32_t> out(edges.size()), in(edges.size());
    {
        std::vector<std::uint32_t> o(outBegin.begin(), outBegin.end() - 1), i(inBegin.begin(), inBegin.end() - 1);
        for (const auto &[u, v] : edges)
            out[o[u]++] = v, in[i[v]++] = u;
    }
    // Strongly connected parts (two depth-first passes, without recursion).
    std::vector<std::uint32_t> finished;
    finished.reserve(n);
    std::vector<char> visited(n, 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;
    for (std::uint32_t s = 0; s < n; ++s) {
        if (visited[s])
            continue;
        visited[s] = 1;
        stack.emplace_back(s, outBegin[s]);
        while (!stack.empty()) {
            auto &[u, next] = stack.back();
            if (next < outBegin[u + 1]) {
                const std::uint32_t w = out[next++];
                if (!visited[w]) {
                    visited[w] = 1;
                    stack.emplace_back(w, outBegin[w]);
                }
            } else {
                finished.push_back(u);
                stack.pop_back();
            }
        }
    }
    constexpr std::uint32_t unset = UINT32_MAX;
    std::vector<std::uint32_t> part(n, unset), pending;
    std::uint32_t parts = 0;
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        if (part[*it] != unset)
            continue;
        part[*it] = parts;
        pending.push_back(*it);
        while (!pending.empty()) {
            const std::uint32_t u = pending.back();
            pending.pop_back();
            for (std::uint32_t e = inBegin[u]; e < inBegin[u + 1]; ++e)
                if (part[in[e]] == unset) {
                    part[in[e]] = parts;
                    pending.push_back(in[e]);
                }
        }
        ++parts;
    }
    std::vector<char> superseded(parts, 0);
    for (const auto &[u, v] : edges)
        if (part[u] != part[v])
            superseded[part[u]] = 1;
    std::vector<const Op *> heads;
    for (std::uint32_t i = 0; i < n; ++i)
        if (!superseded[part[i]])
            heads.push_back(ops[i]);
    return heads;
}

// The projection over a LogIndex, by the same walk as SyncGraph::project, which groups the log
// itself; both groupings give the same result for every log.
SyncProjection projectIndexed(const LogIndex &index);

// A record whose field values live elsewhere (in the log): assembly without copying them.
struct RecordView {
    Uuid id;
    std::string_view kind;
    std::optional<Uuid> parentID;
    std::vector<std::pair<std::string_view, const SyncValue *>> fields; // ascending path
};
using ViewMap = std::unordered_map<Uuid, RecordView, UuidHash>;
Library assembleViews(const ViewMap &records, const std::vector<Uuid> &projectOrder);

// The records that differ between two libraries, found by comparing typed records first and
// flattening only what differs. Only the given projects (and the library root) are compared.
struct RecordDiff {
    struct Removed {
        SyncRecord record; // the highest removed record of a branch
        std::vector<Uuid> subtree; // ids below it in the old library
    };
    std::vector<std::pair<SyncRecord, SyncRecord>> changed; // same id: before, after
    std::vector<SyncRecord> added; // parents before children
    std::vector<Removed> removed;

    // Every record id whose log groups the new operations depend on.
    std::vector<Uuid> recordIDs() const;
};

RecordDiff diffLibraries(const Library &before, const Library &after, const std::set<Uuid> &projects);

// The operations of a diff against the (complete or per-record complete) log index.
std::vector<SyncOperation> emitChanges(const RecordDiff &diff, const LogIndex &index, const Uuid &deviceID);

// The library's records in library order (root first); only the given projects when set.
std::vector<SyncRecord> flattenOrdered(const Library &library, const std::set<Uuid> *projects);

// True when a record of `kind` may sit directly below a record of `parentKind`.
bool fitsUnder(std::string_view kind, std::string_view parentKind);

} // namespace halvo::SyncGraph

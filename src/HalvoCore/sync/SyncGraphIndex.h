#pragma once

// Internal to the sync layer: the log grouped by record and path, with heads and winners.

#include "sync/SyncGraph.h"

#include <map>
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
        Uuid firstID;               // smallest operation id; kind and parent come from it
        std::size_t firstSeq = 0;   // position of the first operation in log order
        std::map<std::string, Group> paths;
    };

    // Operations repeated under one id are taken once (the first).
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

// The projection over a LogIndex: the plain form of SyncGraph::project, which builds its own flat
// index; both give the same result for every log.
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
        SyncRecord record;         // the highest removed record of a branch
        std::vector<Uuid> subtree; // ids below it in the old library
    };
    std::vector<std::pair<SyncRecord, SyncRecord>> changed; // same id: before, after
    std::vector<SyncRecord> added;                          // parents before children
    std::vector<Removed> removed;

    // Every record id whose log groups the new operations depend on.
    std::vector<Uuid> recordIDs() const;
};

RecordDiff diffLibraries(const Library &before, const Library &after, const std::set<Uuid> &projects);

// The operations of a diff against the (complete or per-record complete) log index.
std::vector<SyncOperation> emitChanges(const RecordDiff &diff, const LogIndex &index,
                                       const Uuid &deviceID);

// The library's records in library order (root first); only the given projects when set.
std::vector<SyncRecord> flattenOrdered(const Library &library, const std::set<Uuid> *projects);

// True when a record of `kind` may sit directly below a record of `parentKind`.
bool fitsUnder(std::string_view kind, std::string_view parentKind);

} // namespace halvo::SyncGraph

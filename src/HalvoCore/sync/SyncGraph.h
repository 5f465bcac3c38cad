#pragma once

#include "sync/SyncTypes.h"

#include <set>
#include <unordered_map>

namespace halvo::SyncGraph {

// Codec::stableID("ZurireHalvo.Library"): the same on every device.
const Uuid &libraryRootID();

using RecordMap = std::unordered_map<Uuid, SyncRecord, UuidHash>;

// The library as records by id (the root, projects, acts, shots, takes, staff, cast, call sheets,
// people, related files). Throws EncodingError for values that cannot be written, and
// HalvoError::invalidBackup when two records share an id.
RecordMap flatten(const Library &library);
// Records of one project only (the project and its subtree).
void flattenProject(const Project &project, RecordMap &out);

// Rebuilds the library from its records (the inverse of flatten). Projects come in
// `projectOrder`, then the others ascending by id. Records whose parent is missing, and records
// whose fields do not decode (known only from part of their operations), are left out with
// their subtrees.
Library assemble(const RecordMap &records, const std::vector<Uuid> &projectOrder = {});

// Puts projects in the order every device lists them: by creation time, then by id.
void orderProjects(SharedList<Project> &projects);

// One new operation per changed record path of the given projects between two libraries, with
// parents = the current heads of that path in `log`, stamped with the device. Library-root
// changes are always included. Throws SyncStoreError::archiveMismatch when a record changed its
// kind, project or parent.
std::vector<SyncOperation> changes(const Library &before, const Library &after, const std::vector<SyncOperation> &log,
                                   const Uuid &deviceID, const std::set<Uuid> &projects);

// The library and conflicts the log describes. Deterministic in the set of operations.
// Conflicts are reported for records present in the library only.
SyncProjection project(const std::vector<SyncOperation> &log);
// The conflicts whose record `library` holds, in their order.
std::vector<SyncConflict> conflictsIn(const Library &library, std::vector<SyncConflict> conflicts);

// Parents for a resolution of `conflict` in `log` with `value`: the heads of its stored path
// ("@deleted" for "@delete-edit") plus the ids of its variants; choosing deletion (true on
// "@deleted") also covers the heads of every path of the record and its subtree, as a tombstone.
std::vector<Uuid> resolutionParents(const std::vector<SyncOperation> &log, const SyncConflict &conflict,
                                    const SyncValue &value);

// The library with `record` back at the place it had in its parent's list before a deletion took
// it out of that list (after the nearest sibling that preceded it in the last order value of
// `log` naming it, else before the nearest one that followed it). Unchanged for projects, for a
// record the library lacks and for one its parent's winning order still names.
Library restorePlace(const Library &library, const std::vector<SyncOperation> &log, const Uuid &record);

} // namespace halvo::SyncGraph

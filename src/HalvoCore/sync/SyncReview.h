#pragma once

#include "sync/SyncGraph.h"
#include "sync/SyncTypes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvo {

// Display texts for reviewing conflicts and deletions. Nothing here throws.
class SyncReview {
public:
    // The review table: every record the operations mention, each path with the value of the
    // first (smallest id) of its current versions; then every record of the flattened library
    // laid over it, the library's fields replacing logged ones of the same path. A library that
    // cannot be flattened leaves only the logged records.
    SyncReview(const Library &library, const std::vector<SyncOperation> &operations, bool english);

    const SyncGraph::RecordMap &records() const { return m_records; }
    bool english() const { return m_english; }

    // Names of the record's ancestors and the record, outermost first, joined with " › ".
    std::string context(const Uuid &recordID) const;
    std::string kindName(std::string_view kind) const { return kindName(kind, m_english); }
    // The label of a path of a record ("Deletion and edits" for the deletion paths).
    std::string fieldName(std::string_view path, const Uuid &recordID) const;
    // The display text of a value of that path; several lines are joined with "\n".
    std::string text(const SyncValue &value, std::string_view path) const;
    // The record's fields with `value` under `path` ("@delete-edit" under "@deleted"), without
    // "@deleted" and "/conflictKey", ascending by path.
    std::vector<std::pair<std::string, SyncValue>> previewFields(const Uuid &recordID, std::string_view path,
                                                                 const SyncValue &value) const;

    static std::string kindName(std::string_view kind, bool english);
    // The display name of a record, the kind name when it has none.
    static std::string recordName(const SyncRecord &record, bool english);

private:
    SyncGraph::RecordMap m_records;
    bool m_english;
};

} // namespace halvo

#pragma once

#include "model/Records.h"

#include <cstdint>

namespace halvo {

struct MergeReport {
    std::int64_t added = 0; // records new to the current library
    std::int64_t identical = 0; // records already held with equal content
    std::int64_t conflicts = 0; // differing versions retained as copies

    friend bool operator==(const MergeReport &, const MergeReport &) = default;
};

namespace Merge {

// Folds `incoming` into `current`. Projects, acts, shots and takes are matched by id: an equal
// record is kept once, a new one is added, and one whose own fields differ is kept beside the
// current record as a copy whose ids are derived from its content (Codec::stableID of its
// content hash and the original id) and whose conflictKey is that hash. A record with
// differing children only is descended into. Repeating a merge changes nothing. The merged
// library is validated (HalvoError::invalidBackup); on failure `current` is left unchanged.
MergeReport apply(const Library &incoming, Library &current);

} // namespace Merge

} // namespace halvo

#pragma once

#include "model/Records.h"
#include "sync/SyncReview.h"
#include "sync/SyncTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace halvo::pages {

// "@deleted" and "@delete-edit": one device deleted the record while another edited it.
bool isDeletionConflict(const SyncConflict &conflict);

// What the library shows now at the conflict's path: for a deletion conflict whether the record
// is gone; for a field conflict the review table's value, null when the record or field is missing.
SyncValue currentValue(const SyncReview &review, const Library &library, const SyncConflict &conflict);

// A value as a card shows it: strokes as a count ("Drawing: 3 strokes; open preview to view."),
// anything else as the review's display text of the conflict's path.
QString displayValue(const SyncReview &review, const SyncConflict &conflict, const SyncValue &value);

// The breadcrumb, the field's label and each version's display text, joined with spaces.
QString conflictSearchText(const SyncReview &review, const SyncConflict &conflict);

// The conflicts whose search text holds the query (trimmed; case, accents and width folded),
// in the order given; a blank query keeps them all.
std::vector<SyncConflict> visibleConflicts(const SyncReview &review,
                                           const std::vector<SyncConflict> &conflicts,
                                           const QString &query);

// The strokes a value holds (an array of {"id", "points": [{"x", "y"}]}); none when it holds
// anything else.
std::vector<Stroke> strokesOf(const SyncValue &value);

QString qs(const std::string &text);

} // namespace halvo::pages

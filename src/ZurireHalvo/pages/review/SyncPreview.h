#pragma once

#ifndef Q_MOC_RUN
#include "store/StoreMedia.h"
#include "sync/SyncReview.h"
#endif

#include <QVariantMap>

namespace halvo::pages {

// The strokes a value holds (an array of {"id", "points": [{"x", "y"}]}); anything else, or any
// malformed entry, gives none.
std::vector<Stroke> strokesIn(const SyncValue &value);

// One comparison box: the value's display lines, each marked when a minimal line script from
// `other` inserts it, and the note ("same" when the values are equal, "raw" when only their
// display texts are). Keys: title, removed, note, noteText, rawJson, rows [{marker, text, changed}].
QVariantMap comparisonOf(const SyncReview &review, const std::string &path, const SyncValue &value,
                         const SyncValue &other, bool removed, const QString &title);

// Everything the preview of one version shows, for QML: the record's context, the field, the
// notes, the comparison boxes or drawings, the record image, the drawing this version leaves
// and the record's fields with the substituted one marked; its texts in English when `english`.
QVariantMap previewOf(const StoreMedia &media, bool english, const SyncReview &review, const SyncConflict &conflict,
                      const SyncOperation &variant, const SyncValue &current);

} // namespace halvo::pages

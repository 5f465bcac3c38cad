#pragma once

#include "model/Records.h"
#include "sync/SyncReview.h"
#include "sync/SyncTypes.h"

#include <QString>

#include <optional>
#include <vector>

namespace halvo::pages {

// One box of the line comparison: the lines of `value`'s display text, those the shortest edit
// script from `other` inserts marked as changed (removed ones when the box is the current side).
struct ValueComparison {
    enum class Note { none, same, displayMatches };
    struct Line {
        QString marker; // " ", "−" (U+2212) or "+"
        QString text;   // an empty line as a single space
        bool changed = false;
    };
    QString title;
    Note note = Note::none;
    QString noteText;
    QString rawValue; // the stored JSON of `value`, for the display-matches note
    bool removed = false;
    std::vector<Line> lines;
};

ValueComparison compareValues(const SyncReview &review, const QString &title, const SyncValue &value,
                              const SyncValue &other, std::string_view path, bool removed);

// A version shown in its record: everything the preview sheet lays out, in its language.
struct VersionPreview {
    enum class Mode { lines, drawings, none };
    struct Field {
        QString path, label, text;
        bool substituted = false;
    };
    struct Drawing {
        QString title; // with " · " and the stroke count
        std::vector<Stroke> strokes;
    };
    QString context, fieldName;
    bool deletionNotice = false;
    Mode mode = Mode::none;
    std::vector<ValueComparison> comparisons; // current, then this version
    std::vector<Drawing> drawings;            // current, then this version
    std::optional<QString> imageKey;
    std::vector<Stroke> drawing; // the record's strokes as this version leaves them
    std::vector<Field> fields;
};

VersionPreview buildPreview(const SyncReview &review, const SyncConflict &conflict,
                            const SyncOperation &version, const SyncValue &current, bool english);

} // namespace halvo::pages

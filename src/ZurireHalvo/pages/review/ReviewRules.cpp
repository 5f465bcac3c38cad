#include "ReviewRules.h"

#include "FoldSearch.h"
#include "model/Codec.h"
#include "sync/SyncGraph.h"

namespace halvo::pages {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

bool isDeletionConflict(const SyncConflict &conflict)
{
    return conflict.path == "@deleted" || conflict.path == "@delete-edit";
}

SyncValue currentValue(const SyncReview &review, const Library &library, const SyncConflict &conflict)
{
    if (isDeletionConflict(conflict)) {
        try {
            return SyncValue(!SyncGraph::flatten(library).contains(conflict.recordID));
        } catch (const std::exception &) {
            return SyncValue(true);
        }
    }
    const auto record = review.records().find(conflict.recordID);
    if (record == review.records().end())
        return SyncValue();
    const auto field = record->second.fields.find(conflict.path);
    return field == record->second.fields.end() ? SyncValue() : field->second;
}

QString displayValue(const SyncReview &review, const SyncConflict &conflict, const SyncValue &value)
{
    if (conflict.path == "/strokes" && value.is_array()) {
        const QString count = QString::number(value.size());
        return review.english() ? QStringLiteral("Drawing: ") + count + QStringLiteral(" strokes; open preview to view.")
                                : QStringLiteral("手绘分镜：") + count + QStringLiteral(" 笔；打开预览查看。");
    }
    return qs(review.text(value, conflict.path));
}

QString conflictSearchText(const SyncReview &review, const SyncConflict &conflict)
{
    QStringList parts{qs(review.context(conflict.recordID)),
                      qs(review.fieldName(conflict.path, conflict.recordID))};
    for (const SyncOperation &version : conflict.variants)
        parts << qs(review.text(version.value, conflict.path));
    return parts.join(QLatin1Char(' '));
}

std::vector<SyncConflict> visibleConflicts(const SyncReview &review,
                                           const std::vector<SyncConflict> &conflicts,
                                           const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return conflicts;
    std::vector<SyncConflict> out;
    for (const SyncConflict &conflict : conflicts)
        if (foldContains(conflictSearchText(review, conflict), trimmed))
            out.push_back(conflict);
    return out;
}

std::vector<Stroke> strokesOf(const SyncValue &value)
{
    try {
        if (!value.is_array())
            return {};
        std::vector<Stroke> strokes;
        for (const SyncValue &element : value)
            strokes.push_back(Codec::fromJson<Stroke>(element));
        return strokes;
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace halvo::pages

#include "VersionPreview.h"

#include "LineDiff.h"
#include "ReviewRules.h"

namespace halvo::pages {

namespace {

QString pick(bool english, const char *en, const char *zh)
{
    return QString::fromUtf8(english ? en : zh);
}

QString rawText(const SyncValue &value)
{
    try {
        return QString::fromUtf8(encodeJson(value));
    } catch (const std::exception &) {
        return QString();
    }
}

ValueComparison::Note noteOf(const QString &text, const QString &otherText, const SyncValue &value,
                             const SyncValue &other)
{
    if (jsonEqual(value, other))
        return ValueComparison::Note::same;
    return text == otherText ? ValueComparison::Note::displayMatches : ValueComparison::Note::none;
}

} // namespace

ValueComparison compareValues(const SyncReview &review, const QString &title, const SyncValue &value,
                              const SyncValue &other, std::string_view path, bool removed)
{
    ValueComparison box;
    box.title = title;
    box.removed = removed;
    const QString text = qs(review.text(value, path)), otherText = qs(review.text(other, path));
    box.note = noteOf(text, otherText, value, other);
    const bool en = review.english();
    if (box.note == ValueComparison::Note::same)
        box.noteText = pick(en, "Same as current content", "与当前内容相同");
    else if (box.note == ValueComparison::Note::displayMatches)
        box.noteText = pick(en, "Display matches; inspect the distinct stored value", "显示相同，展开查看不同的原始值");
    box.rawValue = rawText(value);
    const QStringList lines = textLines(text);
    const std::vector<bool> changed = insertedLines(textLines(otherText), lines);
    const QString mark = removed ? QString(QChar(0x2212)) : QStringLiteral("+");
    for (qsizetype i = 0; i < lines.size(); ++i)
        box.lines.push_back({changed[i] ? mark : QStringLiteral(" "),
                             lines[i].isEmpty() ? QStringLiteral(" ") : lines[i], bool(changed[i])});
    return box;
}

namespace {

VersionPreview::Drawing drawingOf(const QString &title, const SyncValue &value)
{
    std::vector<Stroke> strokes = strokesOf(value);
    return {title + QStringLiteral(" · ") + QString::number(strokes.size()), std::move(strokes)};
}

void addComparison(VersionPreview &out, const SyncReview &review, const SyncConflict &conflict,
                   const SyncValue &version, const SyncValue &current, bool en)
{
    if (conflict.path == "/strokes") {
        out.mode = VersionPreview::Mode::drawings;
        out.drawings = {drawingOf(pick(en, "Current drawing", "当前手绘分镜"), current),
                        drawingOf(pick(en, "Drawing in this version", "此版本手绘分镜"), version)};
    } else if (!isDeletionConflict(conflict)) {
        out.mode = VersionPreview::Mode::lines;
        out.comparisons = {
            compareValues(review, pick(en, "Current · red lines will be replaced", "当前内容 · 标红为将替换的行"),
                          current, version, conflict.path, true),
            compareValues(review, pick(en, "This version · green lines will be used", "此版本 · 标绿为将采用的行"),
                          version, current, conflict.path, false)};
    }
}

void addFields(VersionPreview &out, const SyncReview &review, const SyncOperation &version, bool en)
{
    for (const auto &[path, value] : review.previewFields(version.recordID, version.path, version.value)) {
        if (path == "/imageKey" && !out.imageKey)
            out.imageKey = value.is_string() ? std::optional(qs(value.get<std::string>())) : QString();
        if (path == "/strokes" && out.drawing.empty())
            out.drawing = strokesOf(value);
        const QString text = path == "/strokes"
            ? pick(en, "See drawing above; original data is retained.", "手绘分镜见上方；原始数据保留。")
            : qs(review.text(value, path));
        out.fields.push_back({qs(path), qs(review.fieldName(path, version.recordID)), text, path == version.path});
    }
    if (out.imageKey && out.imageKey->isEmpty())
        out.imageKey.reset();
}

} // namespace

VersionPreview buildPreview(const SyncReview &review, const SyncConflict &conflict,
                            const SyncOperation &version, const SyncValue &current, bool english)
{
    VersionPreview out;
    out.context = qs(review.context(conflict.recordID));
    out.fieldName = qs(review.fieldName(conflict.path, conflict.recordID));
    out.deletionNotice = version.path == "@deleted" && version.value.is_boolean() && version.value.get<bool>();
    addComparison(out, review, conflict, version.value, current, english);
    addFields(out, review, version, english);
    return out;
}

} // namespace halvo::pages

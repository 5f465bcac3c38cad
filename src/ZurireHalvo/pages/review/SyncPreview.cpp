#include "SyncPreview.h"

#include "LineDiff.h"
#include "StoryboardFrame.h"

#include <QUrl>

namespace halvo::pages {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }
QString pick(bool english, const char *zh, const char *en) { return QString::fromUtf8(english ? en : zh); }

std::optional<Stroke> strokeIn(const SyncValue &item)
{
    if (!item.is_object() || !item.contains("id") || !item.contains("points") || !item["id"].is_string()
        || !item["points"].is_array())
        return std::nullopt;
    const auto id = Uuid::parse(item["id"].get<std::string>());
    if (!id)
        return std::nullopt;
    Stroke stroke{*id, {}};
    for (const SyncValue &p : item["points"]) {
        if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number())
            return std::nullopt;
        stroke.points.push_back({p["x"].get<double>(), p["y"].get<double>()});
    }
    return stroke;
}

QString rawText(const SyncValue &value)
{
    try {
        return QString::fromUtf8(QByteArray::fromStdString(encodeJson(value)));
    } catch (...) {
        return {};
    }
}

QVariant strokesVariant(const std::vector<Stroke> &strokes) { return QVariant::fromValue(StrokeList{strokes}); }

QVariantList drawingsOf(const SyncValue &current, const SyncValue &version, bool english)
{
    QVariantList list;
    const std::pair<const SyncValue *, QString> items[] = {
        {&current, pick(english, "当前手绘分镜", "Current drawing")},
        {&version, pick(english, "此版本手绘分镜", "Drawing in this version")}};
    for (const auto &[value, title] : items) {
        const std::vector<Stroke> strokes = strokesIn(*value);
        list.append(QVariantMap{{"title", title + QStringLiteral(" · ") + QString::number(strokes.size())},
                                {"label", title},
                                {"strokes", strokesVariant(strokes)}});
    }
    return list;
}

QString imageOf(const StoreMedia &media, const std::vector<std::pair<std::string, SyncValue>> &fields)
{
    for (const auto &[path, value] : fields) {
        if (path != "/imageKey")
            continue;
        if (!value.is_string())
            return {};
        const auto file = media.mediaPath(value.get<std::string>());
        return file ? QUrl::fromLocalFile(*file).toString() : QString();
    }
    return {};
}

QVariantList fieldRows(const SyncReview &review, const SyncOperation &variant,
                       const std::vector<std::pair<std::string, SyncValue>> &fields)
{
    QVariantList rows;
    const std::string substituted = variant.path == "@delete-edit" ? "@deleted" : variant.path;
    for (const auto &[path, value] : fields) {
        const QString text = path == "/strokes"
            ? pick(review.english(), "手绘分镜见上方；原始数据保留。", "See drawing above; original data is retained.")
            : q(review.text(value, path));
        rows.append(QVariantMap{{"path", q(path)},
                                {"name", q(review.fieldName(path, variant.recordID))},
                                {"text", text},
                                {"highlighted", path == substituted}});
    }
    return rows;
}

// The strokes the record keeps as this version leaves them.
std::vector<Stroke> drawingOf(const std::vector<std::pair<std::string, SyncValue>> &fields)
{
    for (const auto &[path, value] : fields) {
        if (path == "/strokes")
            return strokesIn(value);
    }
    return {};
}

} // namespace

std::vector<Stroke> strokesIn(const SyncValue &value)
{
    std::vector<Stroke> strokes;
    if (!value.is_array())
        return strokes;
    for (const SyncValue &item : value) {
        const auto stroke = strokeIn(item);
        if (!stroke)
            return {};
        strokes.push_back(*stroke);
    }
    return strokes;
}

QVariantMap comparisonOf(const SyncReview &review, const std::string &path, const SyncValue &value,
                         const SyncValue &other, bool removed, const QString &title)
{
    const QString text = q(review.text(value, path));
    const QString otherText = q(review.text(other, path));
    const QStringList lines = displayLines(text);
    const std::vector<bool> changed = insertedLines(displayLines(otherText), lines);
    QVariantList rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool c = changed[std::size_t(i)];
        const QString marker = !c ? QStringLiteral(" ") : removed ? QStringLiteral("\u2212") : QStringLiteral("+");
        rows.append(QVariantMap{
            {"marker", marker}, {"text", lines[i].isEmpty() ? QStringLiteral(" ") : lines[i]}, {"changed", c}});
    }
    const bool same = jsonEqual(value, other);
    const QString note = same ? QStringLiteral("same") : text == otherText ? QStringLiteral("raw") : QString();
    const bool en = review.english();
    const QString noteText = same
        ? pick(en, "与当前内容相同", "Same as current content")
        : pick(en, "显示相同，展开查看不同的原始值", "Display matches; inspect the distinct stored value");
    return {{"title", title},
            {"removed", removed},
            {"note", note},
            {"noteText", note.isEmpty() ? QString() : noteText},
            {"rawJson", note == "raw" ? rawText(value) : QString()},
            {"rows", rows}};
}

QVariantMap previewOf(const StoreMedia &media, bool en, const SyncReview &review, const SyncConflict &conflict,
                      const SyncOperation &variant, const SyncValue &current)
{
    const auto fields = review.previewFields(variant.recordID, variant.path, variant.value);
    const bool deletion = conflict.path == "@deleted" || conflict.path == "@delete-edit";
    const bool strokes = conflict.path == "/strokes";
    QVariantMap map{
        {"title", pick(en, "版本预览", "Version preview")},
        {"close", pick(en, "关闭预览", "Close preview")},
        {"context", q(review.context(conflict.recordID))},
        {"fieldName", q(review.fieldName(conflict.path, conflict.recordID))},
        {"note",
         pick(en, "预览仅替换这一字段；其余字段是当前项目内容。尚未保存任何选择。",
              "This preview substitutes only this field. Other fields show the current project content. No choice has "
              "been saved.")},
        {"deletionNotice",
         variant.path == "@deleted" && variant.value.is_boolean() && variant.value.get<bool>()
             ? pick(en, "此版本请求删除记录。下列内容仍保留，供确认删除前核对。",
                    "This version requests deletion. The retained content below is shown for review before confirming "
                    "deletion.")
             : QString()},
        {"mode",
         strokes        ? "strokes"
             : deletion ? "none"
                        : "text"},
        {"image", imageOf(media, fields)},
        {"contentTitle", pick(en, "记录内容预览", "Record content preview")},
        {"drawingLabel", pick(en, "此版本的手绘分镜", "Drawing in this version")},
        {"fields", fieldRows(review, variant, fields)},
    };
    if (strokes)
        map.insert("drawings", drawingsOf(current, variant.value, en));
    if (!strokes && !deletion)
        map.insert("comparisons",
                   QVariantList{
                       comparisonOf(review, conflict.path, current, variant.value, true,
                                    pick(en, "当前内容 · 标红为将替换的行", "Current · red lines will be replaced")),
                       comparisonOf(review, conflict.path, variant.value, current, false,
                                    pick(en, "此版本 · 标绿为将采用的行", "This version · green lines will be used"))});
    const std::vector<Stroke> drawing = drawingOf(fields);
    map.insert("drawing", strokesVariant(drawing));
    map.insert("hasDrawing", !drawing.empty());
    return map;
}

} // namespace halvo::pages

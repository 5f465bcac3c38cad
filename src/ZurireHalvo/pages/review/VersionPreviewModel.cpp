#include "VersionPreviewModel.h"

#include "StoryboardFrame.h"

namespace halvo::pages {

namespace {

QVariantMap boxOf(const ValueComparison &box)
{
    QVariantList lines;
    for (const ValueComparison::Line &line : box.lines)
        lines.push_back(QVariantMap{{"marker", line.marker}, {"text", line.text}, {"changed", line.changed}});
    const char *note = box.note == ValueComparison::Note::same ? "same"
        : box.note == ValueComparison::Note::displayMatches    ? "displayMatches"
                                                               : "";
    return {{"title", box.title}, {"note", QString::fromLatin1(note)}, {"noteText", box.noteText},
            {"rawValue", box.rawValue}, {"removed", box.removed}, {"lines", lines}};
}

QVariant strokesValue(const std::vector<Stroke> &strokes)
{
    return QVariant::fromValue(StrokeList{strokes});
}

} // namespace

void VersionPreviewModel::show(VersionPreview preview, bool english)
{
    m_content = std::move(preview);
    m_english = english;
    Q_EMIT changed();
}

QString VersionPreviewModel::mode() const
{
    switch (m_content.mode) {
    case VersionPreview::Mode::lines: return QStringLiteral("lines");
    case VersionPreview::Mode::drawings: return QStringLiteral("drawings");
    case VersionPreview::Mode::none: break;
    }
    return QStringLiteral("none");
}

QVariantList VersionPreviewModel::comparisons() const
{
    QVariantList out;
    for (const ValueComparison &box : m_content.comparisons)
        out.push_back(boxOf(box));
    return out;
}

QVariantList VersionPreviewModel::drawings() const
{
    QVariantList out;
    for (const VersionPreview::Drawing &d : m_content.drawings)
        out.push_back(QVariantMap{{"title", d.title}, {"strokes", strokesValue(d.strokes)}});
    return out;
}

QVariant VersionPreviewModel::drawing() const
{
    return strokesValue(m_content.drawing);
}

QVariantList VersionPreviewModel::fields() const
{
    QVariantList out;
    for (const VersionPreview::Field &f : m_content.fields)
        out.push_back(QVariantMap{{"path", f.path}, {"label", f.label}, {"text", f.text},
                                  {"substituted", f.substituted}});
    return out;
}

QVariantMap VersionPreviewModel::texts() const
{
    const auto pick = [this](const char *en, const char *zh) { return QString::fromUtf8(m_english ? en : zh); };
    return {
        {"title", pick("Version preview", "版本预览")},
        {"close", pick("Close preview", "关闭预览")},
        {"note", pick("This preview substitutes only this field. Other fields show the current project "
                      "content. No choice has been saved.",
                      "预览仅替换这一字段；其余字段是当前项目内容。尚未保存任何选择。")},
        {"deletion", pick("This version requests deletion. The retained content below is shown for review "
                          "before confirming deletion.",
                          "此版本请求删除记录。下列内容仍保留，供确认删除前核对。")},
        {"drawing", pick("Drawing in this version", "此版本的手绘分镜")},
        {"recordContent", pick("Record content preview", "记录内容预览")},
    };
}

} // namespace halvo::pages

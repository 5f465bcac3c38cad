#include "SyncReviewModel.h"

#include "SyncPreview.h"
#include "sync/SharedProjects.h"

namespace halvo::pages {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

} // namespace

QVariantMap SyncReviewModel::cardRow(const SyncConflict &c) const
{
    const SyncValue current = currentOf(c);
    const bool deletion = isDeletion(c);
    const bool edit = store()->sharing().canEdit(c.projectID);
    const bool owner = store()->sharing().canDelete(c.projectID);
    return {
        {"id", q(c.id())},
        {"context", q(m_review->context(c.recordID))},
        {"label", q(m_review->kindName(c.kind)) + QStringLiteral(" · ") + q(m_review->fieldName(c.path, c.recordID))},
        {"deletion", deletion},
        {"currentLabel", pick("当前内容", "Current content")},
        {"current",
         deletion ? pick("记录与修改仍保留在项目中。", "The record and edits are still in the project.")
                  : display(c, current)},
        {"versions", versionRows(c, current)},
        {"canEdit", edit},
        {"canDelete", edit && !(c.kind == "project" && !owner)},
        {"details", q(c.path) + QLatin1Char('\n') + q(c.recordID.text())}};
}

QVariantList SyncReviewModel::versionRows(const SyncConflict &c, const SyncValue &current) const
{
    QVariantList rows;
    const bool deletion = isDeletion(c);
    for (std::size_t i = 0; i < c.variants.size(); ++i) {
        const SyncOperation &v = c.variants[i];
        const QString value = deletion
            ? q(m_review->fieldName(v.path, v.recordID)) + QStringLiteral(" · ") + q(m_review->text(v.value, v.path))
            : display(c, v.value);
        rows.append(QVariantMap{{"id", q(v.id.text())},
                                {"title", pick("版本 ", "Version ") + QString::number(i + 1)},
                                {"shown", !deletion && jsonEqual(v.value, current)},
                                {"device", pick("设备 ", "Device ") + q(v.deviceID.text()).left(8)},
                                {"value", value},
                                {"previewName",
                                 QStringLiteral("sync-preview-") + q(c.kind) + QLatin1Char('-') + q(c.path)
                                     + QLatin1Char('-') + q(v.id.text())}});
    }
    return rows;
}

void SyncReviewModel::ask(const QString &conflictID, const QString &action, int version)
{
    const SyncConflict *c = conflict(conflictID);
    if (!c)
        return;
    std::optional<SyncValue> value;
    if (action == QLatin1String("use") && !isDeletion(*c) && version >= 0 && std::size_t(version) < c->variants.size())
        value = c->variants[std::size_t(version)].value;
    else if (action == QLatin1String("keep") && isDeletion(*c))
        value = false;
    else if (action == QLatin1String("delete") && isDeletion(*c))
        value = true;
    if (!value)
        return;
    m_choiceConflict = *c;
    m_choice = *value;
    m_expected.clear();
    for (const SyncOperation &op : m_operations) {
        if (op.projectID == c->projectID)
            m_expected.insert(op.id);
    }
    m_confirming = true;
    Q_EMIT choiceChanged();
}

QVariantMap SyncReviewModel::confirmation() const
{
    if (!m_choiceConflict || !m_choice || !m_review)
        return {};
    const SyncConflict &c = *m_choiceConflict;
    const bool deleting = isDeletion(c) && m_choice->is_boolean() && m_choice->get<bool>();
    const QString message = q(m_review->context(c.recordID)) + QLatin1Char('\n')
        + q(m_review->fieldName(c.path, c.recordID)) + QStringLiteral("\n\n")
        + (deleting
               ? pick("将删除此记录及其下级内容。删除会同步到其他设备；已保留的历史不会被清除。",
                      "This deletes the record and its children on synced devices. Retained history is not erased.")
               : pick("仅更新这一处差异。未选择的版本仍保留在历史中。",
                      "Only this difference is resolved. Other versions remain in history."));
    return {{"title", pick("确认更新此处？", "Apply this choice?")},
            {"message", message},
            {"confirm", deleting ? pick("确认删除", "Confirm deletion") : pick("确认使用此值", "Apply this value")},
            {"destructive", deleting},
            {"cancel", pick("取消", "Cancel")}};
}

void SyncReviewModel::confirm()
{
    if (!m_confirming)
        return;
    m_confirming = false;
    Q_EMIT choiceChanged();
    if (m_choiceConflict && m_choice && store())
        store()->cloudLink().resolve(*m_choiceConflict, *m_choice, m_expected);
}

void SyncReviewModel::cancel()
{
    if (!m_confirming)
        return;
    m_confirming = false;
    Q_EMIT choiceChanged();
}

QVariantMap SyncReviewModel::preview(const QString &conflictID, const QString &versionID) const
{
    const SyncConflict *c = conflict(conflictID);
    if (!c || !m_review)
        return {};
    for (const SyncOperation &v : c->variants) {
        if (q(v.id.text()) == versionID)
            return previewOf(store()->media(), store()->preferences().english(), *m_review, *c, v, currentOf(*c));
    }
    return {};
}

QVariantMap SyncReviewModel::texts() const
{
    return {
        {"title", pick("同步版本", "Sync versions")},
        {"done", pick("完成", "Done")},
        {"search", pick("查找项目、记录、字段或内容", "Find project, record, field or content")},
        {"clear", pick("清除筛选", "Clear filter")},
        {"explanation",
         pick("先预览内容和差异，再选择要保留的值。每处只更新下方标明的字段，其他内容保持当前状态；历史版本继续保留。",
              "Preview the content and differences before choosing a value. Each choice updates only the named field; "
              "other content stays as currently shown. Historical versions are retained.")},
        {"noMatch",
         pick("没有匹配的差异。清除筛选可查看全部。", "No matching differences. Clear the filter to see all.")},
        {"allReviewed", pick("版本差异已处理。", "All differences reviewed.")},
        {"shown", pick("目前显示", "Currently shown")},
        {"preview", pick("预览内容与差异…", "Preview content & differences…")},
        {"use", pick("使用此值…", "Use this value…")},
        {"keep", pick("保留记录与修改…", "Keep record and edits…")},
        {"delete", pick("删除这条记录及其下级内容…", "Delete record and its contents…")},
        {"details", pick("字段位置与记录编号", "Field path & record ID")},
    };
}

} // namespace halvo::pages

// The sheet's rows, the choice waiting for confirmation and the open preview.

#include "VersionReviewModel.h"

#include "ReviewRules.h"
#include "VersionPreviewModel.h"
#include "sync/SharedProjects.h"

namespace halvo::pages {

namespace {

QString upper(const Uuid &id)
{
    return QString::fromStdString(id.text());
}

QVariantMap versionRow(const SyncReview &review, const SyncConflict &conflict, const SyncValue &current,
                       std::size_t index)
{
    const SyncOperation &version = conflict.variants[index];
    const bool english = review.english();
    const bool deletion = isDeletionConflict(conflict);
    const QString value = deletion
        ? qs(review.fieldName(version.path, version.recordID)) + QStringLiteral(" · ")
            + qs(review.text(version.value, version.path))
        : displayValue(review, conflict, version.value);
    return {
        {"id", upper(version.id)},
        {"title", (english ? QStringLiteral("Version ") : QStringLiteral("版本 ")) + QString::number(index + 1)},
        {"device", (english ? QStringLiteral("Device ") : QStringLiteral("设备 ")) + upper(version.deviceID).left(8)},
        {"value", value},
        {"currentlyShown", !deletion && jsonEqual(version.value, current)},
        {"previewName", QStringLiteral("sync-preview-") + qs(conflict.kind) + QLatin1Char('-') + qs(conflict.path)
             + QLatin1Char('-') + upper(version.id)},
    };
}

} // namespace

QVariantMap VersionReviewModel::rowOf(const SyncReview &review, const SyncConflict &conflict) const
{
    const bool deletion = isDeletionConflict(conflict);
    const SyncValue current = currentValue(review, m_store->library(), conflict);
    QVariantList versions;
    for (std::size_t i = 0; i < conflict.variants.size(); ++i)
        versions.push_back(versionRow(review, conflict, current, i));
    const bool canEdit = SharedProjectAuthorization::canEdit(conflict.projectID, m_store->sharedProjects(),
                                                             m_store->sharedProjectHints());
    const bool canDelete = SharedProjectAuthorization::canDelete(conflict.projectID, m_store->sharedProjects(),
                                                                 m_store->sharedProjectHints());
    const QString currentText = deletion
        ? (english() ? QStringLiteral("The record and edits are still in the project.")
                     : QStringLiteral("记录与修改仍保留在项目中。"))
        : displayValue(review, conflict, current);
    return {
        {"id", qs(conflict.id())},
        {"context", qs(review.context(conflict.recordID))},
        {"label", qs(review.kindName(conflict.kind)) + QStringLiteral(" · ")
             + qs(review.fieldName(conflict.path, conflict.recordID))},
        {"deletion", deletion},
        {"currentText", currentText},
        {"versions", versions},
        {"canEdit", canEdit},
        {"canDeleteRecord", canEdit && !(conflict.kind == "project" && !canDelete)},
        {"pathAndRecord", qs(conflict.path) + QLatin1Char('\n') + upper(conflict.recordID)},
    };
}

void VersionReviewModel::rebuild()
{
    if (!m_store) {
        m_visible.clear();
        m_rows.setRows({});
        Q_EMIT changed();
        return;
    }
    const SyncReview review(m_store->library(), m_operations, english());
    m_visible = visibleConflicts(review, m_store->syncConflicts(), m_query);
    std::vector<QVariantMap> rows;
    for (const SyncConflict &conflict : m_visible)
        rows.push_back(rowOf(review, conflict));
    m_rows.setRows(std::move(rows));
    updatePreview(review);
    Q_EMIT changed();
}

void VersionReviewModel::askVersion(const QString &conflictID, const QString &versionID)
{
    const SyncConflict *conflict = find(conflictID);
    if (!conflict || isDeletionConflict(*conflict))
        return;
    for (const SyncOperation &version : conflict->variants)
        if (upper(version.id) == versionID)
            return ask(*conflict, version.value);
}

void VersionReviewModel::askDeletion(const QString &conflictID, bool remove)
{
    const SyncConflict *conflict = find(conflictID);
    if (conflict && isDeletionConflict(*conflict))
        ask(*conflict, SyncValue(remove));
}

void VersionReviewModel::ask(const SyncConflict &conflict, const SyncValue &value)
{
    m_asked = conflict;
    m_choice = value;
    m_expected.clear();
    for (const SyncOperation &operation : m_operations)
        if (operation.projectID == conflict.projectID)
            m_expected.insert(operation.id);
    m_choosing = true;
    Q_EMIT choiceChanged();
}

void VersionReviewModel::confirm()
{
    if (!m_choosing)
        return;
    m_choosing = false;
    Q_EMIT choiceChanged();
    if (m_store && m_asked && m_choice)
        m_store->resolveCloud(*m_asked, *m_choice, m_expected);
}

void VersionReviewModel::cancel()
{
    if (std::exchange(m_choosing, false))
        Q_EMIT choiceChanged();
}

bool VersionReviewModel::confirmDestructive() const
{
    return m_asked && isDeletionConflict(*m_asked) && m_choice && m_choice->is_boolean() && m_choice->get<bool>();
}

QString VersionReviewModel::confirmTitle() const
{
    return english() ? QStringLiteral("Apply this choice?") : QStringLiteral("确认更新此处？");
}

QString VersionReviewModel::confirmMessage() const
{
    if (!m_asked || !m_store)
        return QString();
    const SyncReview review(m_store->library(), m_operations, english());
    const QString head = qs(review.context(m_asked->recordID)) + QLatin1Char('\n')
        + qs(review.fieldName(m_asked->path, m_asked->recordID)) + QStringLiteral("\n\n");
    if (confirmDestructive())
        return head + (english() ? QStringLiteral("This deletes the record and its children on synced devices. "
                                                  "Retained history is not erased.")
                                 : QStringLiteral("将删除此记录及其下级内容。删除会同步到其他设备；已保留的历史不会被清除。"));
    return head + (english() ? QStringLiteral("Only this difference is resolved. Other versions remain in history.")
                             : QStringLiteral("仅更新这一处差异。未选择的版本仍保留在历史中。"));
}

QString VersionReviewModel::confirmButton() const
{
    if (confirmDestructive())
        return english() ? QStringLiteral("Confirm deletion") : QStringLiteral("确认删除");
    return english() ? QStringLiteral("Apply this value") : QStringLiteral("确认使用此值");
}

void VersionReviewModel::openPreview(const QString &conflictID, const QString &versionID)
{
    const SyncConflict *conflict = find(conflictID);
    if (!conflict || !m_store)
        return;
    for (const SyncOperation &version : conflict->variants)
        if (upper(version.id) == versionID)
            m_previewVersion = std::pair(conflict->id(), version.id);
    updatePreview(SyncReview(m_store->library(), m_operations, english()));
    Q_EMIT previewChanged();
}

void VersionReviewModel::closePreview()
{
    if (std::exchange(m_previewVersion, std::nullopt))
        Q_EMIT previewChanged();
}

// The open preview follows the store; it closes when its version is no longer in the list.
void VersionReviewModel::updatePreview(const SyncReview &review)
{
    if (!m_previewVersion)
        return;
    const SyncConflict *conflict = find(QString::fromStdString(m_previewVersion->first));
    const auto version = conflict ? std::find_if(conflict->variants.begin(), conflict->variants.end(),
                                                 [&](const SyncOperation &o) { return o.id == m_previewVersion->second; })
                                  : std::vector<SyncOperation>::const_iterator();
    if (!conflict || version == conflict->variants.end()) {
        m_previewVersion.reset();
        Q_EMIT previewChanged();
        return;
    }
    const SyncValue current = currentValue(review, m_store->library(), *conflict);
    m_preview->show(buildPreview(review, *conflict, *version, current, english()), english());
}

} // namespace halvo::pages

#include "SyncReviewModel.h"

#include "FoldSearch.h"
#include "SearchRules.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"

namespace halvo::pages {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }

} // namespace

SyncReviewModel::SyncReviewModel(QObject *parent)
    : StorePageModel(parent), m_rows({"id", "context", "label", "deletion", "currentLabel", "current", "versions",
                                      "canEdit", "canDelete", "details"})
{
    connect(this, &StorePageModel::storeChanged, this, &SyncReviewModel::watchStore);
}

void SyncReviewModel::watchStore()
{
    m_watch.clear();
    if (!store())
        return;
    m_watch.add(
        connect(&store()->syncStatus(), &StoreSyncStatus::conflictsChanged, this, &SyncReviewModel::versionsChanged));
    // A save appends the edits to the log after the library changed: a choice asked for after
    // it must be made against the log as it is now, or the store refuses it as stale.
    m_watch.add(connect(store(), &HalvoStore::committed, this, &SyncReviewModel::load));
    m_watch.on(*store(), StoreWatch::sharing, this, &SyncReviewModel::rebuild);
}

void SyncReviewModel::refresh() { load(); }

// Recomputes the store's differences and reads the account's operation log again.
void SyncReviewModel::load()
{
    if (!store() || m_loading)
        return;
    m_loading = true;
    StoreSyncStatus &sync = store()->syncStatus();
    sync.refreshConflicts();
    try {
        const std::string account = sync.reviewAccount();
        if (!store()->database())
            m_operations.clear();
        else
            m_operations = store()->database()->operations(account);
    } catch (const std::exception &e) {
        store()->notices().setError(std::string(e.what()));
    }
    m_versions = versionIDs();
    m_loading = false;
    rebuild();
}

void SyncReviewModel::versionsChanged()
{
    if (m_loading || versionIDs() == m_versions) {
        rebuild();
        return;
    }
    load();
}

std::vector<std::string> SyncReviewModel::versionIDs() const
{
    std::vector<std::string> ids;
    if (store()) {
        for (const SyncConflict &c : store()->syncStatus().conflicts())
            for (const SyncOperation &v : c.variants)
                ids.push_back(v.id.text());
    }
    return ids;
}

void SyncReviewModel::rebuild()
{
    if (!store())
        return;
    m_review.emplace(store()->library(), m_operations, english());
    const QString trimmed = trimmedQuery(m_query);
    std::vector<QVariantMap> rows;
    for (const SyncConflict &c : store()->syncStatus().conflicts()) {
        if (trimmed.isEmpty() || passes(c, trimmed))
            rows.push_back(cardRow(c));
    }
    m_rows.setRows(std::move(rows));
    Q_EMIT rowsChanged();
}

void SyncReviewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    rebuild();
}

int SyncReviewModel::total() const { return store() ? int(store()->syncStatus().conflicts().size()) : 0; }

QString SyncReviewModel::countText() const
{
    const QString n = QString::number(m_rows.count()), m = QString::number(total());
    return english() ? QStringLiteral("Showing %1 / %2 differences").arg(n, m)
                     : QStringLiteral("显示 %1 / %2 处差异").arg(n, m);
}

bool SyncReviewModel::passes(const SyncConflict &c, const QString &trimmed) const
{
    QStringList parts{q(m_review->context(c.recordID)), q(m_review->fieldName(c.path, c.recordID))};
    for (const SyncOperation &v : c.variants)
        parts.append(q(m_review->text(v.value, c.path)));
    return foldContains(parts.join(QLatin1Char(' ')), trimmed);
}

const SyncConflict *SyncReviewModel::conflict(const QString &id) const
{
    if (!store())
        return nullptr;
    for (const SyncConflict &c : store()->syncStatus().conflicts()) {
        if (q(c.id()) == id)
            return &c;
    }
    return nullptr;
}

SyncValue SyncReviewModel::currentOf(const SyncConflict &c) const
{
    if (isDeletion(c)) {
        try {
            return !SyncGraph::flatten(store()->library()).contains(c.recordID);
        } catch (...) {
            return true;
        }
    }
    const auto record = m_review->records().find(c.recordID);
    if (record == m_review->records().end())
        return nullptr;
    const auto field = record->second.fields.find(c.path);
    return field == record->second.fields.end() ? SyncValue(nullptr) : field->second;
}

QString SyncReviewModel::display(const SyncConflict &c, const SyncValue &value) const
{
    if (c.path == "/strokes" && value.is_array()) {
        const QString n = QString::number(value.size());
        return english() ? QStringLiteral("Drawing: %1 strokes; open preview to view.").arg(n)
                         : QStringLiteral("手绘分镜：%1 笔；打开预览查看。").arg(n);
    }
    return q(m_review->text(value, c.path));
}

} // namespace halvo::pages

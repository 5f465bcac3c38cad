#include "VersionReviewModel.h"

#include "ReviewRules.h"
#include "VersionPreviewModel.h"
#include "sync/SyncDatabase.h"

namespace halvo::pages {

namespace {

struct Text {
    const char *name, *english, *chinese;
};

constexpr Text sheetTexts[] = {
    {"title", "Sync versions", "同步版本"},
    {"done", "Done", "完成"},
    {"search", "Find project, record, field or content", "查找项目、记录、字段或内容"},
    {"clear", "Clear filter", "清除筛选"},
    {"explanation",
     "Preview the content and differences before choosing a value. Each choice updates only the named "
     "field; other content stays as currently shown. Historical versions are retained.",
     "先预览内容和差异，再选择要保留的值。每处只更新下方标明的字段，其他内容保持当前状态；历史版本继续保留。"},
    {"noMatch", "No matching differences. Clear the filter to see all.", "没有匹配的差异。清除筛选可查看全部。"},
    {"allReviewed", "All differences reviewed.", "版本差异已处理。"},
    {"currentContent", "Current content", "当前内容"},
    {"currentlyShown", "Currently shown", "目前显示"},
    {"preview", "Preview content & differences…", "预览内容与差异…"},
    {"use", "Use this value…", "使用此值…"},
    {"keep", "Keep record and edits…", "保留记录与修改…"},
    {"delete", "Delete record and its contents…", "删除这条记录及其下级内容…"},
    {"pathAndRecord", "Field path & record ID", "字段位置与记录编号"},
    {"cancel", "Cancel", "取消"},
};

QString pick(bool english, const char *en, const char *zh)
{
    return QString::fromUtf8(english ? en : zh);
}

std::vector<std::vector<Uuid>> versionIDsOf(const std::vector<SyncConflict> &conflicts)
{
    std::vector<std::vector<Uuid>> out;
    for (const SyncConflict &conflict : conflicts) {
        std::vector<Uuid> &ids = out.emplace_back();
        for (const SyncOperation &version : conflict.variants)
            ids.push_back(version.id);
    }
    return out;
}

} // namespace

VersionReviewModel::VersionReviewModel(QObject *parent)
    : QObject(parent)
    , m_rows({"id", "context", "label", "deletion", "currentText", "versions", "canEdit", "canDeleteRecord",
              "pathAndRecord"})
    , m_preview(new VersionPreviewModel(this))
{
}

void VersionReviewModel::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &HalvoStore::libraryChanged, this, &VersionReviewModel::refresh);
        connect(m_store, &HalvoStore::syncConflictsChanged, this, &VersionReviewModel::conflictsChanged);
        for (auto signal : {&HalvoStore::languageChanged, &HalvoStore::sharedProjectsChanged,
                            &HalvoStore::sharedProjectHintsChanged})
            connect(m_store, signal, this, &VersionReviewModel::rebuild);
    }
    Q_EMIT storeChanged();
    refresh();
}

void VersionReviewModel::setQuery(const QString &text)
{
    if (m_query == text)
        return;
    m_query = text;
    Q_EMIT queryChanged();
    rebuild();
}

int VersionReviewModel::total() const
{
    return m_store ? int(m_store->syncConflicts().size()) : 0;
}

bool VersionReviewModel::english() const
{
    return m_store && m_store->english();
}

QString VersionReviewModel::countText() const
{
    const QString n = QString::number(m_visible.size()), m = QString::number(total());
    return english() ? QStringLiteral("Showing %1 / %2 differences").arg(n, m)
                     : QStringLiteral("显示 %1 / %2 处差异").arg(n, m);
}

QVariantMap VersionReviewModel::texts() const
{
    QVariantMap out;
    for (const Text &t : sheetTexts)
        out.insert(QString::fromLatin1(t.name), pick(english(), t.english, t.chinese));
    return out;
}

void VersionReviewModel::refresh()
{
    if (!m_store || m_refreshing)
        return;
    m_refreshing = true;
    m_store->refreshSyncReview();
    m_versionIDs = versionIDsOf(m_store->syncConflicts());
    m_refreshing = false;
    try {
        std::string account = m_store->syncAccount();
        SyncDatabase *database = m_store->database();
        if (account.empty() && database)
            account = database->transferValue("bound_account").value_or(std::string());
        m_operations = database ? database->operations(account) : std::vector<SyncOperation>();
    } catch (const std::exception &e) {
        m_store->setError(std::string(e.what()));
    }
    rebuild();
}

void VersionReviewModel::conflictsChanged()
{
    if (m_store && !m_refreshing && versionIDsOf(m_store->syncConflicts()) != m_versionIDs)
        refresh();
    else
        rebuild();
}

const SyncConflict *VersionReviewModel::find(const QString &conflictID) const
{
    const std::string id = conflictID.toStdString();
    for (const SyncConflict &conflict : m_visible)
        if (conflict.id() == id)
            return &conflict;
    return nullptr;
}

} // namespace halvo::pages

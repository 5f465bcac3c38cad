// Guarded deletions of a store's records.
#include "store/StoreDeletions.h"

#include "store/HalvoStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <utility>

namespace halvo {

void StoreDeletions::request(const Uuid &recordID, std::function<void()> completion)
{
    m_store.loader().finish();
    if (!m_store.flush())
        return;
    std::optional<RecordRemoval> plan;
    std::optional<std::set<Uuid>> snapshot;
    try {
        plan = RecordRemoval::plan(m_store.library(), recordID, m_store.preferences().english());
        const StoreSyncStatus &status = m_store.syncStatus();
        const std::string account = status.reviewAccount();
        if (plan)
            snapshot = m_store.database() ? status.projectOperationIDs(account, plan->record.projectID)
                                          : std::set<Uuid>();
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
        return;
    }
    m_operationIDs = std::move(snapshot);
    m_completion = std::move(completion);
    const bool changed = m_pending || plan; // a new plan replaces a shown one
    m_pending = std::move(plan);
    if (changed)
        Q_EMIT pendingChanged();
}

void StoreDeletions::clear()
{
    m_operationIDs.reset();
    m_completion = {};
    if (m_pending) {
        m_pending.reset();
        Q_EMIT pendingChanged();
    }
}

std::function<void()> StoreDeletions::takeCompletion() { return std::exchange(m_completion, {}); }

bool StoreDeletions::deleteRecord(const RecordRemoval &removal,
                                  const std::optional<std::set<Uuid>> &expectedOperationIDs)
{
    m_store.loader().finish();
    const bool english = m_store.preferences().english();
    const Uuid &projectID = removal.record.projectID;
    const StoreSharing &sharing = m_store.sharing();
    const bool allowed = removal.record.kind == "project" ? sharing.canDelete(projectID) : sharing.canEdit(projectID);
    if (!allowed) {
        m_store.notices().setError(english ? "You cannot delete this record with current permissions. Only the owner "
                                             "can delete a shared project."
                                           : "当前权限不允许删除此记录。共享项目仅所有者可删除。");
        return false;
    }
    if (m_store.loader().failed() || !m_store.flush() || !m_store.database())
        return false;
    Library next;
    try {
        const StoreSyncStatus &status = m_store.syncStatus();
        if (expectedOperationIDs
            && status.projectOperationIDs(status.reviewAccount(), projectID) != *expectedOperationIDs)
            throw SyncStoreError::concurrentEdit();
        next = removal.applying(m_store.library());
        if (!m_store.permitsChanges(m_store.library(), next))
            throw SyncStoreError::invalidSession();
        m_store.database()->commitLocal(m_store.savedLibrary(), next);
    } catch (const std::exception &e) {
        m_store.notices().setError((english ? std::string("Nothing was deleted. The record may have changed; review "
                                                          "it and try again.")
                                            : std::string("未删除。记录可能已有新改动，请重新查看后再试。"))
                                   + "\n" + e.what());
        return false;
    }
    m_store.adoptCommitted(next);
    m_store.notices().setStructureNotice((english ? "Deleted: " : "已删除：") + removal.title);
    return true;
}

void StoreDeletions::deleteProject(const Uuid &projectID)
{
    m_store.loader().finish();
    std::optional<RecordRemoval> plan;
    try {
        plan = RecordRemoval::plan(m_store.library(), projectID, m_store.preferences().english());
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
        return;
    }
    if (plan)
        deleteRecord(*plan, std::nullopt);
}

} // namespace halvo

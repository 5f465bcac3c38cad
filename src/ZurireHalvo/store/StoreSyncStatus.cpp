// The sync status of a store and the open conflicts of its sync review.
#include "store/StoreSyncStatus.h"

#include "store/HalvoStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"

namespace halvo {

bool StoreSyncStatus::takeConflicts(std::vector<SyncConflict> value)
{
    if (m_conflicts == value)
        return false;
    m_conflicts = std::move(value);
    return true;
}

std::string StoreSyncStatus::reviewAccount() const
{
    if (!m_account.empty())
        return m_account;
    SyncDatabase *db = m_store.database();
    if (!db)
        return {};
    return db->transferValue("bound_account").value_or(std::string());
}

std::set<Uuid> StoreSyncStatus::projectOperationIDs(const std::string &account, const Uuid &projectID) const
{
    std::set<Uuid> ids;
    SyncDatabase *db = m_store.database();
    if (account.empty() || !db)
        return ids;
    for (const SyncOperation &op : db->operations(account))
        if (op.projectID == projectID)
            ids.insert(op.id);
    return ids;
}

void StoreSyncStatus::refreshConflicts()
{
    m_store.loader().finish();
    SyncDatabase *db = m_store.database();
    if (!db)
        return;
    try {
        const std::string account = reviewAccount();
        if (account.empty())
            return;
        setConflicts(SyncGraph::conflictsIn(m_store.library(), db->conflicts(account)));
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
    }
}

} // namespace halvo

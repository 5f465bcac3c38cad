#include "cloud/AccountSync.h"

#include "cloud/StoreCloudBridge.h"
#include "store/HalvoStore.h"

namespace halvo {

AccountSync::AccountSync(HalvoStore &store, QObject *parent) : QObject(parent), m_store(&store)
{
    for (auto signal :
         {&StoreSyncStatus::stateChanged, &StoreSyncStatus::detailChanged, &StoreSyncStatus::accountChanged,
          &StoreSyncStatus::syncingChanged, &StoreSyncStatus::conflictsChanged})
        connect(&store.syncStatus(), signal, this, &AccountSync::changed);
    connect(&store.preferences(), &StorePreferences::languageChanged, this, &AccountSync::changed);
    connect(&store, &HalvoStore::rootChanged, this, &AccountSync::changed);
}

HalvoCloudSync *AccountSync::client() const
{
    if (!m_store)
        return nullptr;
    auto *client = dynamic_cast<StoreCloudClient *>(m_store->cloudLink().client());
    return client ? &client->sync() : nullptr;
}

bool AccountSync::available() const
{
    if (!m_store || m_store->syncStatus().syncing())
        return false;
    const HalvoCloudSync *sync = client();
    return sync && (sync->ephemeral() || sync->syncEnabled());
}

void AccountSync::start()
{
    if (m_store)
        m_store->cloudLink().start();
}

void AccountSync::signOut()
{
    if (HalvoCloudSync *sync = client())
        sync->logout();
}

bool AccountSync::english() const { return m_store && m_store->preferences().english(); }
QString AccountSync::state() const { return m_store ? m_store->syncStatus().stateText() : QString(); }
QString AccountSync::detail() const { return m_store ? m_store->syncStatus().detailText() : QString(); }
bool AccountSync::syncing() const { return m_store && m_store->syncStatus().syncing(); }
std::size_t AccountSync::conflictCount() const { return m_store ? m_store->syncStatus().conflicts().size() : 0; }

} // namespace halvo

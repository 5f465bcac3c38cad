#include "StorePageModel.h"

namespace halvo::pages {

void StorePageModel::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    m_store = store;
    if (store) {
        m_watch.append(connect(store, &HalvoStore::libraryChanged, this, &StorePageModel::notify));
        m_watch.append(
            connect(&store->preferences(), &StorePreferences::languageChanged, this, &StorePageModel::notify));
    }
    Q_EMIT storeChanged();
    notify();
}

void StorePageModel::notify()
{
    refresh();
    Q_EMIT changed();
}

} // namespace halvo::pages

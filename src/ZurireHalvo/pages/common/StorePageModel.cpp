#include "StorePageModel.h"

namespace halvo::pages {

void StorePageModel::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    m_watch.clear();
    m_store = store;
    if (store)
        m_watch.on(*store, StoreWatch::library | StoreWatch::language, this, &StorePageModel::notify);
    Q_EMIT storeChanged();
    notify();
}

void StorePageModel::notify()
{
    refresh();
    Q_EMIT changed();
}

} // namespace halvo::pages

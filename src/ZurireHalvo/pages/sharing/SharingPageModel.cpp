#include "SharingPageModel.h"

namespace halvo::pages {

SharingPageModel::SharingPageModel(QObject *parent) : StorePageModel(parent)
{
    connect(this, &StorePageModel::storeChanged, this, &SharingPageModel::watch);
}

void SharingPageModel::watch()
{
    m_watch.clear();
    if (HalvoStore *s = store()) {
        for (auto signal :
             {&StoreSharing::accessListChanged, &StoreSharing::hintsChanged, &StoreSharing::overviewChanged,
              &StoreSharing::seenChanged, &StoreSharing::overviewDateChanged})
            m_watch.add(connect(&s->sharing(), signal, this, &SharingPageModel::changed));
        for (auto signal : {&StoreSyncStatus::stateChanged, &StoreSyncStatus::detailChanged,
                            &StoreSyncStatus::accountChanged, &StoreSyncStatus::syncingChanged})
            m_watch.add(connect(&s->syncStatus(), signal, this, &SharingPageModel::changed));
        m_watch.add(connect(s, &HalvoStore::rootChanged, this, &SharingPageModel::changed));
    }
}

void SharingPageModel::setAccount(AccountSync *account)
{
    if (m_account == account)
        return;
    m_account = account;
    Q_EMIT accountChanged();
    Q_EMIT changed();
}

void SharingPageModel::setProjectID(const QString &text)
{
    const Uuid id = parseId(text).value_or(Uuid());
    if (id == m_project)
        return;
    m_project = id;
    Q_EMIT changed();
}

} // namespace halvo::pages

#pragma once

#include "StorePageModel.h"
#include "cloud/AccountSync.h"

#include <QList>

namespace halvo::pages {

// The base of the sharing views' models: `changed` also follows the store's sharing state and
// sync fields, a model may name one project by its id text, and its sync calls go through the
// account service it is given.
class SharingPageModel : public StorePageModel {
    Q_OBJECT
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY changed)
    Q_PROPERTY(halvo::AccountSync *account READ account WRITE setAccount NOTIFY accountChanged)
public:
    explicit SharingPageModel(QObject *parent = nullptr);

    QString projectID() const { return idText(m_project); }
    void setProjectID(const QString &text);
    AccountSync *account() const { return m_account; }
    void setAccount(AccountSync *account);

Q_SIGNALS:
    void accountChanged();

protected:
    const Uuid &project() const { return m_project; }
    // The store's shared-project state, or none without a store.
    const StoreSharing *sharedState() const { return store() ? &store()->sharing() : nullptr; }
    // The store's sync status, or none without a store.
    const StoreSyncStatus *syncStatus() const { return store() ? &store()->syncStatus() : nullptr; }
    // The account's cloud client, or none.
    HalvoCloudSync *cloudClient() const { return m_account ? m_account->client() : nullptr; }
    // Whether a sync action may run now (see AccountSync::available).
    bool syncAvailable() const { return m_account && m_account->available(); }

private:
    void watch();

    Uuid m_project;
    QPointer<AccountSync> m_account;
    StoreWatch m_watch;
};

} // namespace halvo::pages

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>

namespace halvo {

class HalvoCloudSync;
class HalvoStore;

// Account and sync of one application store, for the pages and runs that sign in, sync or
// share: the store's current cloud client (an account-space switch replaces it), the sync
// status the client writes into the store, and whether a sync action may run now. The
// composition root makes one per store; it refers to the store without owning it.
class AccountSync final : public QObject {
    Q_OBJECT
public:
    explicit AccountSync(HalvoStore &store, QObject *parent = nullptr);

    // The client of the store's current account space; none before the store made one, or
    // when the store's factory makes no sync client.
    HalvoCloudSync *client() const;
    // False while a run is going on, without a client, or (for a client that is not a
    // verification client) while sync is switched off on this device.
    bool available() const;
    // Makes and resumes the store's client (none for a read-only store).
    void start();
    void signOut();

    bool english() const;
    QString state() const;
    QString detail() const;
    bool syncing() const;
    std::size_t conflictCount() const;

Q_SIGNALS:
    // The sync state, detail, account, running flag, open conflicts, interface language or
    // data folder changed.
    void changed();

private:
    QPointer<HalvoStore> m_store;
};

} // namespace halvo

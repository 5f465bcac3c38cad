#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "sync/SyncTypes.h"
#endif

#include <QObject>
#include <QString>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace halvo {

class HalvoStore;

// The sync status of one store as its cloud client writes it: the state word, its detail text,
// the signed-in account and whether a run is going on; and the open conflicts of the sync
// review, read from the local store's operation log. The store owns it. Signals fire only when
// a value changes.
class StoreSyncStatus final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ stateText NOTIFY stateChanged)
    Q_PROPERTY(QString detail READ detailText NOTIFY detailChanged)
    Q_PROPERTY(QString account READ accountText NOTIFY accountChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)

public:
    explicit StoreSyncStatus(HalvoStore &store) : m_store(store) { }

    const std::string &state() const { return m_state; }
    void setState(const std::string &value) { assign(m_state, value, &StoreSyncStatus::stateChanged); }
    const std::string &detail() const { return m_detail; }
    void setDetail(const std::string &value) { assign(m_detail, value, &StoreSyncStatus::detailChanged); }
    const std::string &account() const { return m_account; }
    void setAccount(const std::string &value) { assign(m_account, value, &StoreSyncStatus::accountChanged); }
    bool syncing() const { return m_syncing; }
    void setSyncing(bool value) { assign(m_syncing, value, &StoreSyncStatus::syncingChanged); }

    const std::vector<SyncConflict> &conflicts() const { return m_conflicts; }
    void setConflicts(std::vector<SyncConflict> value)
    {
        assign(m_conflicts, std::move(value), &StoreSyncStatus::conflictsChanged);
    }
    // Takes the conflicts a load read without notifying; true when they changed, for the store
    // to announce once the rest of its state is in place.
    bool takeConflicts(std::vector<SyncConflict> value);

    // The account whose operations the review reads: the signed-in one, else the one the local
    // store is bound to; empty without either. Throws when the local store cannot be read.
    std::string reviewAccount() const;
    // The ids of the account's operations on the project; none without an account or local store.
    std::set<Uuid> projectOperationIDs(const std::string &account, const Uuid &projectID) const; // throws
    // Lists the open conflicts of the review account anew, keeping those of records the library
    // still holds; waits for the store's load first. A failure becomes the store's error.
    void refreshConflicts();

    // Qt property forms.
    QString stateText() const { return QString::fromStdString(m_state); }
    QString detailText() const { return QString::fromStdString(m_detail); }
    QString accountText() const { return QString::fromStdString(m_account); }

Q_SIGNALS:
    void stateChanged();
    void detailChanged();
    void accountChanged();
    void syncingChanged();
    void conflictsChanged();

private:
    template <class T>
    void assign(T &field, T value, void (StoreSyncStatus::*signal)())
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*signal)();
    }

    HalvoStore &m_store;
    std::string m_state = "local";
    std::string m_detail;
    std::string m_account;
    bool m_syncing = false;
    std::vector<SyncConflict> m_conflicts;
};

} // namespace halvo

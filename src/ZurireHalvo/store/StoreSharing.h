#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "sync/SharedProjects.h"
#endif

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace halvo {

class HalvoStore;
class SyncDatabase;

// The shared-project state of one store: the access list the cloud client last fetched, the
// hints of projects known to be shared, the overview of shared projects with its date, and the
// updates already seen. Every change is remembered in the store's local store. The store owns
// it and asks it whether a project may be edited or deleted. Signals fire only when a value
// changes.
class StoreSharing final : public QObject {
    Q_OBJECT

public:
    // Every value at once, as a load reads it or an account space hands it over.
    struct State {
        std::vector<SharedProjectAccess> accessList;
        std::set<Uuid> hints;
        std::vector<SharedProjectOverview> overview;
        std::map<Uuid, std::int64_t> seen;
        std::optional<Date> overviewDate;
    };
    using Signal = void (StoreSharing::*)();

    explicit StoreSharing(HalvoStore &store) : m_store(store) { }

    const std::vector<SharedProjectAccess> &accessList() const { return m_state.accessList; }
    const std::set<Uuid> &hints() const { return m_state.hints; }
    const std::vector<SharedProjectOverview> &overview() const { return m_state.overview; }
    const std::map<Uuid, std::int64_t> &seen() const { return m_state.seen; }
    const std::optional<Date> &overviewDate() const { return m_state.overviewDate; }
    const State &state() const { return m_state; }
    // The latest unseen update of each project the account still has active access to.
    std::vector<SharedProjectUpdate> updates() const;
    std::optional<SharedProjectAccess> access(const Uuid &projectID) const;
    bool canEdit(const Uuid &projectID) const;
    bool canDelete(const Uuid &projectID) const;

    // The cloud client's writes; each waits for the store's load first.
    void updateAccess(const std::vector<SharedProjectAccess> &list); // throws
    void updateOverview(const std::vector<SharedProjectOverview> &list); // throws
    void rememberUpdates(const std::vector<SharedProjectUpdate> &updates); // throws
    void acknowledgeUpdates(const std::vector<SharedProjectUpdate> &updates); // throws
    void rememberHints(const std::set<Uuid> &ids); // throws

    // The remembered values of a local store. The access list and hints throw; the overview,
    // seen marks and overview date are optional. What was read before a failure stays in `into`.
    static void read(SyncDatabase &db, State &into);
    // Takes every value without notifying and returns the signals of those that changed, for
    // the store to send once the rest of its state is in place.
    std::vector<Signal> take(State state);
    // Takes every value, then announces those that changed, in the order `take` lists them.
    void replace(const State &state);

Q_SIGNALS:
    void accessListChanged();
    void hintsChanged();
    void overviewChanged();
    void seenChanged();
    void overviewDateChanged();

private:
    template <class T>
    void assign(T &field, T value, Signal signal)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*signal)();
    }

    HalvoStore &m_store;
    State m_state;
};

} // namespace halvo

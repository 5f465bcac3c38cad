#pragma once

#include "model/Records.h"
#include "store/StorePlatform.h"
#include "sync/SyncTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace halvo {

class HalvoStore;

// The cloud link of one store: its cloud client (made on the first start once the folder is
// read, replaced by an account-space switch), the pulled operations and conflict choices handed
// to the local store, and the account spaces: the switch to an account's own library and, when
// the store chose its folder itself, the space remembered for the next start. The store owns
// it; the store's own state follows through the store.
class StoreCloudLink {
public:
    explicit StoreCloudLink(HalvoStore &store);

    CloudClient *client() const { return m_client.get(); }
    // Makes the client when there is none and resumes it; asked during the load, one event-loop
    // turn after the hand-over; never for a store whose load failed.
    void start();
    // Has the client, when there is one, send what the local store committed.
    void schedule();

    // The folder the data folder `base` opens: with `remember`, the account space last opened
    // (switches are then remembered), else `base`. The store asks once, when it chooses its folder.
    QString chooseSpace(const QString &base, bool remember);
    bool remembersAccountSpace() const { return m_remembersAccountSpace; }
    // Saves, then opens the account's own library in place of this one with a client signed in
    // to it and paused. Throws, leaving this library open, when a sync runs, the save fails, the
    // space cannot be read or is bound to another account, or the client refuses the session.
    void openAccountSpace(const CloudLoginSession &session); // throws

    // The operations the client pulled become the library and its saved copy.
    void receive(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                 const std::string &account); // throws
    // Commits the chosen value of a conflict as one undo step when the sharing rules allow it and,
    // with expected ids, when the project's operations are still those; the store's error otherwise.
    void resolve(const SyncConflict &conflict, const SyncValue &value,
                 const std::optional<std::set<Uuid>> &expectedOperationIDs);

private:
    HalvoStore &m_store;
    std::unique_ptr<CloudClient> m_client;
    bool m_startWhenLoaded = false;
    bool m_remembersAccountSpace = false;
};

} // namespace halvo

#pragma once

#include "cloud/CloudSession.h"
#include "sync/SharedProjects.h"
#include "sync/SyncTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace halvo {

class SyncDatabase;

// What the cloud client needs of the application store of its library space. The store owns the
// client and calls HalvoCloudSync::detachStore() before it goes away. Every call is made on the
// main thread; a throwing call reports its failure through the exception.
class CloudStoreSide {
public:
    virtual ~CloudStoreSide() = default;

    virtual QString root() const = 0;
    virtual SyncDatabase *database() = 0; // none when no store is open
    virtual bool loadFailed() const = 0;
    // Commits pending edits; false when the store is read-only, the edits are not permitted or
    // the write failed.
    virtual bool flush() = 0;
    // Why the last flush failed, in the store's own words.
    virtual std::string saveFailure() const = 0;
    virtual std::string language() const = 0; // "en" selects English
    virtual std::set<Uuid> projectIDs() const = 0;

    virtual QString syncState() const = 0;
    virtual void setSyncState(const QString &word) = 0;
    virtual void setSyncDetail(const QString &text) = 0;
    virtual void setSyncAccount(const QString &account) = 0;
    virtual void setSyncing(bool syncing) = 0;

    virtual std::vector<SharedProjectAccess> sharedProjects() const = 0;
    virtual std::set<Uuid> sharedProjectHints() const = 0;
    virtual std::vector<SharedProjectOverview> sharedOverview() const = 0;
    virtual std::map<Uuid, std::int64_t> sharedSeen() const = 0;
    // Updates newer than what was seen, of projects whose first access entry is active.
    virtual std::vector<SharedProjectUpdate> sharedUpdates() const = 0;
    virtual std::vector<SyncConflict> syncConflicts() const = 0;

    virtual void updateSharedAccess(const std::vector<SharedProjectAccess> &list) = 0;
    virtual void updateSharedOverview(const std::vector<SharedProjectOverview> &list) = 0;
    virtual void rememberSharedUpdates(const std::vector<SharedProjectUpdate> &updates) = 0;
    virtual void acknowledgeSharedUpdates(const std::vector<SharedProjectUpdate> &updates) = 0;
    // Merges pulled operations and stores the position, in one step.
    virtual void receiveCloud(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                              const std::string &account) = 0;
    // Opens the separate library space of the session's account with a new, paused client.
    virtual void openAccountSpace(const HalvoCloudSession &session) = 0;
};

} // namespace halvo

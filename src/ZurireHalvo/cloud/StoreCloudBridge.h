#pragma once

#include "cloud/HalvoCloudSync.h"
#include "store/StorePlatform.h"

#include <memory>

namespace halvo {

// The cloud client's view of one application store, through the store's public interface only.
class StoreCloudSide final : public CloudStoreSide {
public:
    explicit StoreCloudSide(HalvoStore *store) : m_store(store) { }
    void setStore(HalvoStore *store) { m_store = store; }
    HalvoStore *store() const { return m_store; }

    QString root() const override;
    SyncDatabase *database() override;
    bool loadFailed() const override;
    bool flush() override;
    std::string saveFailure() const override;
    std::string language() const override;
    std::set<Uuid> projectIDs() const override;

    QString syncState() const override;
    void setSyncState(const QString &word) override;
    void setSyncDetail(const QString &text) override;
    void setSyncAccount(const QString &account) override;
    void setSyncing(bool syncing) override;

    std::vector<SharedProjectAccess> sharedProjects() const override;
    std::set<Uuid> sharedProjectHints() const override;
    std::vector<SharedProjectOverview> sharedOverview() const override;
    std::map<Uuid, std::int64_t> sharedSeen() const override;
    std::vector<SharedProjectUpdate> sharedUpdates() const override;
    std::vector<SyncConflict> syncConflicts() const override;

    void updateSharedAccess(const std::vector<SharedProjectAccess> &list) override;
    void updateSharedOverview(const std::vector<SharedProjectOverview> &list) override;
    void rememberSharedUpdates(const std::vector<SharedProjectUpdate> &updates) override;
    void acknowledgeSharedUpdates(const std::vector<SharedProjectUpdate> &updates) override;
    void receiveCloud(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                      const std::string &account) override;
    void openAccountSpace(const HalvoCloudSession &session) override;

private:
    HalvoStore *m_store;
};

// The store's cloud client: a HalvoCloudSync over a StoreCloudSide. Destruction detaches the
// sync client from the store first.
class StoreCloudClient final : public CloudClient {
public:
    StoreCloudClient(HalvoStore &store, CloudEnvironment environment);
    ~StoreCloudClient() override;

    void resume() override;
    void schedule() override;
    void suspend() override;
    void pause() override;
    void acceptLogin(const CloudLoginSession &session) override;
    void attach(HalvoStore *store) override;

    HalvoCloudSync &sync() { return *m_sync; }
    // The store the client's side refers to (the one it was made for, or the one it was attached to).
    HalvoStore *store() const { return m_side.store(); }

private:
    StoreCloudSide m_side;
    std::unique_ptr<HalvoCloudSync> m_sync;
};

HalvoCloudSession cloudSession(const CloudLoginSession &session);
CloudLoginSession loginSession(const HalvoCloudSession &session);

// Makes a StoreCloudClient for each store it is given, all with the same environment.
CloudClientFactory makeCloudClientFactory(CloudEnvironment environment = {});

} // namespace halvo

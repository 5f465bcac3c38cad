#include "cloud/StoreCloudBridge.h"

#include "store/HalvoStore.h"

namespace halvo {

QString StoreCloudSide::root() const { return m_store->root(); }
SyncDatabase *StoreCloudSide::database() { return m_store->database(); }
bool StoreCloudSide::loadFailed() const { return m_store->loader().failed(); }
bool StoreCloudSide::flush() { return m_store->flush(); }

std::string StoreCloudSide::saveFailure() const
{
    if (const auto &error = m_store->notices().error())
        return *error;
    return "本机资料未能保存。 / The library could not be saved.";
}
std::string StoreCloudSide::language() const { return m_store->preferences().language(); }

std::set<Uuid> StoreCloudSide::projectIDs() const
{
    std::set<Uuid> ids;
    for (const Project &project : m_store->library().projects)
        ids.insert(project.id);
    return ids;
}

QString StoreCloudSide::syncState() const { return m_store->syncStatus().stateText(); }
void StoreCloudSide::setSyncState(const QString &word) { m_store->syncStatus().setState(word.toStdString()); }
void StoreCloudSide::setSyncDetail(const QString &text) { m_store->syncStatus().setDetail(text.toStdString()); }
void StoreCloudSide::setSyncAccount(const QString &account) { m_store->syncStatus().setAccount(account.toStdString()); }
void StoreCloudSide::setSyncing(bool syncing) { m_store->syncStatus().setSyncing(syncing); }

std::vector<SharedProjectAccess> StoreCloudSide::sharedProjects() const { return m_store->sharing().accessList(); }
std::set<Uuid> StoreCloudSide::sharedProjectHints() const { return m_store->sharing().hints(); }
std::vector<SharedProjectOverview> StoreCloudSide::sharedOverview() const { return m_store->sharing().overview(); }
std::map<Uuid, std::int64_t> StoreCloudSide::sharedSeen() const { return m_store->sharing().seen(); }
std::vector<SharedProjectUpdate> StoreCloudSide::sharedUpdates() const { return m_store->sharing().updates(); }
std::vector<SyncConflict> StoreCloudSide::syncConflicts() const { return m_store->syncStatus().conflicts(); }

void StoreCloudSide::updateSharedAccess(const std::vector<SharedProjectAccess> &list)
{
    m_store->sharing().updateAccess(list);
}

void StoreCloudSide::updateSharedOverview(const std::vector<SharedProjectOverview> &list)
{
    m_store->sharing().updateOverview(list);
}

void StoreCloudSide::rememberSharedUpdates(const std::vector<SharedProjectUpdate> &updates)
{
    m_store->sharing().rememberUpdates(updates);
}

void StoreCloudSide::acknowledgeSharedUpdates(const std::vector<SharedProjectUpdate> &updates)
{
    m_store->sharing().acknowledgeUpdates(updates);
}

void StoreCloudSide::receiveCloud(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                                  const std::string &account)
{
    m_store->cloudLink().receive(operations, cursor, account);
}

void StoreCloudSide::openAccountSpace(const HalvoCloudSession &session)
{
    m_store->cloudLink().openAccountSpace(loginSession(session));
}

HalvoCloudSession cloudSession(const CloudLoginSession &session)
{
    HalvoCloudSession out;
    out.access_token = session.accessToken;
    out.refresh_token = session.refreshToken;
    out.expires_at = session.expiresAt;
    out.expires_in = session.expiresIn;
    out.user.id = session.userID;
    out.user.email = session.email;
    return out;
}

CloudLoginSession loginSession(const HalvoCloudSession &session)
{
    CloudLoginSession out;
    out.accessToken = session.access_token;
    out.refreshToken = session.refresh_token;
    out.expiresAt = session.expires_at;
    out.expiresIn = session.expires_in;
    out.userID = session.user.id;
    out.email = session.user.email;
    return out;
}

StoreCloudClient::StoreCloudClient(HalvoStore &store, CloudEnvironment environment)
    : m_side(&store), m_sync(std::make_unique<HalvoCloudSync>(&m_side, std::move(environment)))
{
}

StoreCloudClient::~StoreCloudClient() { m_sync->detachStore(); }

void StoreCloudClient::resume() { m_sync->resume(); }
void StoreCloudClient::schedule() { m_sync->schedule(); }
void StoreCloudClient::suspend() { m_sync->suspend(); }
void StoreCloudClient::pause() { m_sync->pause(); }
void StoreCloudClient::acceptLogin(const CloudLoginSession &session) { m_sync->acceptLogin(cloudSession(session)); }
void StoreCloudClient::attach(HalvoStore *store) { m_side.setStore(store); }

CloudClientFactory makeCloudClientFactory(CloudEnvironment environment)
{
    return [environment = std::move(environment)](HalvoStore &store) -> std::unique_ptr<CloudClient> {
        return std::make_unique<StoreCloudClient>(store, environment);
    };
}

} // namespace halvo

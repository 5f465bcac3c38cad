#include "cloud/HalvoCloudSync.h"
#include "cloud/HalvoCloudSyncRun.h"

#include "sync/SyncStoreError.h"

#include <QPointer>

namespace halvo {

using namespace cloudsync;

void HalvoCloudSync::refreshSharing() { refreshSharingState(); }

// Whether the sharing state was fetched: false when a guard skipped it or it failed.
bool HalvoCloudSync::refreshSharingState()
{
    if (!m_store)
        return false;
    if (!mayRun())
        return false;
    m_running = true;
    m_store->setSyncing(true);
    QPointer<HalvoCloudSync> self(this);
    const std::uint64_t signOuts = m_signOuts;
    m_runCancel = std::make_shared<CancelToken>();
    bool fetched = false;
    try {
        HalvoCloudHTTP http(*m_config, m_network, m_runCancel);
        HalvoCloudSession runSession = *m_session;
        renewIfDue(http, runSession, signOuts);
        flushStore();
        fetchSharing(http, runSession.access_token);
        fetched = true;
    } catch (const std::exception &e) {
        if (self && m_store && !signedOutSince(signOuts))
            m_store->setSyncDetail(describe(e));
    }
    if (self)
        finishRun(false);
    return fetched;
}

QByteArray HalvoCloudSync::sharingRequest(const QString &procedure, const QByteArray &body)
{
    if (!m_store || (!m_ephemeral && !syncEnabled()) || !m_session)
        throw CloudFailure(0, CloudFailure::signInFirstText);
    // A store that cannot save says so before anything runs or is sent.
    flushStore();
    const std::uint64_t signOuts = m_signOuts;
    // The preliminary run keeps `running` set when it ends, so no loop or debounced run can
    // start between it and the procedure.
    const bool ran = performRun(std::nullopt, false, nullptr, true);
    const auto release = [&] {
        if (ran)
            finishRun(false);
    };
    if (signedOutSince(signOuts)) {
        release();
        throw CloudFailure(0, CloudFailure::signInFirstText);
    }
    if ((m_running && !ran) || !m_store || m_store->syncState() == QLatin1String("offline") || !m_session
        || !m_config) {
        release();
        throw SyncStoreError::concurrentEdit();
    }
    if (!m_store->flush()) {
        const std::string failure = m_store->saveFailure();
        release();
        throw CloudSaveFailure(failure);
    }
    m_running = true;
    m_store->setSyncing(true);
    m_runCancel = std::make_shared<CancelToken>();
    const QPointer<HalvoCloudSync> self(this);
    try {
        HalvoCloudHTTP http(*m_config, m_network, m_runCancel);
        HalvoCloudSession runSession = *m_session;
        renewIfDue(http, runSession, signOuts);
        const QByteArray answer = http.request(QStringLiteral("rest/v1/rpc/") + procedure, "POST", body,
                                               runSession.access_token);
        fetchSharing(http, runSession.access_token);
        finishRun(false);
        return answer;
    } catch (const CloudCancelled &) {
        if (!self)
            throw;
        finishRun(false);
        if (signedOutSince(signOuts))
            throw CloudFailure(0, CloudFailure::signInFirstText);
        throw;
    } catch (...) {
        if (self)
            finishRun(false);
        throw;
    }
}

void HalvoCloudSync::publishProject(const Uuid &project)
{
    if (!m_store)
        throw SyncStoreError::invalidSession();
    if (!SharedProjectAuthorization::canDelete(project, m_store->sharedProjects(), m_store->sharedProjectHints()))
        throw SyncStoreError::invalidSession();
    JsonValue body = JsonValue::object();
    body["target_project"] = project.text();
    sharingRequest(QStringLiteral("halvo_shared_publish"), encodeBody(body));
    performRun(project, true, nullptr, false);
}

std::vector<SharedProjectMember> HalvoCloudSync::members(const Uuid &shared)
{
    const auto inOverview = [&] {
        for (const auto &o : m_store->sharedOverview())
            if (o.sharedID == shared)
                return true;
        return false;
    };
    if (!m_store || !inOverview()) {
        const bool refreshed = refreshSharingState();
        if (!m_store)
            throw SyncStoreError::invalidSession();
        if (!refreshed)
            throw CloudSharingRefusal(CloudSharingRefusal::membersText);
    }
    bool active = false;
    for (const auto &a : m_store->sharedProjects())
        if (a.sharedID == shared && a.active)
            active = true;
    if (!active)
        throw SyncStoreError::invalidSession();
    for (const auto &o : m_store->sharedOverview())
        if (o.sharedID == shared)
            return o.members;
    throw SyncStoreError::invalidSession();
}

void HalvoCloudSync::setMember(const Uuid &shared, const QString &identity, const QString &role)
{
    if (role != QLatin1String("editor") && role != QLatin1String("viewer"))
        throw CloudSharingRefusal(CloudSharingRefusal::roleText);
    JsonValue body = JsonValue::object();
    body["identity"] = identity.trimmed().toLower().toStdString();
    body["member_role"] = role.toStdString();
    body["target_shared"] = shared.text();
    sharingRequest(QStringLiteral("halvo_shared_set_member"), encodeBody(body));
}

void HalvoCloudSync::removeMember(const Uuid &shared, const Uuid &user)
{
    JsonValue body = JsonValue::object();
    body["target_member"] = user.text();
    body["target_shared"] = shared.text();
    sharingRequest(QStringLiteral("halvo_shared_remove_member"), encodeBody(body));
}

} // namespace halvo

#include "cloud/HalvoCloudSync.h"
#include "cloud/HalvoCloudSyncRun.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "model/Records.h"
#include "platform/PrivateFolder.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTime>

#include <cstdlib>
#include <utility>

namespace halvo {

using namespace cloudsync;

namespace {

// How many times a sign-out renews a session whose renewed access token lapsed on its way.
constexpr int renewalAttempts = 3;

} // namespace

HalvoCloudSync::HalvoCloudSync(CloudStoreSide *store, CloudEnvironment environment,
                               std::optional<HalvoCloudSession> verificationSession)
    : m_store(store), m_environment(std::move(environment))
{
    if (!m_environment.vault)
        m_environment.vault = std::make_shared<KeychainSessionVault>();
    if (m_environment.ssl)
        m_network.ssl = *m_environment.ssl;
    m_network.trace = m_environment.trace;
    m_loop.setSingleShot(true);
    m_loop.setTimerType(Qt::PreciseTimer);
    m_debounce.setSingleShot(true);
    m_debounce.setTimerType(Qt::PreciseTimer);
    connect(&m_loop, &QTimer::timeout, this, &HalvoCloudSync::loopTick);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        const auto cancel = m_debounceCancel;
        performRun(std::nullopt, false, cancel, false);
    });

    const QString root = store ? store->root() : QString();
    if (verificationSession) {
        const QStringList args = m_environment.arguments.value_or(QCoreApplication::arguments());
        const QString temp = QDir(QDir::tempPath()).absolutePath() + QLatin1Char('/');
        const QString place = privateRunPlace() + QLatin1Char('/');
        if (!args.contains(QLatin1String("--verify-live-sync")) || !(root.startsWith(temp) || root.startsWith(place)))
            std::abort();
        m_ephemeral = true;
    }
    try {
        m_config = HalvoCloudConfiguration::load(root);
    } catch (const std::exception &) {
        m_config.reset();
    }
    const QByteArray keyText = (root + (m_config ? m_config->serviceURL.toString() : QString())).toUtf8();
    m_vaultKey = QString::fromStdString(Codec::hash(view(keyText)));
    if (m_ephemeral) {
        m_session = std::move(verificationSession);
    } else {
        try {
            m_session = vault().load(m_vaultKey);
        } catch (const std::exception &) {
            m_session.reset();
        }
    }
    if (m_session && store && store->database()) {
        try {
            const auto bound = store->database()->boundAccount();
            if (bound && !sameAccount(*bound, m_session->user.id))
                m_session.reset();
        } catch (const std::exception &) {
        }
    }
    if (store)
        store->setSyncAccount(m_session ? QString::fromStdString(lower(m_session->user.id)) : QString());
}

HalvoCloudSync::~HalvoCloudSync()
{
    if (m_loopCancel)
        m_loopCancel->cancelled = true;
    if (m_debounceCancel)
        m_debounceCancel->cancelled = true;
}

void HalvoCloudSync::detachStore()
{
    suspend();
    m_store = nullptr;
}

QString HalvoCloudSync::switchKey() const { return QStringLiteral("HalvoSyncEnabled-") + m_vaultKey; }

bool HalvoCloudSync::syncEnabled() const
{
    if (m_environment.settingsFile.isEmpty())
        return QSettings().value(switchKey(), false).toBool();
    return QSettings(m_environment.settingsFile, QSettings::IniFormat).value(switchKey(), false).toBool();
}

void HalvoCloudSync::setSwitch(bool on)
{
    if (m_environment.settingsFile.isEmpty()) {
        QSettings settings;
        settings.setValue(switchKey(), on);
        settings.sync();
    } else {
        QSettings settings(m_environment.settingsFile, QSettings::IniFormat);
        settings.setValue(switchKey(), on);
        settings.sync();
    }
}

QString HalvoCloudSync::text(const char *english, const char *chinese) const
{
    const bool en = m_store && m_store->language() == "en";
    return QString::fromUtf8(en ? english : chinese);
}

// ---- accounts and lifecycle ----

void HalvoCloudSync::login(const QString &email, const QString &password, bool signup)
{
    if (!m_store || m_running || !m_config)
        return;
    m_running = true;
    m_store->setSyncing(true);
    m_pendingAccountSession.reset();
    try {
        HalvoCloudHTTP http(*m_config, m_network);
        const auto session = http.authenticate(email, password, signup);
        if (!session) {
            m_store->setSyncDetail(
                text("Confirm the link in your email, then sign in here.", "请确认邮件中的链接，再回到这里登录。"));
        } else {
            std::optional<std::string> bound;
            if (SyncDatabase *db = m_store->database())
                bound = db->boundAccount();
            if (bound && !sameAccount(*bound, session->user.id)) {
                m_pendingAccountSession = session;
                m_store->setSyncDetail(
                    text("This library belongs to another account. Confirm opening a separate library; "
                         "existing data stays in place.",
                         "当前资料库属于另一个账号。请确认打开独立资料库；原资料不会搬走或覆盖。"));
            } else {
                acceptLogin(*session);
            }
        }
    } catch (const std::exception &e) {
        if (m_store)
            m_store->setSyncDetail(describe(e));
    }
    m_running = false;
    if (m_store)
        m_store->setSyncing(false);
}

void HalvoCloudSync::acceptLogin(const HalvoCloudSession &session)
{
    if (!m_store || !Uuid::parse(session.user.id))
        throw SyncStoreError::invalidSession();
    if (SyncDatabase *db = m_store->database()) {
        const auto bound = db->boundAccount();
        if (bound && !sameAccount(*bound, session.user.id))
            throw SyncStoreError::invalidSession();
    }
    // A verification session is never written: its vault key belongs to a throw-away folder.
    if (!m_ephemeral)
        vault().save(session, m_vaultKey);
    m_session = session;
    m_store->setSyncAccount(QString::fromStdString(lower(session.user.id)));
    m_store->setSyncDetail(text("Signed in. Enable sync to merge this device with your personal cloud library.",
                                "已登录。启用后将合并这台设备与个人云库的项目。"));
}

void HalvoCloudSync::confirmAccountSwitch()
{
    if (!m_pendingAccountSession || !m_store || m_running)
        return;
    try {
        const HalvoCloudSession pending = *m_pendingAccountSession;
        QPointer<HalvoCloudSync> self(this);
        m_store->openAccountSpace(pending);
        if (self)
            m_pendingAccountSession.reset();
    } catch (const std::exception &e) {
        if (m_store)
            m_store->setSyncDetail(describe(e));
    }
}

void HalvoCloudSync::enable()
{
    if (!m_store || !m_session)
        return;
    if (!m_store->flush() || !m_store->database())
        return;
    try {
        m_store->database()->enable(lower(m_session->user.id), m_store->projectIDs());
    } catch (const std::exception &e) {
        m_store->setSyncDetail(describe(e));
        return;
    }
    setSwitch(true);
    m_store->setSyncState(QStringLiteral("pending"));
    resume();
}

void HalvoCloudSync::resume()
{
    if (!m_ephemeral && !syncEnabled())
        return;
    if (!m_session || m_loopActive)
        return;
    m_loopActive = true;
    m_loopCancel = std::make_shared<CancelToken>();
    m_loop.start(0);
}

void HalvoCloudSync::loopTick()
{
    if (!m_loopActive)
        return;
    const auto cancel = m_loopCancel;
    QPointer<HalvoCloudSync> self(this);
    performRun(std::nullopt, false, cancel, false);
    if (!self || cancel->cancelled || !m_loopActive)
        return;
    m_loop.start(loopIntervalMs);
}

void HalvoCloudSync::suspend()
{
    m_loop.stop();
    m_loopActive = false;
    // A loop or debounced run waiting for a request has it aborted; it ends "pending".
    if (const auto loop = std::exchange(m_loopCancel, {}))
        loop->cancel();
    m_debounce.stop();
    if (const auto debounce = std::exchange(m_debounceCancel, {}))
        debounce->cancel();
}

void HalvoCloudSync::pause()
{
    suspend();
    setSwitch(false);
    if (m_store)
        m_store->setSyncState(QStringLiteral("paused"));
}

void HalvoCloudSync::logout()
{
    m_pendingAccountSession.reset();
    pause();
    try {
        vault().save(std::nullopt, m_vaultKey);
    } catch (const std::exception &e) {
        if (m_store)
            m_store->setSyncDetail(describe(e));
        return;
    }
    // Whatever runs now, a run the user started included, stops at its next request and drops
    // its results: a renewal it waits for is not kept, and it writes no end state.
    ++m_signOuts;
    if (const auto running = m_runCancel)
        running->cancel();
    const std::optional<HalvoCloudSession> ended = std::exchange(m_session, std::nullopt);
    m_heldCache.reset();
    if (m_store) {
        m_store->setSyncAccount(QString());
        m_store->setSyncState(QStringLiteral("local"));
        m_store->setSyncDetail(
            text("Signed out. Local data and pending changes are retained.", "已退出。资料和待上传记录仍在本机。"));
    }
    if (ended)
        revoke(*ended);
}

void HalvoCloudSync::revoke(const HalvoCloudSession &session)
{
    if (!m_config)
        return;
    // A client destroyed meanwhile ends the wait with CloudCancelled, so an answer means it lives.
    HalvoCloudHTTP http(*m_config, m_network);
    try {
        try {
            http.logout(session.access_token);
            return;
        } catch (const CloudFailure &f) {
            if (f.code != 401)
                return;
        }
        // An expired access token: the refresh token still lives. Renewing spends it (or, when a
        // renewal under way has spent it already, revokes its family), and the renewed session
        // is ended in turn. A renewed access token may lapse before its sign-out arrives (the
        // server counts its lifetime in whole seconds): then its own refresh token is renewed.
        HalvoCloudSession renewed = http.refresh(session);
        for (int attempt = 1;; ++attempt) {
            try {
                http.logout(renewed.access_token);
                return;
            } catch (const CloudFailure &f) {
                if (f.code != 401 || attempt == renewalAttempts)
                    return;
            }
            renewed = http.refresh(renewed);
        }
    } catch (const std::exception &) {
    }
}

void HalvoCloudSync::schedule()
{
    if (!m_ephemeral && !syncEnabled())
        return;
    if (m_running)
        return;
    resume();
    if (m_debounceCancel)
        m_debounceCancel->cancel();
    m_debounceCancel = std::make_shared<CancelToken>();
    m_debounce.start(debounceMs);
}

// ---- the sync run ----

void HalvoCloudSync::syncNow(const std::optional<Uuid> &project, bool userInitiated)
{
    performRun(project, userInitiated, nullptr, false);
}

void HalvoCloudSync::finishRun(bool keepHeld)
{
    if (keepHeld)
        return;
    m_running = false;
    m_runCancel.reset();
    if (m_store)
        m_store->setSyncing(false);
}

bool HalvoCloudSync::mayRun() const { return (m_ephemeral || syncEnabled()) && !m_running && m_session && m_config; }

bool HalvoCloudSync::performRun(const std::optional<Uuid> &project, bool userInitiated,
                                const std::shared_ptr<CancelToken> &cancel, bool keepHeld)
{
    if (!m_store || m_store->loadFailed())
        return false;
    if (!mayRun())
        return false;
    m_running = true;
    m_store->setSyncing(true);
    m_store->setSyncState(QStringLiteral("syncing"));
    QPointer<HalvoCloudSync> self(this);
    // A run the user started has a cancellation of its own, used only by a sign-out.
    const auto token = cancel ? cancel : std::make_shared<CancelToken>();
    m_runCancel = token;
    Run run{HalvoCloudHTTP(*m_config, m_network, token),
            *m_session,
            {},
            {},
            project,
            userInitiated,
            token,
            m_signOuts,
            {},
            {},
            {},
            {},
            0};
    try {
        runSteps(run);
    } catch (const CloudCancelled &) {
        if (self && m_store && !signedOutSince(run.signOuts))
            m_store->setSyncState(QStringLiteral("pending"));
    } catch (const std::exception &e) {
        if (self && m_store && !signedOutSince(run.signOuts)) {
            m_store->setSyncState(QStringLiteral("offline"));
            m_store->setSyncDetail(describe(e));
        }
    }
    if (self)
        finishRun(keepHeld);
    return true;
}

void HalvoCloudSync::renewIfDue(HalvoCloudHTTP &http, HalvoCloudSession &runSession, std::uint64_t signOuts)
{
    if (runSession.expires_at.value_or(0.0) >= cloudNow() + renewalMarginSeconds)
        return;
    HalvoCloudSession renewed = http.refresh(runSession);
    // Signed out while the renewal was answered: the renewed session is ended, not kept.
    if (signedOutSince(signOuts)) {
        revoke(renewed);
        throw CloudCancelled();
    }
    if (!m_ephemeral)
        vault().save(renewed, m_vaultKey);
    m_session = renewed;
    runSession = std::move(renewed);
}

// A failed flush is reported as the store describes it, not as another process's change.
void HalvoCloudSync::flushStore()
{
    if (!m_store)
        throw SyncStoreError::concurrentEdit();
    if (!m_store->flush())
        throw CloudSaveFailure(m_store ? m_store->saveFailure() : std::string());
}

void HalvoCloudSync::fetchSharing(HalvoCloudHTTP &http, const std::string &token)
{
    const QByteArray list = http.request(QStringLiteral("rest/v1/rpc/halvo_shared_list"), "POST", QByteArray("{}"),
                                         token);
    flushStore();
    m_store->updateSharedAccess(SharedProjectJson::decodeAccessList(view(list)));
    const QByteArray overview = http.request(QStringLiteral("rest/v1/rpc/halvo_shared_overview"), "POST",
                                             QByteArray("{}"), token);
    if (!m_store)
        throw SyncStoreError::concurrentEdit();
    m_store->updateSharedOverview(SharedProjectJson::decodeOverviewList(view(overview)));
}

void HalvoCloudSync::runSteps(Run &run)
{
    renewIfDue(run.http, run.session, run.signOuts);
    run.account = lower(run.session.user.id);
    run.token = run.session.access_token;
    flushStore();
    if (!m_store->database())
        throw SyncStoreError::concurrentEdit();
    fetchSharing(run.http, run.token);
    for (const auto &entry : m_store->sharedOverview())
        if (entry.update)
            run.overviewUpdates.push_back(*entry.update);

    pull(run);
    push(run);
    pull(run);

    if (run.userInitiated) {
        std::vector<SharedProjectUpdate> all = run.overviewUpdates;
        all.insert(all.end(), run.received.begin(), run.received.end());
        std::vector<SharedProjectUpdate> selected;
        for (const auto &u : SharedProjectReview::latest(all))
            if (!run.held.count(u.projectID) && (!run.project || *run.project == u.projectID))
                selected.push_back(u);
        if (!selected.empty()) {
            JsonValue reviews = JsonValue::array();
            for (const auto &u : selected) {
                JsonValue r = JsonValue::object();
                r["projectID"] = u.projectID.text();
                r["sequence"] = u.sequence;
                reviews.push_back(std::move(r));
            }
            JsonValue body = JsonValue::object();
            body["reviews"] = std::move(reviews);
            run.http.request(QStringLiteral("rest/v1/rpc/halvo_shared_review_accept"), "POST", encodeBody(body),
                             run.token);
            if (!m_store)
                throw SyncStoreError::concurrentEdit();
            m_store->acknowledgeSharedUpdates(selected);
        }
    }

    if (!m_store || !m_store->database())
        throw SyncStoreError::concurrentEdit();
    // An answer taken after a cancellation ends the run here, before its end state.
    run.checkCancelled();
    const bool leftOver = !m_store->database()->pending(run.account, 1).empty();
    if (!run.missingMedia.empty()) {
        // The rest went up; the operations naming a missing image stay pending.
        QStringList keys;
        for (const auto &k : run.missingMedia)
            keys << QString::fromStdString(k);
        keys.removeDuplicates();
        const qsizetype more = keys.size() - 3;
        if (more > 0)
            keys = keys.mid(0, 3) << QStringLiteral("+%1").arg(more);
        m_store->setSyncState(QStringLiteral("offline"));
        m_store->setSyncDetail(QString::fromStdString(HalvoError::missingMedia().what()) + QStringLiteral(": ")
                               + keys.join(QStringLiteral(", ")));
        return;
    }
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
    if (!m_store->sharedUpdates().empty()) {
        m_store->setSyncState(QStringLiteral("updates"));
        m_store->setSyncDetail(
            text("Shared projects have updates. Open a project and choose Sync to merge; local drafts "
                 "and other projects are retained.",
                 "共享项目有更新。进入项目点击 Sync 后合并；本机草稿与其他项目保留。"));
    } else if (leftOver) {
        m_store->setSyncState(QStringLiteral("restricted"));
        m_store->setSyncDetail(
            text("Offline edits to restricted projects are retained locally; other projects are synced.",
                 "只读／已移除项目的离线修改保留在本机，其他项目已同步。"));
    } else {
        m_store->setSyncState(m_store->syncConflicts().empty() ? QStringLiteral("synced") : QStringLiteral("conflict"));
        m_store->setSyncDetail(text("Last completed: ", "上次完成：") + time);
    }
}

} // namespace halvo

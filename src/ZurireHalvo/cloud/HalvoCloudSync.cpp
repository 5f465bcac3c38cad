#include "cloud/HalvoCloudSync.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "model/Json.h"
#include "model/Records.h"
#include "platform/PrivateFolder.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QSettings>
#include <QTime>

#include <cstdlib>
#include <utility>

namespace halvo {

namespace {

std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool sameAccount(const std::string &a, const std::string &b) { return lower(a) == lower(b); }

QByteArray encodeBody(const JsonValue &value) { return QByteArray::fromStdString(encodeJson(value)); }

JsonValue parseAnswer(const QByteArray &body)
{
    return parseJson(std::string_view(body.constData(), std::size_t(body.size())));
}

std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

QString describe(const std::exception &error) { return QString::fromStdString(error.what()); }

} // namespace

// Values of one sync run.
struct HalvoCloudSync::Run {
    HalvoCloudHTTP http;
    HalvoCloudSession session;
    std::string account;
    std::string token;
    std::optional<Uuid> project;
    bool userInitiated = false;
    std::shared_ptr<CancelToken> cancel;
    std::uint64_t signOuts = 0; // the client's sign-outs when the run began
    std::vector<SharedProjectUpdate> overviewUpdates;
    std::vector<SharedProjectUpdate> received;
    std::set<Uuid> held;
    std::vector<std::string> missingMedia;
    int deliveries = 0; // hand-overs to the store

    void checkCancelled() const
    {
        if (cancel && cancel->cancelled)
            throw CloudCancelled();
    }
};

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
        // is ended in turn.
        http.logout(http.refresh(session).access_token);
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

bool HalvoCloudSync::performRun(const std::optional<Uuid> &project, bool userInitiated,
                                const std::shared_ptr<CancelToken> &cancel, bool keepHeld)
{
    if (!m_store || m_store->loadFailed())
        return false;
    if (!m_ephemeral && !syncEnabled())
        return false;
    if (m_running || !m_session || !m_config)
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

// What a pull has read and not yet handed over to the store.
struct HalvoCloudSync::Pulled {
    std::int64_t start = 0; // the stored position the texts follow
    std::int64_t asked = 0; // the position the next page follows
    std::vector<std::string> texts;
    std::vector<SharedProjectUpdate> notices;
    std::size_t bytes = 0;
    int fullPages = 0;
    // How much of the above came from the held cache.
    bool cached = false;
    std::size_t cachedTexts = 0, cachedNotices = 0, cachedBytes = 0;
    std::int64_t cachedEnd = 0;

    // After a hand-over: what follows starts at `position`.
    void handedOver(std::int64_t position)
    {
        start = position;
        texts.clear();
        notices.clear();
        bytes = 0;
        fullPages = 0;
    }
};

namespace {

// One page of the pull answer, its members checked.
struct PullPage {
    JsonValue payloads;
    JsonValue updates;
    std::int64_t cursor = 0;
    std::size_t bytes = 0; // of the payload texts
};

PullPage fetchPullPage(HalvoCloudHTTP &http, const std::string &token, std::int64_t after)
{
    JsonValue body = JsonValue::object();
    body["after_seq"] = after;
    body["page_size"] = HalvoCloudSync::pageSize;
    JsonValue page = parseAnswer(
        http.request(QStringLiteral("rest/v1/rpc/halvo_sync_pull_review"), "POST", encodeBody(body), token));
    if (!page.is_object())
        throw DecodingError("pull: not an object");
    const auto payloads = page.find("payloads");
    const auto cursor = page.find("cursor");
    const auto updates = page.find("externalUpdates");
    if (payloads == page.end() || !payloads->is_array() || cursor == page.end() || !cursor->is_number_integer()
        || updates == page.end() || !updates->is_array())
        throw DecodingError("pull: missing or mistyped member");
    PullPage out{std::move(*payloads), std::move(*updates), cursor->get<std::int64_t>(), 0};
    if (out.cursor < after || out.payloads.size() > std::size_t(HalvoCloudSync::pageSize))
        throw SyncStoreError::archiveMismatch();
    for (const auto &p : out.payloads) {
        if (!p.is_string())
            throw DecodingError("pull: payload is no text");
        out.bytes += p.get_ref<const std::string &>().size();
    }
    return out;
}

} // namespace

void HalvoCloudSync::pull(Run &run)
{
    SyncDatabase *db = m_store ? m_store->database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    Pulled pulled;
    pulled.start = pulled.asked = db->cursor(run.account);
    takeHeldCache(run.account, pulled);
    const int deliveries = run.deliveries;
    const QPointer<HalvoCloudSync> self(this);
    try {
        while (!pullPage(run, pulled)) { }
    } catch (...) {
        if (self && run.deliveries == deliveries)
            restoreHeldCache(run.account, pulled);
        throw;
    }
}

// Operations kept for held projects follow the stored position: a pull from there starts after
// them.
void HalvoCloudSync::takeHeldCache(const std::string &account, Pulled &pulled)
{
    if (m_heldCache && m_heldCache->account == account && m_heldCache->start == pulled.start) {
        pulled.texts = std::move(m_heldCache->texts);
        pulled.notices = std::move(m_heldCache->notices);
        pulled.asked = m_heldCache->end;
        pulled.bytes = m_heldCache->bytes;
        pulled.cached = true;
    }
    m_heldCache.reset();
    pulled.cachedTexts = pulled.texts.size();
    pulled.cachedNotices = pulled.notices.size();
    pulled.cachedBytes = pulled.bytes;
    pulled.cachedEnd = pulled.asked;
}

// A pull that ends before handing anything over (cancelled, failed) keeps what was kept for held
// projects, which still follows the stored position, unless the account signed out meanwhile.
void HalvoCloudSync::restoreHeldCache(const std::string &account, Pulled &pulled)
{
    if (!pulled.cached || m_heldCache || !m_session || !sameAccount(m_session->user.id, account))
        return;
    pulled.texts.erase(pulled.texts.begin() + std::ptrdiff_t(pulled.cachedTexts), pulled.texts.end());
    pulled.notices.erase(pulled.notices.begin() + std::ptrdiff_t(pulled.cachedNotices), pulled.notices.end());
    m_heldCache = HeldCache{
        account,           pulled.start, pulled.cachedEnd, std::move(pulled.texts), std::move(pulled.notices),
        pulled.cachedBytes};
}

// Reads the page after the asked position and hands what was read over to the store at the end
// of the log or at a limit of one hand-over; true at the end of the log.
bool HalvoCloudSync::pullPage(Run &run, Pulled &pulled)
{
    PullPage page = fetchPullPage(run.http, run.token, pulled.asked);
    if (pulled.bytes + page.bytes > maxPullBytes) {
        // A log larger than one pull may hold: what was read so far is handed over first when
        // none of it is held back (otherwise the limit ends the pull).
        if (page.bytes > maxPullBytes || pulled.texts.empty())
            throw HalvoError::tooLarge();
        deliver(run, pulled.texts, pulled.notices, pulled.start, pulled.asked, true);
        pulled.handedOver(pulled.asked);
    }
    pulled.bytes += page.bytes;
    for (auto &p : page.payloads)
        pulled.texts.push_back(std::move(p.get_ref<std::string &>()));
    for (const auto &u : page.updates)
        pulled.notices.push_back(SharedProjectJson::update(u));
    if (page.payloads.size() < std::size_t(pageSize)) {
        deliver(run, pulled.texts, pulled.notices, pulled.start, page.cursor, false);
        return true;
    }
    if (++pulled.fullPages == maxFullPages) {
        deliver(run, pulled.texts, pulled.notices, pulled.start, page.cursor, true);
        pulled.handedOver(page.cursor);
    }
    pulled.asked = page.cursor;
    return false;
}

void HalvoCloudSync::deliver(Run &run, std::vector<std::string> &texts, std::vector<SharedProjectUpdate> &notices,
                             std::int64_t start, std::int64_t end, bool partial)
{
    std::vector<SyncOperation> operations;
    operations.reserve(texts.size());
    for (const auto &t : texts)
        operations.push_back(SyncOperation::decode(t));

    std::vector<SharedProjectUpdate> combined = notices;
    combined.insert(combined.end(), run.overviewUpdates.begin(), run.overviewUpdates.end());
    const auto seen = SharedProjectReview::effectiveSeen(m_store->sharedSeen(), m_store->sharedOverview());
    const std::set<Uuid> heldNow = SharedProjectReview::held(combined, seen, run.userInitiated, run.project);

    std::vector<SyncOperation> kept;
    bool anyHeld = false;
    for (auto &op : operations) {
        if (heldNow.count(op.projectID))
            anyHeld = true;
        else
            kept.push_back(std::move(op));
    }
    if (partial && anyHeld)
        throw HalvoError::tooLarge();
    run.held.insert(heldNow.begin(), heldNow.end());
    for (const auto &n : notices)
        if (!heldNow.count(n.projectID))
            run.received.push_back(n);
    m_store->rememberSharedUpdates(notices);

    const QDir media(QDir(m_store->root()).filePath(QStringLiteral("Media")));
    if (!media.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create the Media folder");
    std::set<std::string> keys;
    for (const auto &op : kept)
        for (auto &k : op.referencedMediaKeys())
            keys.insert(std::move(k));
    for (const auto &key : keys) {
        if (!isMediaKey(key))
            throw HalvoError::invalidBackup();
        const QString path = media.filePath(QString::fromStdString(key));
        if (QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(file.errorString().toStdString());
            if (Codec::hash(view(file.readAll())) != key)
                throw HalvoError::missingMedia();
            continue;
        }
        const auto bytes = run.http.image(key, run.account, run.token, true);
        if (!bytes)
            throw HalvoError::missingMedia();
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
            throw std::runtime_error(out.errorString().toStdString());
    }
    run.checkCancelled();
    flushStore();
    m_store->receiveCloud(kept, anyHeld ? start : end, run.account);
    ++run.deliveries;
    if (anyHeld) {
        std::size_t total = 0;
        for (const auto &t : texts)
            total += t.size();
        m_heldCache = HeldCache{run.account, start, end, std::move(texts), std::move(notices), total};
    }
}

// What one push has learnt so far.
struct HalvoCloudSync::Pushing {
    QDir media;
    std::set<Uuid> skipped; // operations held for a missing image
    std::set<std::string> stored; // images known to be on the backend in this run
};

void HalvoCloudSync::push(Run &run)
{
    Pushing pushing{QDir(QDir(m_store->root()).filePath(QStringLiteral("Media"))), {}, {}};
    for (int counter = 0;;) {
        run.checkCancelled();
        const std::vector<PendingOperation> batch = pendingBatch(run, pushing.skipped, batchSize);
        if (batch.empty())
            return;
        const std::vector<PendingOperation> ready = readyToSend(run, pushing, batch);
        if (ready.empty())
            continue;
        sendBatch(run, ready);
        if (counter == m_environment.maxBatches - 1) {
            // The limit of one run: fail only when something is still waiting to go up.
            if (!pendingBatch(run, pushing.skipped, 1).empty())
                throw HalvoError::tooLarge();
            return;
        }
        ++counter;
    }
}

// Operations held for a missing image are passed over, however many there are.
std::vector<PendingOperation> HalvoCloudSync::pendingBatch(Run &run, const std::set<Uuid> &skipped, int limit)
{
    SyncDatabase *db = m_store ? m_store->database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    return db->pendingWritable(run.account, m_store->sharedProjects(), m_store->sharedProjectHints(), run.held, limit,
                               skipped);
}

// The operations of the batch whose images are all on the backend, uploading those that are not;
// one naming an image that is missing here is skipped from now on.
std::vector<PendingOperation> HalvoCloudSync::readyToSend(Run &run, Pushing &pushing,
                                                          const std::vector<PendingOperation> &batch)
{
    std::vector<PendingOperation> ready;
    for (const auto &entry : batch) {
        const std::optional<std::vector<std::pair<std::string, QByteArray>>> images = imagesOf(
            run, pushing, SyncOperation::decode(entry.text));
        if (!images) {
            pushing.skipped.insert(entry.id);
            continue;
        }
        for (const auto &[key, bytes] : *images) {
            if (pushing.stored.count(key))
                continue;
            uploadImage(run, key, bytes);
            pushing.stored.insert(key);
        }
        ready.push_back(entry);
    }
    return ready;
}

// The bytes of the images the operation names and this run has not uploaded; none when one is
// missing or does not match its key (every such key is noted as missing).
std::optional<std::vector<std::pair<std::string, QByteArray>>>
HalvoCloudSync::imagesOf(Run &run, const Pushing &pushing, const SyncOperation &op)
{
    std::vector<std::pair<std::string, QByteArray>> images;
    bool complete = true;
    for (const auto &key : op.referencedMediaKeys()) {
        if (!isMediaKey(key))
            throw HalvoError::invalidBackup();
        if (pushing.stored.count(key))
            continue;
        QFile file(pushing.media.filePath(QString::fromStdString(key)));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!file.isOpen() || bytes.size() > HalvoCloudHTTP::maxMediaBytes || Codec::hash(view(bytes)) != key) {
            run.missingMedia.push_back(key);
            complete = false;
            continue;
        }
        images.emplace_back(key, std::move(bytes));
    }
    if (!complete)
        return std::nullopt;
    return images;
}

// Uploads one image, resuming an upload an earlier run began; the upload's address is kept in
// the store while it is under way.
void HalvoCloudSync::uploadImage(Run &run, const std::string &key, const QByteArray &bytes)
{
    SyncDatabase *db = m_store ? m_store->database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    const std::string transferKey = "upload/" + run.account + "/" + key;
    std::optional<QUrl> progress;
    if (const auto saved = db->transferValue(transferKey)) {
        const QUrl u(QString::fromStdString(*saved), QUrl::StrictMode);
        if (u.isValid() && !u.isRelative())
            progress = u;
    }
    run.http.uploadImage(bytes, key, run.account, run.token, progress, [&](const std::optional<QUrl> &address) {
        SyncDatabase *current = m_store ? m_store->database() : nullptr;
        if (!current)
            throw SyncStoreError::concurrentEdit();
        current->setTransferValue(
            transferKey,
            address ? std::optional<std::string>(address->toString(QUrl::FullyEncoded).toStdString()) : std::nullopt);
    });
}

// Sends the operations and marks them uploaded once the backend acknowledges exactly them.
void HalvoCloudSync::sendBatch(Run &run, const std::vector<PendingOperation> &ready)
{
    JsonValue payloads = JsonValue::array();
    for (const auto &entry : ready)
        payloads.push_back(entry.text);
    JsonValue body = JsonValue::object();
    body["payloads"] = std::move(payloads);
    const JsonValue push = parseAnswer(
        run.http.request(QStringLiteral("rest/v1/rpc/halvo_sync_push"), "POST", encodeBody(body), run.token));
    const auto ack = push.is_object() ? push.find("acknowledged") : push.end();
    if (!push.is_object() || ack == push.end() || !ack->is_array())
        throw DecodingError("push: missing acknowledged");
    std::vector<Uuid> acknowledged;
    for (const auto &v : *ack) {
        const auto id = v.is_string() ? Uuid::parse(v.get<std::string>()) : std::nullopt;
        if (!id)
            throw DecodingError("push: acknowledged id is no UUID");
        acknowledged.push_back(*id);
    }
    std::set<Uuid> sent, got(acknowledged.begin(), acknowledged.end());
    for (const auto &entry : ready)
        sent.insert(entry.id);
    if (acknowledged.size() != ready.size() || got != sent)
        throw SyncStoreError::archiveMismatch();
    if (!m_store || !m_store->database())
        throw SyncStoreError::concurrentEdit();
    m_store->database()->acknowledge(run.account, acknowledged);
}

// ---- sharing ----

void HalvoCloudSync::refreshSharing() { refreshSharingState(); }

// Whether the sharing state was fetched: false when a guard skipped it or it failed.
bool HalvoCloudSync::refreshSharingState()
{
    if (!m_store)
        return false;
    if (!m_ephemeral && !syncEnabled())
        return false;
    if (m_running || !m_session || !m_config)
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

#pragma once

#include "cloud/CloudConfiguration.h"
#include "cloud/CloudHttp.h"
#include "cloud/CloudSession.h"
#include "cloud/CloudStoreSide.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace halvo {

struct PendingOperation;

// A flush that failed during a run or a sharing call; what() is the store's description of it.
class CloudSaveFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sharing call the client refuses itself; what() is the text shown.
class CloudSharingRefusal : public std::runtime_error {
public:
    static constexpr const char *roleText =
        "成员角色只能是编辑者或查看者。 / A member's role can only be editor or viewer.";
    static constexpr const char *membersText =
        "暂时无法刷新成员列表，请确认同步已开启后再试。 / The member list could not be refreshed. Check "
        "that sync is on and try again.";
    using std::runtime_error::runtime_error;
};

// What a client is made with besides its store. The defaults are those of the application.
struct CloudEnvironment {
    std::shared_ptr<SessionVault> vault; // none: the desktop keychain
    QString settingsFile; // the sync switch; empty: the application's settings
    std::optional<QSslConfiguration> ssl; // none: the system's trust store
    std::optional<QStringList> arguments; // none: the process arguments
    std::function<void(const CloudTrace &)> trace; // tests: every request sent
    int maxBatches = 500; // pushed batches of one run
};

// The cloud sync client of one library space: sign-in and the session, the sync switch, the
// 15-second loop and the 0.8-second debounce, sync runs (pull, push with images, pull again) and
// the sharing calls. It reports only through the store's sync fields and never throws to them,
// except the sharing changes, which throw to their caller. Runs, sign-in and sharing requests
// exclude each other through `running`; a call made while it is set returns at once.
// Backend requests are sent one at a time and waited for on a local event loop, during which
// other main-thread work goes on.
class HalvoCloudSync : public QObject {
public:
    static constexpr int loopIntervalMs = 15'000;
    static constexpr int debounceMs = 800;
    static constexpr int batchSize = 100;
    static constexpr int maxBatches = 500;
    static constexpr int pageSize = 500;
    static constexpr int maxFullPages = 500;
    static constexpr std::size_t maxPullBytes = 200'000'000;
    static constexpr double renewalMarginSeconds = 90.0;

    // Loads the configuration (none when absent or refused) and, unless a verification session
    // is given, the session stored for this library space; drops a stored session of another
    // account than the folder's binding. A verification session needs "--verify-live-sync"
    // among the arguments and a store folder inside the system's temporary folder or the
    // per-user place of verification runs (privateRunPlace()); otherwise the process stops.
    HalvoCloudSync(CloudStoreSide *store, CloudEnvironment environment = {},
                   std::optional<HalvoCloudSession> verificationSession = std::nullopt);
    ~HalvoCloudSync() override;

    // The store calls this before it goes away; every later call returns without effect.
    void detachStore();

    const std::optional<HalvoCloudSession> &session() const { return m_session; }
    const std::optional<HalvoCloudSession> &pendingAccountSession() const { return m_pendingAccountSession; }
    void declineAccountSwitch() { m_pendingAccountSession.reset(); }
    const std::optional<HalvoCloudConfiguration> &config() const { return m_config; }
    const QString &vaultKey() const { return m_vaultKey; }
    bool ephemeral() const { return m_ephemeral; }
    bool running() const { return m_running; }
    bool loopActive() const { return m_loopActive; }
    bool debouncePending() const { return m_debounce.isActive(); }
    // The sync switch "HalvoSyncEnabled-" + vaultKey.
    bool syncEnabled() const;
    QString switchKey() const;

    void login(const QString &email, const QString &password, bool signup);
    void acceptLogin(const HalvoCloudSession &session);
    void confirmAccountSwitch();
    void enable();
    void resume();
    void pause();
    void suspend();
    void logout();
    void schedule();
    void syncNow(const std::optional<Uuid> &project, bool userInitiated);

    void refreshSharing();
    void publishProject(const Uuid &project);
    std::vector<SharedProjectMember> members(const Uuid &shared);
    void setMember(const Uuid &shared, const QString &identity, const QString &role);
    void removeMember(const Uuid &shared, const Uuid &user);

    // Operations of held-back shared projects kept from the last pull, so that the next pull
    // asks only for what came after them (the stored position stays where it was).
    std::size_t heldCacheSize() const { return m_heldCache ? m_heldCache->texts.size() : 0; }

private:
    struct Run;
    struct HeldCache {
        std::string account;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::vector<std::string> texts;
        std::vector<SharedProjectUpdate> notices;
        std::size_t bytes = 0;
    };

    bool performRun(const std::optional<Uuid> &project, bool userInitiated, const std::shared_ptr<CancelToken> &cancel,
                    bool keepHeld);
    struct Pulled;
    struct Pushing;

    void runSteps(Run &run);
    void pull(Run &run);
    void takeHeldCache(const std::string &account, Pulled &pulled);
    void restoreHeldCache(const std::string &account, Pulled &pulled);
    bool pullPage(Run &run, Pulled &pulled);
    void deliver(Run &run, std::vector<std::string> &texts, std::vector<SharedProjectUpdate> &notices,
                 std::int64_t start, std::int64_t end, bool partial);
    void push(Run &run);
    std::vector<PendingOperation> pendingBatch(Run &run, const std::set<Uuid> &skipped, int limit);
    std::vector<PendingOperation> readyToSend(Run &run, Pushing &pushing, const std::vector<PendingOperation> &batch);
    std::optional<std::vector<std::pair<std::string, QByteArray>>> imagesOf(Run &run, const Pushing &pushing,
                                                                            const SyncOperation &op);
    void uploadImage(Run &run, const std::string &key, const QByteArray &bytes);
    void sendBatch(Run &run, const std::vector<PendingOperation> &ready);
    void flushStore();
    bool refreshSharingState();
    // Whether a run or a sharing refresh may start: sync on (or an ephemeral client), signed in,
    // configured, and nothing running.
    bool mayRun() const;
    void fetchSharing(HalvoCloudHTTP &http, const std::string &token);
    void renewIfDue(HalvoCloudHTTP &http, HalvoCloudSession &runSession, std::uint64_t signOuts);
    // Whether a sign-out happened since the count `signOuts` was read.
    bool signedOutSince(std::uint64_t signOuts) const { return m_signOuts != signOuts; }
    // Makes the tokens of a session that was signed out unusable on the server; failures are
    // ignored (the session is gone here either way).
    void revoke(const HalvoCloudSession &session);
    QByteArray sharingRequest(const QString &procedure, const QByteArray &body);
    void finishRun(bool keepHeld);
    void loopTick();
    void setSwitch(bool on);
    QString text(const char *english, const char *chinese) const;
    SessionVault &vault() { return *m_environment.vault; }

    CloudStoreSide *m_store = nullptr;
    CloudEnvironment m_environment;
    CloudNetwork m_network;
    std::optional<HalvoCloudSession> m_session;
    std::optional<HalvoCloudSession> m_pendingAccountSession;
    std::optional<HalvoCloudConfiguration> m_config;
    QString m_vaultKey;
    bool m_ephemeral = false;
    bool m_running = false;
    bool m_loopActive = false;
    QTimer m_loop;
    QTimer m_debounce;
    std::shared_ptr<CancelToken> m_loopCancel;
    std::shared_ptr<CancelToken> m_debounceCancel;
    // The cancellation of the run or sharing call that holds `running`; a sign-out cancels it,
    // whoever started it.
    std::shared_ptr<CancelToken> m_runCancel;
    // Sign-outs so far: work begun before one drops its results (no session, no end state).
    std::uint64_t m_signOuts = 0;
    std::optional<HeldCache> m_heldCache;
};

} // namespace halvo

#include "SyncPanelModel.h"

#include "CloudBackendTest.h"

#include "cloud/AccountSync.h"
#include "cloud/StoreCloudBridge.h"
#include "store/HalvoStore.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;
using namespace halvo::test;

namespace {

// Sessions in memory, or in the real keychain inside keyring-session.sh (its CTest entry).
std::shared_ptr<SessionVault> testVault()
{
    if (qEnvironmentVariable("HALVO_KEYRING") == QLatin1String("session"))
        return std::make_shared<KeychainSessionVault>();
    return std::make_shared<MemorySessionVault>();
}

// A data folder with its store and the real cloud client factory; with a backend, the folder's
// configuration points at it.
struct PanelSpace {
    explicit PanelSpace(DevBackend *backend = nullptr, std::shared_ptr<SessionVault> vault = {})
    {
        if (backend)
            writeConfiguration(dir.path(), backend->configurationJson());
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("defaults.ini")),
                                                        QSettings::IniFormat);
        platform.cloudFactory = makeCloudClientFactory(folderEnvironment(
            dir.path(), vault ? std::move(vault) : std::make_shared<MemorySessionVault>(),
            backend ? backend->ssl() : QSslConfiguration::defaultConfiguration()));
        store = std::make_unique<HalvoStore>(dir.path(), platform);
        store->preferences().setLanguage("en");
        account = std::make_unique<AccountSync>(*store);
        model.setAccount(account.get());
    }
    ~PanelSpace() { model.setAccount(nullptr); }

    HalvoCloudSync *client() const { return account->client(); }

    void signInOffline(std::optional<std::string> email)
    {
        model.shown();
        CloudLoginSession session;
        session.accessToken = "access";
        session.refreshToken = "refresh";
        session.expiresAt = 4.0e9;
        session.userID = userID; // the folder binds to the first account that enables sync
        session.email = std::move(email);
        store->cloudLink().client()->acceptLogin(session);
    }

    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
    std::unique_ptr<AccountSync> account;
    SyncPanelModel model;
    std::string userID = Uuid::random().text();
};

} // namespace

TEST(SyncPanel, StatusLineWordsInBothLanguages)
{
    struct Row {
        const char *word, *english, *chinese;
    };
    const Row rows[] = {
        {"synced", "Synced", "已同步"},
        {"syncing", "Syncing…", "正在同步…"},
        {"pending", "Saved locally · pending sync", "已保存到本机，等待同步"},
        {"offline", "Sync will retry · available offline", "同步待重试，本机可继续使用"},
        {"paused", "Sync paused · saving locally", "同步已暂停，本机继续保存"},
        {"restricted", "Other projects synced · restricted drafts retained", "其他项目已同步，有离线草稿保留"},
        {"updates", "Shared updates available · choose Sync", "共享项目有更新，点击 Sync 合并"},
        {"conflict", "Updates received · review versions", "已收到更新，有版本待确认"},
        {"local", "Saved on this device", "仅保存到本机"},
        {"anything else", "Saved on this device", "仅保存到本机"},
    };
    PanelSpace space;
    QSignalSpy changed(&space.model, &SyncPanelModel::changed);
    for (const Row &row : rows) {
        for (const bool english : {true, false}) {
            space.store->preferences().setLanguage(english ? "en" : "zh");
            space.store->syncStatus().setState(row.word);
            EXPECT_EQ(space.model.statusText().toStdString(), english ? row.english : row.chinese) << row.word;
        }
    }
    EXPECT_GT(changed.count(), 0);
    // The icon follows `syncing`, the text the word: both come from the store separately.
    space.store->preferences().setLanguage("en");
    space.store->syncStatus().setState("pending");
    space.store->syncStatus().setSyncing(true);
    EXPECT_TRUE(space.model.syncing());
    EXPECT_EQ(space.model.statusText(), QStringLiteral("Saved locally · pending sync"));
}

TEST(SyncPanel, SignInNeedsAnIdentityBeyondSpacesAndTabsAndAPassword)
{
    struct Row {
        const char *identity, *password;
        bool syncing, enabled;
    };
    const Row rows[] = {
        {"lin@example.com", "secret", false, true},
        {"lin", "secret", false, true},
        {"", "secret", false, false},
        {"  \t ", "secret", false, false},
        {"\n", "secret", false, true}, // a line break is not trimmed for this test
        {"lin@example.com", "", false, false},
        {"lin@example.com", " ", false, true},
        {"lin@example.com", "secret", true, false},
    };
    PanelSpace space;
    for (const Row &row : rows) {
        space.model.setIdentity(QString::fromUtf8(row.identity));
        space.model.setPassword(QString::fromUtf8(row.password));
        space.store->syncStatus().setSyncing(row.syncing);
        EXPECT_EQ(space.model.canSubmit(), row.enabled) << '"' << row.identity << "\" \"" << row.password << '"';
    }
}

TEST(SyncPanel, TextsFollowTheLanguage)
{
    PanelSpace space;
    const QVariantMap en = space.model.texts();
    EXPECT_EQ(en.value("syncNow").toString(), QStringLiteral("Sync now"));
    EXPECT_EQ(en.value("enable").toString(), QStringLiteral("Enable personal sync…"));
    EXPECT_EQ(en.value("enableConfirm").toString(), QStringLiteral("Keep local data and start merging"));
    EXPECT_EQ(en.value("switchConfirm").toString(), QStringLiteral("Keep existing data and open separate library"));
    EXPECT_FALSE(en.value("intro").toString().contains(QStringLiteral("Mac")));
    space.store->preferences().setLanguage("zh");
    const QVariantMap zh = space.model.texts();
    EXPECT_EQ(zh.keys(), en.keys());
    EXPECT_EQ(zh.value("signOut").toString(), QStringLiteral("退出同步账号"));
    EXPECT_EQ(zh.value("cancel").toString(), QStringLiteral("取消"));
    EXPECT_EQ(SyncPanelModel::reviewButtonText(3, true), QStringLiteral("Review 3 version differences"));
    EXPECT_EQ(SyncPanelModel::reviewButtonText(3, false), QStringLiteral("查看 3 处版本差异"));
    EXPECT_EQ(space.model.reviewCount(), 0);
}

TEST(SyncPanel, ControlsFollowTheSessionTheSwitchAndSyncing)
{
    PanelSpace space;
    EXPECT_FALSE(space.model.signedIn());
    EXPECT_EQ(space.model.accountSwitchTitle(), QStringLiteral("Open a separate library for ?"));
    space.store->preferences().setLanguage("zh");
    EXPECT_EQ(space.model.accountSwitchTitle(), QStringLiteral("为  打开独立资料库？"));
    space.store->preferences().setLanguage("en");

    space.signInOffline("lin@users.zurirehalvo.invalid");
    ASSERT_NE(space.client(), nullptr);
    EXPECT_TRUE(space.model.signedIn());
    EXPECT_EQ(space.model.accountName(), QStringLiteral("lin"));
    EXPECT_FALSE(space.model.syncOn()); // signed in, switch off: the enable button

    // The enable confirmation: cancelling changes nothing, confirming turns sync on.
    QSignalSpy dialogs(&space.model, &SyncPanelModel::dialogsChanged);
    space.model.askEnable();
    EXPECT_TRUE(space.model.confirmingEnable());
    space.model.cancelEnable();
    EXPECT_FALSE(space.model.confirmingEnable());
    EXPECT_FALSE(space.model.syncOn());
    space.model.askEnable();
    space.model.acceptEnable();
    EXPECT_FALSE(space.model.confirmingEnable());
    EXPECT_TRUE(space.model.syncOn());
    EXPECT_EQ(dialogs.count(), 4);

    // Every button waits while the client holds the store's `syncing`.
    EXPECT_TRUE(space.model.buttonsEnabled());
    space.store->syncStatus().setSyncing(true);
    EXPECT_FALSE(space.model.buttonsEnabled());
    space.store->syncStatus().setSyncing(false);

    space.model.pauseSync();
    EXPECT_FALSE(space.model.syncOn());
    EXPECT_EQ(space.model.statusText(), QStringLiteral("Sync paused · saving locally"));
    space.model.openReview();
    EXPECT_TRUE(space.model.reviewOpen());
    space.model.closeReview();
    EXPECT_FALSE(space.model.reviewOpen());

    // Cancelling an account switch with none pending leaves the session as it is.
    space.model.cancelAccountSwitch();
    EXPECT_TRUE(space.model.signedIn());
    space.model.signOut();
    EXPECT_FALSE(space.model.signedIn());
    EXPECT_EQ(space.model.statusText(), QStringLiteral("Saved on this device"));
    EXPECT_EQ(space.model.detail(), QStringLiteral("Signed out. Local data and pending changes are retained."));

    // A session without an address shows an empty account line.
    space.signInOffline(std::nullopt);
    EXPECT_TRUE(space.model.signedIn());
    EXPECT_EQ(space.model.accountName(), QString());
}

using SyncPanelBackend = BackendTest;

TEST_F(SyncPanelBackend, SignUpEnableSyncedAndSignOutFromThePanel)
{
    const std::shared_ptr<SessionVault> vault = testVault();
    PanelSpace space(&backend, vault);
    space.model.shown();
    const auto attempt = [&](const QString &identity, const QString &pw, bool signup) {
        space.model.setIdentity(identity);
        space.model.setPassword(pw);
        ASSERT_TRUE(space.model.canSubmit());
        signup ? space.model.signUp() : space.model.signIn();
        waitUntil([&] { return space.model.password().isEmpty(); });
    };
    // A refused sign-in empties the password, keeps the identity and says why in the detail.
    const QString email = uniqueEmail("panel");
    attempt(email, QStringLiteral("wrong password"), false);
    EXPECT_FALSE(space.model.signedIn());
    EXPECT_EQ(space.model.identity(), email);
    EXPECT_FALSE(space.model.detail().isEmpty());

    attempt(QStringLiteral("  ") + email, password, true);
    ASSERT_TRUE(space.model.signedIn()) << space.model.detail().toStdString();
    EXPECT_TRUE(space.model.password().isEmpty());
    EXPECT_EQ(space.model.accountName(), email);
    EXPECT_FALSE(space.model.confirmingAccountSwitch());
    EXPECT_FALSE(space.model.syncOn());

    space.store->addProject("Panel", "Lin");
    space.model.askEnable();
    space.model.acceptEnable();
    waitUntil([&] { return space.store->syncStatus().state() == "synced"; });
    EXPECT_EQ(space.model.statusText(), QStringLiteral("Synced")) << space.model.detail().toStdString();
    EXPECT_TRUE(space.model.detail().startsWith(QStringLiteral("Last completed: ")));
    EXPECT_GT(backend.count("ops"), 0);

    space.model.syncNow();
    waitUntil([&] { return !space.store->syncStatus().syncing() && space.store->syncStatus().state() == "synced"; });
    EXPECT_EQ(space.model.statusText(), QStringLiteral("Synced"));

    // The session is in the vault under the client's key until signing out removes it.
    const QString key = space.client()->vaultKey();
    EXPECT_TRUE(vault->load(key));
    space.model.signOut();
    EXPECT_FALSE(space.model.signedIn());
    EXPECT_EQ(space.model.statusText(), QStringLiteral("Saved on this device"));
    EXPECT_FALSE(vault->load(key));
}

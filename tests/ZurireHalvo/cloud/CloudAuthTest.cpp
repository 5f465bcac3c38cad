#include "CloudBackendTest.h"

#include "sync/SyncLogin.h"
#include "sync/SyncStoreError.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using CloudAuth = BackendTest;
using CloudClient = BackendTest;

TEST_F(CloudAuth, SignUpSignInByEmailAndUsernameRenewalRotatesAndRefusals)
{
    Link link(backend);
    HalvoCloudHTTP &http = link.http;
    const std::vector<CloudTrace> &trace = link.trace;

    const QString email = uniqueEmail("auth");
    const double before = cloudNow();
    const auto created = http.authenticate(email, password, true);
    ASSERT_TRUE(created);
    EXPECT_TRUE(Uuid::parse(created->user.id));
    ASSERT_TRUE(created->expires_at);
    EXPECT_GT(*created->expires_at, before);

    const auto signedIn = http.authenticate(QStringLiteral("  ") + email.toUpper() + QStringLiteral(" "), password, false);
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->user.id, created->user.id);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().path, QStringLiteral("/auth/v1/token"));
    EXPECT_EQ(trace.back().query, QStringLiteral("grant_type=password"));

    // Wrong password: the fixed sign-in text whatever the body says.
    try {
        http.authenticate(email, QStringLiteral("wrong password"), false);
        ADD_FAILURE();
    } catch (const CloudFailure &f) {
        EXPECT_EQ(f.code, 400);
        EXPECT_EQ(std::string(f.what()), std::string("同步暂未完成 / Sync pending (400): ") + CloudFailure::signInText);
    }
    // A username cannot sign up; no request is sent.
    const auto sent = trace.size();
    EXPECT_THROW(http.authenticate(QStringLiteral("crew_one"), password, true), SyncLoginIdentity::Failure);
    EXPECT_EQ(trace.size(), sent);

    // A username account made by the administrator signs in by its name.
    const QJsonObject user = backend.command({{QStringLiteral("cmd"), QStringLiteral("createUser")},
                                              {QStringLiteral("name"), QStringLiteral("grip_two")},
                                              {QStringLiteral("password"), password}});
    ASSERT_TRUE(user.value(QStringLiteral("ok")).toBool());
    const auto crew = http.authenticate(QStringLiteral("Grip_Two"), password, false);
    ASSERT_TRUE(crew);
    EXPECT_EQ(QString::fromStdString(lowerText(crew->user.id)),
              user.value(QStringLiteral("id")).toString().toLower());

    // Renewal rotates: the renewed session works, the spent refresh token is refused.
    const HalvoCloudSession renewed = http.refresh(*signedIn);
    EXPECT_NE(renewed.refresh_token, signedIn->refresh_token);
    EXPECT_NE(renewed.access_token, signedIn->access_token);
    EXPECT_NO_THROW(http.request(QStringLiteral("rest/v1/rpc/halvo_shared_list"), "POST",
                                 QByteArray("{}"), renewed.access_token));
    try {
        http.refresh(*signedIn);
        ADD_FAILURE();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }
    // Reusing a spent token revoked the family: the renewed session is refused too.
    try {
        http.request(QStringLiteral("rest/v1/rpc/halvo_shared_list"), "POST", QByteArray("{}"),
                     renewed.access_token);
        ADD_FAILURE();
    } catch (const CloudFailure &f) {
        EXPECT_EQ(f.code, 401);
    }
    for (const auto &t : trace)
        EXPECT_FALSE(t.body.contains(QByteArray::fromStdString(renewed.access_token)));
}

TEST(CloudSession, CodingAndExpiryCompletion)
{
    const auto s = HalvoCloudSession::decode(
        R"({"access_token":"a","refresh_token":"r","expires_in":3600,"token_type":"bearer","user":{"id":"x","email":"e@x","aud":"y"}})");
    EXPECT_EQ(s.user.email, std::optional<std::string>("e@x"));
    HalvoCloudSession c = s;
    c.completeExpiry(1000.0);
    EXPECT_EQ(c.expires_at, std::optional<double>(4600.0));
    HalvoCloudSession none = HalvoCloudSession::decode(R"({"access_token":"a","refresh_token":"r","user":{"id":"x"}})");
    none.completeExpiry(10.0);
    EXPECT_EQ(none.expires_at, std::optional<double>(3610.0));
    HalvoCloudSession kept = HalvoCloudSession::decode(R"({"access_token":"a","refresh_token":"r","expires_at":50,"expires_in":9,"user":{"id":"x"}})");
    kept.completeExpiry(10.0);
    EXPECT_EQ(kept.expires_at, std::optional<double>(50.0));
    EXPECT_EQ(HalvoCloudSession::decode(c.encode()), c);
    EXPECT_THROW(HalvoCloudSession::decode(R"({"access_token":"a","user":{"id":"x"}})"), DecodingError);
}

TEST(CloudVault, MemoryVaultAndTheKeychainNeverFallBackToPlaintext)
{
    MemorySessionVault vault;
    EXPECT_FALSE(vault.load(QStringLiteral("k")));
    EXPECT_NO_THROW(vault.save(std::nullopt, QStringLiteral("k")));
    HalvoCloudSession s{"a", "r", 1.0, std::nullopt, {"id", std::nullopt}};
    vault.save(s, QStringLiteral("k"));
    s.access_token = "b";
    vault.save(s, QStringLiteral("k"));
    EXPECT_EQ(vault.items.size(), 1u);
    EXPECT_EQ(vault.load(QStringLiteral("k")), s);

    // The desktop keychain either keeps the session or fails (with no keyring running, saying
    // so); it never writes it anywhere else.
    KeychainSessionVault keychain;
    const QString key = QStringLiteral("test-") + QString::fromStdString(Uuid::random().text());
    try {
        keychain.save(s, key);
        EXPECT_EQ(keychain.load(key), s);
        keychain.save(std::nullopt, key);
        EXPECT_FALSE(keychain.load(key));
    } catch (const KeyringUnavailable &) {
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }
}

TEST_F(CloudClient, LoginBindingSwitchAndLogoutPerLibrarySpace)
{
    Space a(backend);
    const QString email = uniqueEmail("space");
    a.sync->login(email, password, true);
    ASSERT_TRUE(a.sync->session()) << a.store->detail.toStdString();
    EXPECT_EQ(a.store->detail, QStringLiteral("Signed in. Enable sync to merge this device with your personal cloud library."));
    EXPECT_EQ(a.store->state, QStringLiteral("local"));
    EXPECT_EQ(a.store->account.toStdString(), lowerText(a.sync->session()->user.id));
    EXPECT_EQ(a.vault->items.count(a.sync->vaultKey()), 1u);
    a.enable();
    EXPECT_EQ(a.store->state, QStringLiteral("pending"));
    EXPECT_TRUE(a.sync->syncEnabled());
    EXPECT_EQ(a.store->database()->boundAccount(), std::optional<std::string>(a.store->account.toStdString()));

    // A new client of the same folder restores the session; another folder has its own key.
    a.sync->suspend();
    a.makeClient();
    ASSERT_TRUE(a.sync->session());
    Space b(backend, a.vault);
    EXPECT_NE(b.sync->vaultKey(), a.sync->vaultKey());
    EXPECT_FALSE(b.sync->session());

    // Another account on the bound folder waits for confirmation; the session stays.
    const auto before = a.sync->session();
    a.sync->login(uniqueEmail("other"), password, true);
    EXPECT_EQ(a.sync->session(), before);
    ASSERT_TRUE(a.sync->pendingAccountSession());
    EXPECT_EQ(a.store->detail.left(38), QStringLiteral("This library belongs to another accoun"));
    a.sync->confirmAccountSwitch();
    EXPECT_EQ(a.store->openedSpaces.size(), 1u);
    EXPECT_FALSE(a.sync->pendingAccountSession());

    // A refused sign-in only writes the detail.
    a.sync->login(email, QStringLiteral("nope nope"), false);
    EXPECT_EQ(a.store->detail.toStdString(), std::string("同步暂未完成 / Sync pending (400): ") + CloudFailure::signInText);
    EXPECT_EQ(a.sync->session(), before);

    // Sign-out: keychain item gone, state local, binding kept.
    a.sync->logout();
    EXPECT_FALSE(a.sync->session());
    EXPECT_EQ(a.store->state, QStringLiteral("local"));
    EXPECT_EQ(a.vault->items.count(a.sync->vaultKey()), 0u);
    EXPECT_FALSE(a.sync->syncEnabled());
    EXPECT_TRUE(a.store->database()->boundAccount());

    // A keychain that refuses the deletion keeps the client signed in, paused.
    b.signIn(uniqueEmail("b"), password, true);
    ASSERT_TRUE(b.sync->session());
    b.vault->failing = true;
    b.sync->logout();
    EXPECT_TRUE(b.sync->session());
    EXPECT_EQ(b.store->state, QStringLiteral("paused"));
    EXPECT_EQ(b.store->detail.toStdString(), SyncStoreError::description(SyncStoreError::Case::invalidSession));
}

// A correct sign-in with no keyring running: the session is not kept, and the detail says why.
TEST_F(CloudClient, ASignInWithNoKeyringRunningSaysWhy)
{
    // No session bus at all, as on a desktop whose keyring service is not started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/halvo-no-session-bus");
    Space a(backend);
    a.sync->detachStore();
    a.sync = std::make_unique<HalvoCloudSync>(
        a.store.get(), folderEnvironment(a.dir.path(), std::make_shared<KeychainSessionVault>(), a.ssl));
    a.sync->login(uniqueEmail("nokeyring"), password, true);
    EXPECT_FALSE(a.sync->session());
    EXPECT_TRUE(a.store->account.isEmpty());
    EXPECT_EQ(a.store->detail.toStdString(),
              "系统钥匙串不可用，登录信息未保存。请启动桌面的钥匙串服务后重试。 / The system keyring is not "
              "available, so the sign-in was not kept. Start the desktop's keyring service and try again.");
    EXPECT_EQ(a.store->detail.toStdString(), KeyringUnavailable::text);
}

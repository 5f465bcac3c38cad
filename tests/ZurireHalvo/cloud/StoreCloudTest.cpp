// The application store with the real cloud client factory, against the development backend.

#include "CloudBackendTest.h"

#include "cloud/StoreCloudBridge.h"
#include "store/HalvoStore.h"
#include "sync/SyncAccountSpace.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using StoreCloud = BackendTest;

namespace {

// One scratch data folder with its store, built with makeCloudClientFactory.
struct StoreSpace {
    StoreSpace(DevBackend &backend, const std::shared_ptr<MemorySessionVault> &vault)
    {
        writeConfiguration(dir.path(), backend.configurationJson());
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("defaults.ini")),
                                                        QSettings::IniFormat);
        platform.cloudFactory = makeCloudClientFactory(
            folderEnvironment(dir.path(), vault, backend.ssl(), {}, QStringLiteral("sync.ini")));
        store = std::make_unique<HalvoStore>(dir.path(), platform);
        store->cloudLink().start();
    }

    StoreCloudClient *client() const { return dynamic_cast<StoreCloudClient *>(store->cloudLink().client()); }

    HalvoCloudSync &sync()
    {
        auto *c = client();
        EXPECT_NE(c, nullptr);
        return c->sync();
    }

    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
};

std::string lowerID(const std::optional<HalvoCloudSession> &session)
{
    return session ? lowerText(session->user.id) : std::string();
}

} // namespace

TEST_F(StoreCloud, AnEditThroughTheStoreReachesASecondStoreOfTheSameAccount)
{
    auto vault = std::make_shared<MemorySessionVault>();

    StoreSpace a(backend, vault);
    ASSERT_NE(a.store->cloudLink().client(), nullptr);
    const QString email = uniqueEmail("store");
    a.sync().login(email, password, true);
    ASSERT_TRUE(a.sync().session().has_value()) << a.store->syncStatus().detail();
    a.sync().enable();

    const Uuid projectID = a.store->addProject("Harbour Dawn", "Lin");
    a.store->updateProject(projectID, [](Project &p) { p.title = "Harbour Dawn II"; });
    ASSERT_TRUE(a.store->flush());
    a.sync().syncNow(std::nullopt, true);
    EXPECT_EQ(a.store->syncStatus().state(), "synced") << a.store->syncStatus().detail();
    EXPECT_FALSE(a.store->syncStatus().account().empty());
    EXPECT_GT(backend.count("ops"), 0);

    StoreSpace b(backend, std::make_shared<MemorySessionVault>());
    b.sync().login(email, password, false);
    ASSERT_TRUE(b.sync().session().has_value()) << b.store->syncStatus().detail();
    b.sync().enable();
    b.sync().syncNow(std::nullopt, true);
    EXPECT_EQ(b.store->syncStatus().state(), "synced") << b.store->syncStatus().detail();
    const std::optional<Project> received = b.store->project(projectID);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->title, "Harbour Dawn II");
    EXPECT_EQ(received->director, "Lin");

    // The received project is committed to the second folder: a fresh store reads it back.
    b.store.reset();
    HalvoStore reopened(b.dir.path());
    ASSERT_TRUE(reopened.project(projectID).has_value());
    EXPECT_EQ(reopened.project(projectID)->title, "Harbour Dawn II");
}

// Signing in as another account and confirming opens that account's own library space: the
// store gets a new client for it, pointed at the store itself and at the backend of the data
// folder's configuration, and each space keeps its own library, binding and session. Switching
// back finds the first space as it was.
TEST_F(StoreCloud, AnAccountSwitchRePointsTheClientAndEachSpaceKeepsItsOwn)
{
    auto vault = std::make_shared<MemorySessionVault>();
    StoreSpace a(backend, vault);
    const QString base = a.store->root();
    const QString firstEmail = uniqueEmail("first");
    a.sync().login(firstEmail, password, true);
    ASSERT_TRUE(a.sync().session()) << a.store->syncStatus().detail();
    const std::string first = lowerID(a.sync().session());
    const QString firstKey = a.sync().vaultKey();
    a.sync().enable();
    const Uuid firstProject = a.store->addProject("Harbour Dawn", "Lin");
    ASSERT_TRUE(a.store->flush());
    a.sync().syncNow(std::nullopt, true);
    ASSERT_EQ(a.store->syncStatus().state(), "synced") << a.store->syncStatus().detail();

    // Another account: nothing changes until the switch is confirmed.
    const QString secondEmail = uniqueEmail("second");
    a.sync().login(secondEmail, password, true);
    ASSERT_TRUE(a.sync().pendingAccountSession()) << a.store->syncStatus().detail();
    const std::string second = lowerID(a.sync().pendingAccountSession());
    ASSERT_NE(second, first);
    EXPECT_EQ(lowerID(a.sync().session()), first);
    EXPECT_EQ(a.store->root(), base);
    a.sync().confirmAccountSwitch();

    // The store is on the second account's space with a paused client of its own.
    const QString secondRoot = SyncAccountSpace::location(base, *Uuid::parse(second), first);
    EXPECT_EQ(a.store->root(), secondRoot);
    ASSERT_NE(a.client(), nullptr);
    EXPECT_EQ(a.client()->store(), a.store.get());
    EXPECT_EQ(lowerID(a.sync().session()), second);
    EXPECT_FALSE(a.sync().pendingAccountSession());
    const QString secondKey = a.sync().vaultKey();
    EXPECT_NE(secondKey, firstKey);
    EXPECT_FALSE(a.sync().syncEnabled());
    EXPECT_FALSE(a.sync().loopActive());
    EXPECT_EQ(a.store->syncStatus().state(), "paused");
    EXPECT_EQ(a.store->syncStatus().account(), second);
    EXPECT_FALSE(a.store->project(firstProject));
    ASSERT_NE(a.store->database(), nullptr);
    EXPECT_EQ(a.store->database()->boundAccount(), std::optional<std::string>(second));
    // Each space's session is kept under its own key.
    EXPECT_EQ(lowerID(vault->load(firstKey)), first);
    EXPECT_EQ(lowerID(vault->load(secondKey)), second);
    EXPECT_EQ(SyncAccountSpace::existingOwner(base), std::optional<std::string>(first));

    // The new client syncs this store for the second account.
    a.sync().enable();
    const Uuid secondProject = a.store->addProject("Night Ferry", "Mo");
    ASSERT_TRUE(a.store->flush());
    a.sync().syncNow(std::nullopt, true);
    EXPECT_EQ(a.store->syncStatus().state(), "synced") << a.store->syncStatus().detail();
    EXPECT_TRUE(a.store->project(secondProject));
    EXPECT_FALSE(a.store->project(firstProject));
    {
        // What the backend holds for the second account: its project only.
        StoreSpace other(backend, std::make_shared<MemorySessionVault>());
        other.sync().login(secondEmail, password, false);
        ASSERT_TRUE(other.sync().session()) << other.store->syncStatus().detail();
        other.sync().enable();
        other.sync().syncNow(std::nullopt, true);
        EXPECT_EQ(other.store->syncStatus().state(), "synced") << other.store->syncStatus().detail();
        EXPECT_TRUE(other.store->project(secondProject));
        EXPECT_FALSE(other.store->project(firstProject));
    }

    // Back to the first account: its space, its session key, its library, and nothing of the
    // second account arrives.
    a.sync().login(firstEmail, password, false);
    ASSERT_TRUE(a.sync().pendingAccountSession()) << a.store->syncStatus().detail();
    a.sync().confirmAccountSwitch();
    EXPECT_EQ(a.store->root(), base);
    ASSERT_NE(a.client(), nullptr);
    EXPECT_EQ(a.client()->store(), a.store.get());
    EXPECT_EQ(lowerID(a.sync().session()), first);
    EXPECT_EQ(a.sync().vaultKey(), firstKey);
    EXPECT_EQ(a.store->syncStatus().state(), "paused");
    EXPECT_EQ(a.store->syncStatus().account(), first);
    EXPECT_TRUE(a.store->project(firstProject));
    EXPECT_FALSE(a.store->project(secondProject));
    a.sync().enable();
    a.sync().syncNow(std::nullopt, true);
    EXPECT_EQ(a.store->syncStatus().state(), "synced") << a.store->syncStatus().detail();
    EXPECT_TRUE(a.store->project(firstProject));
    EXPECT_FALSE(a.store->project(secondProject));
    EXPECT_EQ(lowerID(vault->load(secondKey)), second);
}

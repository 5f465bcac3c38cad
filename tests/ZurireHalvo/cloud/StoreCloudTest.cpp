// The application store with the real cloud client factory, against the development backend.

#include "CloudTestSupport.h"

#include "cloud/StoreCloudBridge.h"
#include "store/HalvoStore.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

namespace {

// One scratch data folder with its store, built with makeCloudClientFactory.
struct StoreSpace {
    StoreSpace(DevBackend &backend, const std::shared_ptr<MemorySessionVault> &vault)
    {
        QFile config(dir.filePath(QString::fromLatin1(HalvoCloudConfiguration::folderFileName)));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(backend.configurationJson());
        config.close();
        CloudEnvironment env;
        env.vault = vault;
        env.settingsFile = dir.filePath(QStringLiteral("sync.ini"));
        env.ssl = backend.ssl();
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("defaults.ini")),
                                                        QSettings::IniFormat);
        platform.cloudFactory = makeCloudClientFactory(env);
        store = std::make_unique<HalvoStore>(dir.path(), platform);
        store->startCloudIfNeeded();
    }

    HalvoCloudSync &sync()
    {
        auto *client = dynamic_cast<StoreCloudClient *>(store->cloud());
        EXPECT_NE(client, nullptr);
        return client->sync();
    }

    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
};

} // namespace

TEST(StoreCloud, AnEditThroughTheStoreReachesASecondStoreOfTheSameAccount)
{
    DevBackend backend;
    ASSERT_TRUE(backend.ok());
    auto vault = std::make_shared<MemorySessionVault>();

    StoreSpace a(backend, vault);
    ASSERT_NE(a.store->cloud(), nullptr);
    const QString email = uniqueEmail("store");
    a.sync().login(email, password, true);
    ASSERT_TRUE(a.sync().session().has_value()) << a.store->syncDetail();
    a.sync().enable();

    const Uuid projectID = a.store->addProject("Harbour Dawn", "Lin");
    a.store->updateProject(projectID, [](Project &p) { p.title = "Harbour Dawn II"; });
    ASSERT_TRUE(a.store->flush());
    a.sync().syncNow(std::nullopt, true);
    EXPECT_EQ(a.store->syncState(), "synced") << a.store->syncDetail();
    EXPECT_FALSE(a.store->syncAccount().empty());
    EXPECT_GT(backend.count("ops"), 0);

    StoreSpace b(backend, std::make_shared<MemorySessionVault>());
    b.sync().login(email, password, false);
    ASSERT_TRUE(b.sync().session().has_value()) << b.store->syncDetail();
    b.sync().enable();
    b.sync().syncNow(std::nullopt, true);
    EXPECT_EQ(b.store->syncState(), "synced") << b.store->syncDetail();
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

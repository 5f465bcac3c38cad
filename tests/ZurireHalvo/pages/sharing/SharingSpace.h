#pragma once

// A data folder with a real store and the real cloud client factory; with a backend, the
// folder's configuration points at it and accounts sign in through the client.

#include "CloudTestSupport.h"

#include "cloud/AccountSync.h"
#include "cloud/StoreCloudBridge.h"
#include "SharingPageModel.h"
#include "store/HalvoStore.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace halvo::test {

struct SharingSpace {
    // withClient false: a store without any cloud client.
    explicit SharingSpace(DevBackend *backend = nullptr, bool withClient = true)
    {
        if (backend)
            writeConfiguration(dir.path(), backend->configurationJson());
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("defaults.ini")),
                                                        QSettings::IniFormat);
        if (withClient)
            platform.cloudFactory = makeCloudClientFactory(folderEnvironment(
                dir.path(), std::make_shared<MemorySessionVault>(),
                backend ? backend->ssl() : QSslConfiguration::defaultConfiguration()));
        store = std::make_unique<HalvoStore>(dir.path(), platform);
        store->preferences().setLanguage("en");
        account = std::make_unique<AccountSync>(*store);
        if (withClient)
            store->cloudLink().start();
    }

    HalvoCloudSync *client() const { return account->client(); }

    // A sharing model over this folder's store and account.
    void attach(pages::SharingPageModel &model) const
    {
        model.setStore(store.get());
        model.setAccount(account.get());
    }

    // Signs the account up (or in), switches sync on and runs one sync.
    void signIn(const QString &email, bool signup)
    {
        client()->login(email, password, signup);
        ASSERT_TRUE(client()->session()) << store->syncStatus().detail();
        client()->enable();
        client()->syncNow(std::nullopt, true);
        ASSERT_EQ(store->syncStatus().state(), "synced") << store->syncStatus().detail();
    }

    // A project with one access entry (hints grow with it).
    void share(const Uuid &project, const char *role, bool active)
    {
        SharedProjectAccess a;
        a.sharedID = Uuid::random();
        a.projectID = project;
        a.ownerID = Uuid::random();
        a.role = role;
        a.active = active;
        store->sharing().updateAccess({a});
    }

    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
    std::unique_ptr<AccountSync> account;
};

} // namespace halvo::test

// The desktop keychain against a real secret service: gnome-keyring in a private D-Bus session,
// started by keyring-session.sh (its own CTest test). Run any other way, the case skips.

#include "cloud/CloudSession.h"
#include "model/Records.h"
#include "sync/SyncStoreError.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace halvo;

namespace {

// Whether any file under `folder` holds `needle`.
bool anyFileHolds(const QString &folder, const QByteArray &needle)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            return true;
    }
    return false;
}

} // namespace

TEST(CloudKeychain, GnomeKeyringWritesReadsAndDeletesASessionPerKey)
{
    const char *mode = std::getenv("HALVO_KEYRING");
    if (!mode)
        GTEST_SKIP() << "runs inside keyring-session.sh (CTest test tst_app_cloud_keychain)";
    if (std::string(mode) == "missing")
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    ASSERT_EQ(std::string(mode), "session");

    KeychainSessionVault vault;
    const QString first = QStringLiteral("keychain-test-") + QString::fromStdString(Uuid::random().text());
    const QString second = QStringLiteral("keychain-test-") + QString::fromStdString(Uuid::random().text());
    const std::string access = "access-" + Uuid::random().text();
    const HalvoCloudSession one{access, "refresh-one", 1.8e9, 3600.0,
                                {Uuid::random().text(), std::string("one@example.com")}};
    HalvoCloudSession two{"access-two", "refresh-two", 1.9e9, std::nullopt, {Uuid::random().text(), std::nullopt}};

    EXPECT_FALSE(vault.load(first));
    EXPECT_NO_THROW(vault.save(std::nullopt, first)); // deleting an absent item is fine
    vault.save(one, first);
    vault.save(two, second);
    EXPECT_EQ(vault.load(first), one);
    EXPECT_EQ(vault.load(second), two);
    // A renewed session replaces the item.
    two.access_token = "access-two-renewed";
    vault.save(two, second);
    EXPECT_EQ(vault.load(second), two);
    EXPECT_EQ(vault.load(first), one);

    // A fresh vault object reads what the secret service kept.
    EXPECT_EQ(KeychainSessionVault().load(first), one);

    // Nothing of the session lies in the clear in the throw-away home.
    if (const char *home = std::getenv("HALVO_KEYRING_HOME")) {
        EXPECT_FALSE(anyFileHolds(QString::fromLocal8Bit(home), QByteArray::fromStdString(access)));
    }

    vault.save(std::nullopt, first);
    EXPECT_FALSE(vault.load(first));
    EXPECT_EQ(vault.load(second), two);
    vault.save(std::nullopt, second);
    EXPECT_FALSE(vault.load(second));
}

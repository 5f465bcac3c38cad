#include "sync/Sqlite.h"
#include "sync/SyncAccountSpace.h"
#include "sync/SyncLogin.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
namespace Login = halvo::SyncLoginIdentity;

namespace {

const std::string domain(Login::defaultLoginDomain);

} // namespace

TEST(SyncLoginIdentity, AuthenticationEmail)
{
    struct Row {
        const char *text;
        bool signup;
        std::string want;
    } rows[] = {
        {"a@b", false, "a@b"},
        {"  a@b \n", false, "a@b"},
        {"\u3000Mixed.Case@Example.org\t", true, "Mixed.Case@Example.org"}, // e-mail kept as typed
        {"@", false, "@"},
        {"Ab_c", false, "ab_c@" + domain},
        {"  director-01 ", false, "director-01@" + domain},
        {"abc", false, "abc@" + domain},
        {"a2345678901234567890123456789012", false, "a2345678901234567890123456789012@" + domain},
        {"\u212Aate", false, "kate@" + domain}, // KELVIN SIGN lower-cases to "k"
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Login::authenticationEmail(row.text, row.signup), row.want);
    }
    EXPECT_EQ(Login::authenticationEmail("Crew", false, "login.example.test"),
              "crew@login.example.test");
}

TEST(SyncLoginIdentity, AuthenticationFailures)
{
    struct Row {
        const char *text;
        bool signup;
        Login::Failure::Case want;
    } rows[] = {
        {"ab", false, Login::Failure::Case::invalidUsername},
        {"", false, Login::Failure::Case::invalidUsername},
        {"   ", false, Login::Failure::Case::invalidUsername},
        {"1abc", false, Login::Failure::Case::invalidUsername},
        {"_abc", false, Login::Failure::Case::invalidUsername},
        {"ab c", false, Login::Failure::Case::invalidUsername},
        {"abc.d", false, Login::Failure::Case::invalidUsername},
        {"a23456789012345678901234567890123", false, Login::Failure::Case::invalidUsername},
        {"名字名字", false, Login::Failure::Case::invalidUsername},
        {"abcé", false, Login::Failure::Case::invalidUsername},
        {"valid_name", true, Login::Failure::Case::emailRequired},
        {"ab", true, Login::Failure::Case::emailRequired},
        {"", true, Login::Failure::Case::emailRequired},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        try {
            Login::authenticationEmail(row.text, row.signup);
            ADD_FAILURE() << "accepted";
        } catch (const Login::Failure &f) {
            EXPECT_EQ(f.errorCase(), row.want);
        }
    }
    EXPECT_STREQ(Login::Failure(Login::Failure::Case::emailRequired).what(),
                 "用户名账号由管理员创建；自行注册请填写邮箱。 / Username accounts are provisioned "
                 "by the administrator. Use an email to register.");
    EXPECT_STREQ(Login::Failure(Login::Failure::Case::invalidUsername).what(),
                 "请填写邮箱或有效用户名。 / Enter an email or a valid username.");
    EXPECT_STREQ(Login::Failure(Login::Failure::Case::invalidUsername).caseName(), "invalidUsername");
}

TEST(SyncLoginIdentity, DisplayName)
{
    std::string upper = domain;
    for (auto &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Row {
        std::string text, want;
    } rows[] = {
        {"crew@" + domain, "crew"},
        {"crew@" + upper, "crew"},
        {"Crew@" + domain, "Crew"},
        {"@" + domain, ""},
        {"crew@example.org", "crew@example.org"},
        {"a@b@" + domain, "a@b@" + domain},
        {"crew@" + domain + ".org", "crew@" + domain + ".org"},
        {"crew", "crew"},
        {"", ""},
        {"crew@", "crew@"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Login::displayName(row.text), row.want);
    }
    // Sign-in and display agree.
    EXPECT_EQ(Login::displayName(Login::authenticationEmail("Grip_2", false)), "grip_2");
}

TEST(SyncAccountSpace, Location)
{
    const Uuid account = *Uuid::parse("0A1B2C3D-0000-4000-8000-00000000ABCD");
    const QString base = QStringLiteral("/data/halvo");
    const QString accounts = QStringLiteral("/data/halvo/Accounts/0a1b2c3d-0000-4000-8000-00000000abcd");
    struct Row {
        const char *name;
        std::optional<std::string> owner;
        QString want;
    } rows[] = {
        {"owner upper case", "0A1B2C3D-0000-4000-8000-00000000ABCD", base},
        {"owner lower case", "0a1b2c3d-0000-4000-8000-00000000abcd", base},
        {"no owner", std::nullopt, accounts},
        {"other owner", "11111111-0000-4000-8000-00000000abcd", accounts},
        {"empty owner", std::string(), accounts},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SyncAccountSpace::location(base, account, row.owner), row.want);
    }
    EXPECT_FALSE(QDir(accounts).exists());
}

namespace {

// A store file with only what the lookup reads, in WAL mode as the store keeps it.
void makeStore(const QString &folder, const std::optional<std::string> &bound, bool withTable = true)
{
    QDir().mkpath(folder);
    sqlite::Connection db(QFile::encodeName(folder + "/halvo-store.sqlite").toStdString());
    db.exec("PRAGMA journal_mode = WAL");
    if (!withTable) {
        db.exec("CREATE TABLE other (x)");
        return;
    }
    db.exec("CREATE TABLE transfer (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    auto insert = db.prepare("INSERT INTO transfer (key, value) VALUES (?1, ?2)");
    insert.bind(1, std::string_view("sharing/hints")).bind(2, std::string_view("[]")).run();
    if (bound) {
        auto bind = db.prepare("INSERT INTO transfer (key, value) VALUES ('bound_account', ?1)");
        bind.bind(1, std::string_view(*bound)).run();
    }
}

std::optional<SyncStoreError> ownerError(const QString &folder)
{
    try {
        SyncAccountSpace::existingOwner(folder);
        return std::nullopt;
    } catch (const SyncStoreError &e) {
        return e;
    }
}

} // namespace

TEST(SyncAccountSpace, ExistingOwner)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();

    EXPECT_EQ(SyncAccountSpace::existingOwner(root + "/missing"), std::nullopt);
    EXPECT_EQ(SyncAccountSpace::existingOwner(root), std::nullopt);

    makeStore(root + "/bound", "0A1B2C3D-0000-4000-8000-00000000ABCD");
    EXPECT_EQ(SyncAccountSpace::existingOwner(root + "/bound"), "0a1b2c3d-0000-4000-8000-00000000abcd");
    // Asking twice reads the same; nothing was changed by the first look.
    EXPECT_EQ(SyncAccountSpace::existingOwner(root + "/bound"), "0a1b2c3d-0000-4000-8000-00000000abcd");

    makeStore(root + "/unbound", std::nullopt);
    EXPECT_EQ(SyncAccountSpace::existingOwner(root + "/unbound"), std::nullopt);

    struct Row {
        const char *name;
        QString folder;
        SyncStoreError::Case want;
    };
    makeStore(root + "/notuuid", "someone@example.org");
    makeStore(root + "/notable", std::nullopt, false);
    QDir().mkpath(root + "/garbage");
    {
        QFile file(root + "/garbage/halvo-store.sqlite");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    QDir().mkpath(root + "/folder/halvo-store.sqlite");
    const Row rows[] = {
        {"value not a UUID", root + "/notuuid", SyncStoreError::Case::archiveMismatch},
        {"no transfer table", root + "/notable", SyncStoreError::Case::archiveMismatch},
        {"not a database", root + "/garbage", SyncStoreError::Case::database},
        {"a folder in its place", root + "/folder", SyncStoreError::Case::database},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto error = ownerError(row.folder);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), row.want);
        if (row.want == SyncStoreError::Case::database) {
            EXPECT_EQ(error->detail(), "Account space cannot be read; original data retained.");
        }
    }
    QFile garbage(root + "/garbage/halvo-store.sqlite");
    ASSERT_TRUE(garbage.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage.readAll(), QByteArray(4096, 'x'));
}

#include "sync/SyncAccountSpace.h"
#include "sync/SyncLogin.h"

#include <QDir>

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

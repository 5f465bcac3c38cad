#include "CloudBackendTest.h"

#include "model/HalvoError.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using CloudTransport = BackendTest;

TEST(CloudConfiguration, AcceptsOnlyVersionOneHttpsAndAPublishableKey)
{
    const auto config = HalvoCloudConfiguration::parse(
        R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"https://127.0.0.1:5"})");
    EXPECT_EQ(config.serviceURL.toString(), QStringLiteral("https://127.0.0.1:5"));
    EXPECT_EQ(config.encode(), QByteArray(R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"https://127.0.0.1:5"})"));

    const char *refused[] = {
        R"({"protocolVersion":2,"publishableKey":"sb_publishable_abcdef","serviceURL":"https://h"})",
        R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"http://h"})",
        R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"HTTPS://h"})",
        R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"h"})",
        R"({"protocolVersion":1,"publishableKey":"sb_secret_abcdef","serviceURL":"https://h"})",
        R"({"protocolVersion":1,"publishableKey":"","serviceURL":"https://backend.invalid"})",
    };
    for (const char *text : refused) {
        try {
            HalvoCloudConfiguration::parse(text);
            ADD_FAILURE() << text;
        } catch (const SyncStoreError &e) {
            EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession) << text;
        }
    }
    EXPECT_THROW(HalvoCloudConfiguration::parse(R"({"protocolVersion":1,"serviceURL":"https://h"})"),
                 DecodingError);
    EXPECT_THROW(HalvoCloudConfiguration::parse(R"({"protocolVersion":"1","publishableKey":"sb_publishable_abcdef","serviceURL":"https://h"})"),
                 DecodingError);
}

TEST(CloudConfiguration, ShippedResourceHasNoBackendAndTheDataFolderOverridesIt)
{
    EXPECT_THROW(HalvoCloudConfiguration::load(), SyncStoreError);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("CloudConfig.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"https://127.0.0.1:9"})");
    file.close();
    EXPECT_EQ(HalvoCloudConfiguration::load(dir.path()).serviceURL.port(), 9);

    // An account's separate space below the data folder uses the folder's file unless it has
    // its own; other folders below it do not.
    const QString account = QString::fromStdString(Uuid::random().text()).toLower();
    const QString own = dir.filePath(QStringLiteral("Accounts/") + QString::fromStdString(Uuid::random().text()).toLower());
    ASSERT_TRUE(QDir().mkpath(own));
    QFile ownFile(QDir(own).filePath(QStringLiteral("CloudConfig.json")));
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
    ownFile.write(R"({"protocolVersion":1,"publishableKey":"sb_publishable_abcdef","serviceURL":"https://127.0.0.1:7"})");
    ownFile.close();
    struct Row {
        QString folder;
        int port; // 0: no configuration
    };
    const Row rows[] = {
        {dir.filePath(QStringLiteral("Accounts/") + account), 9},
        {dir.filePath(QStringLiteral("Accounts/") + account + QStringLiteral("/")), 9},
        {own, 7},
        {dir.filePath(QStringLiteral("Accounts/") + account.toUpper()), 0},
        {dir.filePath(QStringLiteral("Other/") + account), 0},
        {dir.filePath(QStringLiteral("Accounts/not-an-account")), 0},
        {dir.filePath(QStringLiteral("Accounts/") + account + QStringLiteral("/Accounts/") + account), 0},
    };
    for (const Row &row : rows) {
        if (row.port) {
            EXPECT_EQ(HalvoCloudConfiguration::load(row.folder).serviceURL.port(), row.port)
                << row.folder.toStdString();
        } else {
            EXPECT_THROW(HalvoCloudConfiguration::load(row.folder), SyncStoreError) << row.folder.toStdString();
        }
    }
}

TEST(CloudFailure, ErrorBodiesGiveMessageCodesAndTheRetryText)
{
    struct Row {
        int status;
        const char *body;
        std::string message;
        std::optional<std::string> code, error;
    };
    const std::string retry = CloudFailure::retryText;
    const Row rows[] = {
        {400, R"({"code":"P0001","message":"bad"})", "bad", "P0001", std::nullopt},
        {401, R"({"message":5,"msg":"from msg"})", "from msg", std::nullopt, std::nullopt},
        {400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})",
         "Invalid login credentials", std::nullopt, "invalid_grant"},
        {500, "<html><body>502</body></html>", retry, std::nullopt, std::nullopt},
        {500, R"(["message"])", retry, std::nullopt, std::nullopt},
        {409, R"({"code":23505})", retry, std::nullopt, std::nullopt},
        {404, "", retry, std::nullopt, std::nullopt},
    };
    for (const auto &row : rows) {
        const CloudFailure f = CloudFailure::fromBody(row.status, row.body);
        EXPECT_EQ(f.code, row.status) << row.body;
        EXPECT_EQ(f.message, row.message) << row.body;
        EXPECT_EQ(f.serverCode, row.code) << row.body;
        EXPECT_EQ(f.serverError, row.error) << row.body;
        EXPECT_EQ(std::string(f.what()),
                  "同步暂未完成 / Sync pending (" + std::to_string(row.status) + "): " + row.message);
    }
    // Cut to 240 user-perceived characters; a text of exactly 240 stays whole.
    const std::string long300(300, 'x');
    EXPECT_EQ(CloudFailure::fromBody(400, QByteArray::fromStdString(R"({"message":")" + long300 + R"("})")).message,
              std::string(240, 'x'));
    std::string han;
    for (int i = 0; i < 240; ++i)
        han += "片";
    EXPECT_EQ(CloudFailure::fromBody(400, QByteArray::fromStdString(R"({"message":")" + han + R"("})")).message, han);
}

TEST_F(CloudTransport, TalksToTheDevServerTrustingOnlyItsCa)
{
    Link link(backend);
    HalvoCloudHTTP &http = link.http;

    // Without a token the procedure is refused with 401 and the server's text.
    try {
        http.request(QStringLiteral("rest/v1/rpc/halvo_shared_list"), "POST", QByteArray("{}"), std::nullopt);
        ADD_FAILURE();
    } catch (const CloudFailure &f) {
        EXPECT_EQ(f.code, 401);
    }
    // A 500 with an HTML body gives the retry text.
    backend.setFaults(QJsonObject{{QStringLiteral("htmlErrorRoutes"),
                                   QJsonArray{QStringLiteral("/rest/v1/rpc/halvo_shared_list")}}});
    try {
        http.request(QStringLiteral("rest/v1/rpc/halvo_shared_list"), "POST", QByteArray("{}"), std::nullopt);
        ADD_FAILURE();
    } catch (const CloudFailure &f) {
        EXPECT_EQ(f.code, 500);
        EXPECT_EQ(f.message, CloudFailure::retryText);
        EXPECT_FALSE(f.serverCode);
    }
    backend.setFaults({});

    // The system trust store does not know the test CA: no HTTP answer, no request body read.
    Link untrusted(backend.configuration(), QSslConfiguration::defaultConfiguration());
    EXPECT_THROW(untrusted.http.request(QStringLiteral("rest/v1/rpc/halvo_shared_list"), "POST",
                                 QByteArray("{}"), std::nullopt),
                 CloudTransportError);
}

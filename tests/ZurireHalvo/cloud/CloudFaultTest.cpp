// Answers the development server never gives: redirects, silence, non-HTTP bytes, a page
// position going back and a wrong push acknowledgement, from a local HTTPS fake.

#include "CloudFakeServer.h"
#include "CloudTestSupport.h"
#include "StreamedBody.h"

#include "sync/SyncStoreError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

namespace {

HalvoCloudConfiguration fakeConfiguration(const FakeTlsServer &fake)
{
    return HalvoCloudConfiguration::parse(
        R"({"protocolVersion":1,"publishableKey":"sb_publishable_fake","serviceURL":")"
        + fake.url().toString().toUtf8() + R"("})");
}

const char *const mismatchText =
    "版本记录不一致，已停止操作以保留原数据。 / Revision mismatch; original data retained.";

// A library space whose client talks to the backend only through the fake.
struct ProxiedSpace {
    ProxiedSpace(DevBackend &backend, FakeTlsServer &fake) : space(backend)
    {
        fake.upstream = QUrl(backend.url());
        fake.upstreamSsl = backend.ssl();
        space.route(R"({"protocolVersion":1,"publishableKey":")" + backend.key().toUtf8()
                        + R"(","serviceURL":")" + fake.url().toString().toUtf8() + R"("})",
                    fake.clientSsl());
    }
    std::string account() const { return space.store->account.toStdString(); }
    std::size_t pending() { return space.store->database()->pending(account(), 500).size(); }
    std::int64_t cursor() { return space.store->database()->cursor(account()); }

    Space space;
};

QByteArray withAcknowledged(const QByteArray &body, const std::function<void(QJsonArray &)> &change)
{
    QJsonObject o = QJsonDocument::fromJson(body).object();
    QJsonArray ids = o.value(QStringLiteral("acknowledged")).toArray();
    change(ids);
    o.insert(QStringLiteral("acknowledged"), ids);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The local HTTPS fake; `proxy()` adds a development backend that the client reaches only through
// it.
class CloudFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fake.ok())
            GTEST_SKIP() << "openssl could not make a certificate";
    }
    void proxy()
    {
        backend.emplace();
        ASSERT_TRUE(backend->ok());
        proxied.emplace(*backend, fake);
    }

    FakeTlsServer fake;
    std::optional<DevBackend> backend;
    std::optional<ProxiedSpace> proxied;
};

} // namespace

TEST_F(CloudFaults, RedirectsSilenceAndNonHttpAnswersFailWithoutFollowing)
{
    const QByteArray elsewhere = fake.url().toString().toUtf8() + "/elsewhere";
    fake.handler = [&](const FakeRequest &r) -> FakeTlsServer::Action {
        if (r.target.startsWith("/elsewhere"))
            return {FakeTlsServer::Action::write, FakeTlsServer::response(200, "OK", {}, "{}")};
        if (r.target.contains("/silent"))
            return {FakeTlsServer::Action::hold, {}};
        if (r.target.contains("/short"))
            return {FakeTlsServer::Action::write,
                    QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                               "Content-Length: 400\r\n\r\n{\"acknowledged\":[")};
        if (r.target.contains("/garbage"))
            return {FakeTlsServer::Action::write,
                    QByteArray("SSH-2.0-OpenSSH_9.6\r\n\x00\x01\x02\xff garbage", 31)};
        const int status = r.target.contains("/r307") ? 307 : r.target.contains("/r301") ? 301 : 302;
        return {FakeTlsServer::Action::write,
                FakeTlsServer::response(status, "Found", {{"Location", elsewhere}}, {})};
    };
    Link link(fakeConfiguration(fake), fake.clientSsl());
    HalvoCloudHTTP &http = link.http;
    std::vector<CloudTrace> &trace = link.trace;

    // A 3xx is a refused answer; the token went to the backend only, nothing to the Location.
    for (const char *path : {"rest/v1/rpc/r302", "rest/v1/rpc/r307", "rest/v1/rpc/r301"}) {
        fake.requests.clear();
        try {
            http.request(QString::fromLatin1(path), "POST", QByteArray("{}"), std::string("secret-token"));
            ADD_FAILURE() << path;
        } catch (const CloudFailure &f) {
            EXPECT_GE(f.code, 301) << path;
            EXPECT_LE(f.code, 307) << path;
            EXPECT_EQ(f.message, CloudFailure::retryText) << path;
        }
        ASSERT_EQ(fake.requests.size(), 1u) << path;
        EXPECT_TRUE(fake.requests[0].hasHeader("Authorization")) << path;
    }
    // Sign-in and renewal redirected: refused, and the password or refresh token not re-sent.
    fake.requests.clear();
    EXPECT_THROW(http.authenticate(QStringLiteral("a@example.com"), password, false), CloudFailure);
    HalvoCloudSession old;
    old.access_token = "access";
    old.refresh_token = "refresh";
    old.user.id = Uuid::random().text();
    EXPECT_THROW(http.refresh(old), SyncStoreError);
    EXPECT_EQ(fake.requests.size(), 2u);
    for (const auto &r : fake.requests)
        EXPECT_FALSE(r.target.startsWith("/elsewhere")) << r.target.constData();

    // Bytes that are no HTTP answer: a transport error, no status.
    trace.clear();
    EXPECT_THROW(http.request(QStringLiteral("rest/v1/rpc/garbage"), "POST", QByteArray("{}"),
                              std::string("secret-token")),
                 CloudTransportError);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].status, 0);

    // An answer whose connection closes before its body is complete: a transport error, never
    // the part that arrived.
    trace.clear();
    EXPECT_THROW(http.request(QStringLiteral("rest/v1/rpc/short"), "POST", QByteArray("{}"),
                              std::string("secret-token")),
                 CloudTransportError);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].status, 0);

    // A backend that never answers: the request's own time-out ends it. The fake drops the
    // connection only far later, as a bound for this test.
    bool dropped = false;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
        dropped = true;
        fake.dropAll();
    });
    bound.start(HalvoCloudHTTP::requestTimeoutMs * 3);
    EXPECT_THROW(http.request(QStringLiteral("rest/v1/rpc/silent"), "POST", QByteArray("{}"),
                              std::string("t")),
                 CloudTransportError);
    EXPECT_FALSE(dropped);
}

TEST_F(CloudFaults, APagePositionGoingBackIsRefusedAndTheStoredPositionKept)
{
    ASSERT_NO_FATAL_FAILURE(proxy());
    ProxiedSpace &s = *proxied;
    s.space.store->edit([](Library &l) { l.projects.push_back(sampleProject("Harbour", 1, 3)); });
    s.space.signIn(uniqueEmail("cursor"), password, true);
    s.space.run();
    ASSERT_EQ(s.space.store->state, QStringLiteral("synced")) << s.space.store->detail.toStdString();
    const std::int64_t stored = s.cursor();
    ASSERT_GT(stored, 1);
    const Library before = s.space.store->library;

    // Pages answering one below, and far below, the position asked for.
    for (const std::int64_t back : {std::int64_t(1), stored}) {
        s.space.store->edit([&](Library &l) { l.projects[0].title += "+"; });
        const std::size_t waiting = s.pending();
        ASSERT_GT(waiting, 0u);
        const Library edited = s.space.store->library;
        int pulls = 0;
        fake.rewrite = [&](const QByteArray &path, int status, const QByteArray &body) {
            if (status != 200 || !path.endsWith("/halvo_sync_pull_review"))
                return body;
            ++pulls;
            QJsonObject page = QJsonDocument::fromJson(body).object();
            page.insert(QStringLiteral("cursor"), double(stored - back));
            return QJsonDocument(page).toJson(QJsonDocument::Compact);
        };
        s.space.run();
        EXPECT_EQ(pulls, 1) << back;
        EXPECT_EQ(s.space.store->state, QStringLiteral("offline")) << back;
        EXPECT_EQ(s.space.store->detail, QString::fromUtf8(mismatchText)) << back;
        EXPECT_EQ(s.cursor(), stored) << back;
        EXPECT_EQ(s.pending(), waiting) << back;
        EXPECT_EQ(s.space.store->library, edited) << back;
        // The run stopped before its push: only the first run's batch went up.
        EXPECT_EQ(s.space.requests(QStringLiteral("/halvo_sync_push")).size(), 1u) << back;
    }
    // With honest pages the edits go up and the position moves on.
    fake.rewrite = {};
    s.space.run();
    EXPECT_EQ(s.space.store->state, QStringLiteral("synced")) << s.space.store->detail.toStdString();
    EXPECT_EQ(s.pending(), 0u);
    EXPECT_GT(s.cursor(), stored);
    EXPECT_NE(s.space.store->library, before);
}

TEST_F(CloudFaults, APushAcknowledgementNotNamingExactlyTheBatchEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(proxy());
    ProxiedSpace &s = *proxied;
    s.space.signIn(uniqueEmail("ack"), password, true);
    s.space.run();
    ASSERT_EQ(s.space.store->state, QStringLiteral("synced")) << s.space.store->detail.toStdString();

    struct Row {
        const char *name;
        std::function<void(QJsonArray &)> change;
        bool accepted;
    };
    const Row rows[] = {
        {"missing", [](QJsonArray &a) { a.removeLast(); }, false},
        {"extra", [](QJsonArray &a) { a.append(QString::fromStdString(Uuid::random().text())); }, false},
        {"duplicated", [](QJsonArray &a) { a.replace(a.size() - 1, a.first()); }, false},
        {"doubled", [](QJsonArray &a) { a.append(a.first()); }, false},
        {"empty", [](QJsonArray &a) { a = QJsonArray(); }, false},
        {"reordered", [](QJsonArray &a) {
             QJsonArray r;
             for (qsizetype i = a.size() - 1; i >= 0; --i)
                 r.append(a.at(i));
             a = r;
         }, true},
    };
    int n = 0;
    for (const Row &row : rows) {
        s.space.store->edit([&](Library &l) {
            l.projects.push_back(sampleProject("Batch " + std::to_string(++n), 1, 2));
        });
        const std::size_t waiting = s.pending();
        ASSERT_GE(waiting, 3u) << row.name;
        const Library edited = s.space.store->library;
        int pushes = 0;
        fake.rewrite = [&](const QByteArray &path, int status, const QByteArray &body) {
            if (status != 200 || !path.endsWith("/halvo_sync_push"))
                return body;
            ++pushes;
            return withAcknowledged(body, row.change);
        };
        s.space.run();
        fake.rewrite = {};
        EXPECT_EQ(pushes, 1) << row.name;
        if (row.accepted) {
            EXPECT_EQ(s.space.store->state, QStringLiteral("synced")) << row.name;
            EXPECT_EQ(s.pending(), 0u) << row.name;
            continue;
        }
        EXPECT_EQ(s.space.store->state, QStringLiteral("offline")) << row.name;
        EXPECT_EQ(s.space.store->detail, QString::fromUtf8(mismatchText)) << row.name;
        EXPECT_EQ(s.pending(), waiting) << row.name; // nothing of the batch marked
        EXPECT_EQ(s.space.store->library, edited) << row.name;
        // The next run sends the batch again and the backend takes the repeat.
        s.space.run();
        EXPECT_EQ(s.space.store->state, QStringLiteral("synced")) << row.name << ": "
                                                                  << s.space.store->detail.toStdString();
        EXPECT_EQ(s.pending(), 0u) << row.name;
    }
    EXPECT_EQ(s.space.store->library.projects.size(), std::size(rows));
}

// A medium answered with a body far over the media limit, announced as 3 GiB or with no length:
// the download is aborted early, while only a small part has been sent, and refused as missing.
TEST_F(CloudFaults, AHugeMediumIsAbortedWhileItArrives)
{
    constexpr qint64 served = 160 * 1024 * 1024; // what the fake would send in all
    for (const bool announced : {true, false}) {
        fake.handler = [&](const FakeRequest &) {
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
            if (announced)
                head += "Content-Length: 3221225472\r\n";
            head += "Connection: close\r\n\r\n";
            return FakeTlsServer::Action{FakeTlsServer::Action::stream, head, served};
        };
        Link link(fakeConfiguration(fake), fake.clientSsl());
        const std::string key(64, 'a');
        try {
            link.http.image(key, Uuid::random().text(), "token", false);
            ADD_FAILURE() << "a medium over the limit was taken";
        } catch (const HalvoError &e) {
            EXPECT_EQ(e.errorCase(), HalvoError::Case::missingMedia);
        }
        ASSERT_FALSE(fake.streams.empty());
        waitUntil([&] { return fake.streams.back()->ended; }, 10000);
        EXPECT_TRUE(fake.streams.back()->ended);
        // What was sent is the limit (25,000,000 bytes) plus what the sockets hold in between.
        EXPECT_LT(fake.streams.back()->sent, 64 * 1024 * 1024) << (announced ? "announced" : "unannounced");
    }
}

// Requests spaced per host, with a watchdog counted from the moment a request is sent.

#include "LookupFakeServer.h"
#include "StreamedBody.h"

#include "platform/HttpQueue.h"

#include <QNetworkAccessManager>
#include <QTest>
#include <gtest/gtest.h>

using namespace halvo;
using namespace std::chrono_literals;

namespace {

QNetworkRequest to(const QUrl &base, const char *path)
{
    QUrl url = base;
    url.setPath(QLatin1String(path));
    return QNetworkRequest(url);
}

} // namespace

TEST(HttpQueue, OneHostWaitsItsTurnOthersDoNot)
{
    test::LookupFakeServer slow, other;
    slow.handler = other.handler = [](const test::LookupRequest &) { return test::LookupFakeServer::Answer{200, "[]"}; };
    QNetworkAccessManager manager;
    HttpQueue queue(manager, 1h);
    std::vector<HttpAnswer> answers;
    auto keep = [&](HttpAnswer a) { answers.push_back(a); };
    auto first = queue.get(to(slow.url(), "/a"), 10s, keep);
    auto second = queue.get(to(slow.url(), "/b"), 10s, keep);
    auto elsewhere = queue.get(to(other.url(), "/c"), 10s, keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(answers.size(), 2u);
    ASSERT_EQ(slow.requests.size(), 1u);
    EXPECT_EQ(slow.requests[0].path, QStringLiteral("/a"));
    EXPECT_EQ(other.requests.size(), 1u);
    second.reset(); // withdrawn while waiting: never sent, never reported
}

TEST(HttpQueue, WatchdogStartsWhenSent)
{
    test::LookupFakeServer server;
    server.handler = [](const test::LookupRequest &) { return test::LookupFakeServer::Answer{200, {}, true}; };
    QNetworkAccessManager manager;
    HttpQueue queue(manager, 500ms);
    std::vector<HttpAnswer> answers;
    auto keep = [&](HttpAnswer a) { answers.push_back(a); };
    auto first = queue.get(to(server.url(), "/a"), 300ms, keep);
    auto second = queue.get(to(server.url(), "/b"), 300ms, keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 10000));
    EXPECT_EQ(server.requests.size(), 2u); // the second was sent although it waited longer than its watchdog
    for (const HttpAnswer &answer : answers)
        EXPECT_EQ(answer.kind, HttpAnswer::Kind::timedOut);
}

// An answer far over the bound, announced as 3 GiB or with no length at all: the reply is
// aborted early, while only a small part of the body has been sent, and reported as failed.
TEST(HttpQueue, AHugeAnswerIsAbortedWhileItArrives)
{
    constexpr qint64 served = 128 * 1024 * 1024; // what the fake would send in all
    for (const std::optional<qint64> length : {std::optional<qint64>(3LL << 30), std::optional<qint64>()}) {
        test::LookupFakeServer server;
        server.handler = [&](const test::LookupRequest &) {
            test::LookupFakeServer::Answer answer{200, {}};
            answer.streamBytes = served;
            answer.announcedLength = length;
            return answer;
        };
        QNetworkAccessManager manager;
        HttpQueue queue(manager, 0ms);
        std::vector<HttpAnswer> answers;
        auto ticket = queue.get(to(server.url(), "/search"), 60s, [&](HttpAnswer a) { answers.push_back(a); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 60000));
        ASSERT_EQ(server.streams.size(), 1u);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.streams[0]->ended; }, 10000));
        // What was sent is the bound plus what the sockets hold in between.
        EXPECT_LT(server.streams[0]->sent, 32 * 1024 * 1024) << (length ? "announced" : "unannounced");
        EXPECT_EQ(answers[0].kind, HttpAnswer::Kind::failed);
        EXPECT_TRUE(answers[0].body.isEmpty());
    }
}

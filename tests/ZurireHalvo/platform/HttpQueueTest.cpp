// Requests spaced per host, with a watchdog counted from the moment a request is sent.

#include "LookupFakeServer.h"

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

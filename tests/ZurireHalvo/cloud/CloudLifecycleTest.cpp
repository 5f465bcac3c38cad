#include "CloudTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

namespace {

void waitUntil(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(CloudLifecycle, PausingDuringThePushEndsTheRunPendingAtTheNextBatch)
{
    DevBackend backend;
    ASSERT_TRUE(backend.ok());
    Space a(backend);
    a.store->edit([&](Library &l) { l.projects.push_back(sampleProject("Slow", 1, 30)); });
    a.signIn(uniqueEmail("pause"), password, true);
    const std::string account = a.store->account.toStdString();
    const std::size_t waiting = a.store->database()->pending(account, 500).size();
    ASSERT_GT(waiting, 200u);
    ASSERT_LT(waiting, 500u);
    backend.setFaults(QJsonObject{{QStringLiteral("delayMs"),
                                   QJsonObject{{QStringLiteral("/rest/v1/rpc/halvo_sync_push"), 400}}}});
    bool paused = false;
    a.sync->resume();
    EXPECT_TRUE(a.sync->loopActive());
    // Pause once the first batch is on its way.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!paused && !a.requests(QStringLiteral("/halvo_sync_push")).empty()) {
            paused = true;
            a.sync->pause();
        }
    });
    // The trace fills while the run waits on its requests; a timer checks it from there.
    poll.start(10);
    waitUntil([&] { return paused && !a.sync->running(); });
    poll.stop();
    ASSERT_TRUE(paused);
    EXPECT_EQ(a.store->state, QStringLiteral("pending"));
    EXPECT_FALSE(a.sync->syncEnabled());
    EXPECT_FALSE(a.sync->loopActive());
    const std::size_t left = a.store->database()->pending(account, 500).size();
    EXPECT_LT(left, waiting);
    EXPECT_GT(left, 0u);
    // No further run starts on its own.
    const auto sent = a.trace.size();
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(a.trace.size(), sent);
}

TEST(CloudLifecycle, ADebouncedRunDuringASharingRequestNeverFailsIt)
{
    DevBackend backend;
    ASSERT_TRUE(backend.ok());
    Space owner(backend);
    const Project project = sampleProject("Shared", 1, 2);
    owner.store->edit([&](Library &l) { l.projects.push_back(project); });
    owner.signIn(uniqueEmail("race"), password, true);
    owner.run();
    owner.sync->suspend();
    // Every pull answers late, so the debounce fires while the preliminary run waits.
    backend.setFaults(QJsonObject{{QStringLiteral("delayMs"),
                                   QJsonObject{{QStringLiteral("/rest/v1/rpc/halvo_sync_pull_review"), 600}}}});
    owner.store->edit([&](Library &l) { l.projects[0].notes = "before publishing"; });
    owner.sync->schedule();
    EXPECT_NO_THROW(owner.sync->publishProject(project.id));
    ASSERT_EQ(owner.store->access.size(), 1u);
    EXPECT_EQ(owner.store->access[0].role, "owner");
    EXPECT_FALSE(owner.sync->running());
    EXPECT_FALSE(owner.store->syncing);
    backend.setFaults({});
    owner.sync->suspend();
}

TEST(CloudLifecycle, TheLastAllowedBatchFailsTheRunOnlyWhenOperationsRemain)
{
    DevBackend backend;
    ASSERT_TRUE(backend.ok());
    Space a(backend);
    a.store->edit([&](Library &l) { l.projects.push_back(sampleProject("Batches", 1, 10)); });
    a.signIn(uniqueEmail("batches"), password, true);
    const std::string account = a.store->account.toStdString();
    const auto pending = [&] { return a.store->database()->pending(account, 500).size(); };
    // Exactly a whole number of batches.
    for (int i = 0; pending() % 100 != 0 && i < 300; ++i)
        a.store->edit([&](Library &l) { l.projects[0].notes = "note " + std::to_string(i); });
    const std::size_t total = pending();
    ASSERT_EQ(total % 100, 0u);
    ASSERT_GE(total, 100u);
    const int batches = int(total / 100);

    // The limit is reached with nothing left: an ordinary end.
    a.sync->suspend();
    a.makeClient(batches);
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    EXPECT_EQ(pending(), 0u);

    // One operation more than the limit allows: the run fails with the size text, keeps it
    // pending, and the next run sends it.
    a.sync->suspend();
    a.makeClient(1);
    for (int i = 0; i < 101 && pending() < 101; ++i)
        a.store->edit([&](Library &l) { l.projects[0].notes = "more " + std::to_string(i); });
    ASSERT_GT(pending(), 100u);
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("offline"));
    EXPECT_EQ(a.store->detail.toStdString(), std::string(HalvoError::tooLarge().what()));
    EXPECT_GT(pending(), 0u);
    a.run();
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(a.store->state, QStringLiteral("synced"));
}

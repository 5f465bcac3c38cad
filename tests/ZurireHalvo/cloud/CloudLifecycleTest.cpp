#include "CloudBackendTest.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using CloudLifecycle = BackendTest;

TEST_F(CloudLifecycle, PausingDuringThePushEndsTheRunPendingAtTheNextBatch)
{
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

TEST_F(CloudLifecycle, ADebouncedRunDuringASharingRequestNeverFailsIt)
{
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

TEST_F(CloudLifecycle, TheLastAllowedBatchFailsTheRunOnlyWhenOperationsRemain)
{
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

// Pausing while a loop run waits for a late answer aborts that request: the run ends "pending"
// at once, after the "paused", and keeps everything the aborted step would have changed.
TEST_F(CloudLifecycle, PausingAbortsTheRequestInFlightAndLosesNothing)
{
    // Another device of the account has sent a project.
    Space a(backend);
    const Project remote = sampleProject("Remote", 1, 3);
    a.store->edit([&](Library &l) { l.projects.push_back(remote); });
    const QString email = uniqueEmail("abort");
    a.signIn(email, password, true);
    a.run();
    ASSERT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    a.sync->suspend();

    // This device has a project with an image to send.
    Space b(backend);
    const QByteArray imageBytes(200'000, 'p');
    const std::string imageKey = b.store->addImage(imageBytes);
    Project local = sampleProject("Local", 1, 2);
    local.acts[0].shots[0].imageKey = imageKey;
    b.store->edit([&](Library &l) { l.projects.push_back(local); });
    b.sync->login(email, password, false);
    ASSERT_TRUE(b.sync->session()) << b.store->detail.toStdString();
    b.enable();
    b.sync->suspend();
    const std::string account = b.store->account.toStdString();
    const std::string transferKey = "upload/" + account + "/" + imageKey;
    const auto pending = [&] { return b.store->database()->pending(account, 500).size(); };
    const auto cursor = [&] { return b.store->database()->cursor(account); };
    const std::size_t waiting = pending();
    ASSERT_GT(waiting, 0u);

    // Switches sync on with `route` answering late, pauses once the request `before` has its
    // answer, and returns the requests of the run, which must end with the aborted one.
    const auto abortedRun = [&](const char *route, const std::function<bool(const CloudTrace &)> &before) {
        backend.setFaults(QJsonObject{
            {QStringLiteral("delayMs"), QJsonObject{{QString::fromLatin1(route), 20000}}}});
        const std::size_t first = b.trace.size();
        const QString detail = b.store->detail;
        bool paused = false;
        b.onTrace = [&](const CloudTrace &t) {
            if (!paused && before(t)) {
                paused = true;
                QTimer::singleShot(0, [&] { b.sync->pause(); });
            }
        };
        b.enable();
        waitUntil([&] { return paused && !b.sync->running(); });
        b.onTrace = {};
        backend.setFaults({});
        EXPECT_TRUE(paused) << route;
        EXPECT_EQ(b.store->state, QStringLiteral("pending")) << route;
        EXPECT_EQ(b.store->detail, detail) << route;
        const auto &states = b.store->states;
        EXPECT_GE(states.size(), 3u);
        if (states.size() >= 3) {
            EXPECT_EQ(states[states.size() - 3], QStringLiteral("syncing")) << route;
            EXPECT_EQ(states[states.size() - 2], QStringLiteral("paused")) << route;
        }
        EXPECT_FALSE(b.sync->syncEnabled());
        EXPECT_FALSE(b.sync->loopActive());
        std::vector<CloudTrace> run(b.trace.begin() + std::ptrdiff_t(first), b.trace.end());
        EXPECT_FALSE(run.empty()) << route;
        if (!run.empty()) {
            const QString routePrefix = QString::fromLatin1(route).section(QLatin1Char(':'), 0, 0);
            EXPECT_TRUE(run.back().path.startsWith(routePrefix)) << route << " " << run.back().path.toStdString();
            EXPECT_EQ(run.back().status, 0) << route;
        }
        return run;
    };

    // A pull page: the stored position stays and nothing is received.
    abortedRun("/rest/v1/rpc/halvo_sync_pull_review",
               [](const CloudTrace &t) { return t.path.endsWith(QStringLiteral("/halvo_shared_overview")); });
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(b.store->receiveCalls, 0);
    EXPECT_FALSE(projectOf(b.store->library, remote.id));
    EXPECT_EQ(pending(), waiting);

    // An image chunk: the resume address stays kept; the completed pull stays applied.
    abortedRun("/storage/v1/upload/resumable/:id", [](const CloudTrace &t) {
        return t.method == "POST" && t.path.endsWith(QStringLiteral("/storage/v1/upload/resumable"));
    });
    const auto kept = b.store->database()->transferValue(transferKey);
    ASSERT_TRUE(kept);
    const QUrl address(QString::fromStdString(*kept));
    EXPECT_TRUE(address.path().startsWith(QStringLiteral("/storage/v1/upload/resumable/")));
    EXPECT_GT(cursor(), 0);
    EXPECT_TRUE(projectOf(b.store->library, remote.id));
    EXPECT_EQ(pending(), waiting);

    // A push: the upload resumed at the kept address and finished, the operations stay pending.
    const auto pushed = abortedRun("/rest/v1/rpc/halvo_sync_push", [](const CloudTrace &t) {
        return t.method == "GET" && t.path.contains(QStringLiteral("/storage/v1/object/")) && t.status == 200;
    });
    bool head = false, created = false;
    for (const auto &t : pushed) {
        head = head || (t.method == "HEAD" && t.path == address.path());
        created = created || (t.method == "POST" && t.path.endsWith(QStringLiteral("/resumable")));
    }
    EXPECT_TRUE(head);
    EXPECT_FALSE(created);
    EXPECT_FALSE(b.store->database()->transferValue(transferKey));
    EXPECT_EQ(backend.count("objects"), 1);
    EXPECT_EQ(pending(), waiting);

    // The next run sends the operations, not the image, and the other device receives both.
    b.enable();
    b.sync->suspend();
    const std::size_t first = b.trace.size();
    b.run(false);
    EXPECT_EQ(b.store->state, QStringLiteral("synced")) << b.store->detail.toStdString();
    EXPECT_EQ(pending(), 0u);
    for (std::size_t i = first; i < b.trace.size(); ++i)
        EXPECT_FALSE(b.trace[i].path.contains(QStringLiteral("/upload/resumable"))) << b.trace[i].path.toStdString();
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    EXPECT_TRUE(projectOf(a.store->library, local.id));
    QFile received(a.dir.filePath(QStringLiteral("Media/") + QString::fromStdString(imageKey)));
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_EQ(received.readAll(), imageBytes);
}

// A renewal spends the refresh token on the backend, so pausing while it is answered late
// waits for it: the renewed session is kept and the run stops before its next request.
TEST_F(CloudLifecycle, PausingDuringATokenRenewalKeepsTheRenewedSession)
{
    Space a(backend);
    a.signIn(uniqueEmail("renew"), password, true);
    ASSERT_TRUE(a.sync->session()) << a.store->detail.toStdString();
    a.sync->suspend();
    HalvoCloudSession due = *a.sync->session();
    due.expires_at = 0.0;
    a.vault->save(due, a.sync->vaultKey());
    a.makeClient();
    ASSERT_EQ(a.sync->session(), std::optional<HalvoCloudSession>(due));

    backend.setFaults(QJsonObject{
        {QStringLiteral("delayMs"), QJsonObject{{QStringLiteral("/auth/v1/token"), 1500}}}});
    const std::size_t first = a.trace.size();
    bool paused = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!paused && a.sync->running()) {
            paused = true;
            a.sync->pause();
        }
    });
    poll.start(10);
    a.sync->resume();
    waitUntil([&] { return paused && !a.sync->running(); });
    poll.stop();
    backend.setFaults({});
    ASSERT_TRUE(paused);
    EXPECT_EQ(a.store->state, QStringLiteral("pending"));
    ASSERT_EQ(a.trace.size(), first + 1);
    EXPECT_EQ(a.trace.back().path, QStringLiteral("/auth/v1/token"));
    EXPECT_EQ(a.trace.back().status, 200);
    ASSERT_TRUE(a.sync->session());
    EXPECT_NE(a.sync->session()->refresh_token, due.refresh_token);
    EXPECT_EQ(a.vault->load(a.sync->vaultKey()), a.sync->session());

    // The renewed session carries the next run.
    a.enable();
    a.sync->suspend();
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
}

// The store going away while a loop run waits for an answer: the client is detached and
// destroyed from inside that wait; the run unwinds without touching it, and the folder keeps
// everything for the next client.
TEST_F(CloudLifecycle, AClientDestroyedDuringARequestEndsItsRunQuietly)
{
    Space a(backend);
    a.store->edit([&](Library &l) { l.projects.push_back(sampleProject("Closing", 1, 2)); });
    a.signIn(uniqueEmail("closing"), password, true);
    ASSERT_TRUE(a.sync->session()) << a.store->detail.toStdString();
    a.sync->suspend();
    const std::string account = a.store->account.toStdString();
    const std::size_t waiting = a.store->database()->pending(account, 500).size();
    ASSERT_GT(waiting, 0u);

    backend.setFaults(QJsonObject{{QStringLiteral("delayMs"),
                                   QJsonObject{{QStringLiteral("/rest/v1/rpc/halvo_sync_pull_review"), 20000}}}});
    bool closed = false;
    a.onTrace = [&](const CloudTrace &t) {
        if (!closed && t.path.endsWith(QStringLiteral("/halvo_shared_overview"))) {
            closed = true;
            QTimer::singleShot(0, [&] {
                a.sync->detachStore();
                a.sync.reset();
            });
        }
    };
    a.sync->resume();
    waitUntil([&] { return closed && !a.sync; });
    a.onTrace = {};
    backend.setFaults({});
    ASSERT_TRUE(closed);
    ASSERT_FALSE(a.sync);
    EXPECT_EQ(a.store->database()->pending(account, 500).size(), waiting);
    EXPECT_EQ(a.store->database()->cursor(account), 0);

    a.makeClient();
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    EXPECT_EQ(a.store->database()->pending(account, 500).size(), 0u);
}

// The debounced run after a local change is aborted the same way as a loop run.
TEST_F(CloudLifecycle, PausingAbortsADebouncedRunToo)
{
    Space a(backend);
    a.store->edit([&](Library &l) { l.projects.push_back(sampleProject("Debounce", 1, 2)); });
    a.signIn(uniqueEmail("debounce"), password, true);
    waitUntil([&] { return a.store->state == QStringLiteral("synced"); });
    ASSERT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    ASSERT_TRUE(a.sync->loopActive());
    ASSERT_FALSE(a.sync->running());
    const std::string account = a.store->account.toStdString();
    a.store->edit([&](Library &l) { l.projects[0].notes = "after the loop run"; });
    const std::size_t waiting = a.store->database()->pending(account, 500).size();
    ASSERT_GT(waiting, 0u);

    backend.setFaults(QJsonObject{{QStringLiteral("delayMs"),
                                   QJsonObject{{QStringLiteral("/rest/v1/rpc/halvo_sync_pull_review"), 20000}}}});
    bool paused = false;
    a.onTrace = [&](const CloudTrace &t) {
        if (!paused && t.path.endsWith(QStringLiteral("/halvo_shared_overview"))) {
            paused = true;
            QTimer::singleShot(0, [&] { a.sync->pause(); });
        }
    };
    a.sync->schedule();
    ASSERT_TRUE(a.sync->debouncePending());
    waitUntil([&] { return paused && !a.sync->running(); });
    a.onTrace = {};
    backend.setFaults({});
    ASSERT_TRUE(paused);
    EXPECT_EQ(a.store->state, QStringLiteral("pending"));
    ASSERT_FALSE(a.trace.empty());
    EXPECT_TRUE(a.trace.back().path.endsWith(QStringLiteral("/halvo_sync_pull_review")));
    EXPECT_EQ(a.trace.back().status, 0);
    EXPECT_EQ(a.store->database()->pending(account, 500).size(), waiting);
    EXPECT_FALSE(a.sync->debouncePending());
    EXPECT_FALSE(a.sync->loopActive());
}

// Signing out while a run is under way: the run writes no session and no end state after the
// sign-out, and the session stops working on the server.

#include "CloudTestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

namespace {

const std::string signedOutText = "Signed out. Local data and pending changes are retained.";

// What a sign-out left behind, read when the run it interrupted has ended.
struct SignedOut {
    bool done = false;
    std::size_t states = 0; // state words written up to the sign-out
    std::size_t requests = 0; // requests traced up to the sign-out
    HalvoCloudSession session;
    QString account;
};

// Signs out from inside the run's wait and records what the run had written by then.
void signOut(Space &space, SignedOut &out)
{
    out.done = true;
    out.session = *space.sync->session();
    out.account = space.store->account;
    out.requests = space.trace.size();
    space.sync->logout();
    out.states = space.store->states.size();
}

// The client is signed out as sign-out left it, on this device and on the server.
void expectSignedOut(Space &space, DevBackend &backend, const SignedOut &out, const char *what)
{
    ASSERT_TRUE(out.done) << what;
    EXPECT_FALSE(space.sync->running()) << what;
    EXPECT_FALSE(space.sync->session()) << what;
    EXPECT_EQ(space.vault->items.count(space.sync->vaultKey()), 0u) << what;
    EXPECT_EQ(space.store->state.toStdString(), "local") << what;
    EXPECT_EQ(space.store->states.size(), out.states) << what << ": a state written after the sign-out: "
                                                      << space.store->states.back().toStdString();
    EXPECT_EQ(space.store->detail.toStdString(), signedOutText) << what;
    EXPECT_TRUE(space.store->account.isEmpty()) << what;
    EXPECT_EQ(backend.liveTokens(out.account), 0) << what;
    // The next launch starts signed out.
    space.makeClient();
    EXPECT_FALSE(space.sync->session()) << what;
}

// Adds the project, signs up and stops the loop; the number of operations waiting to go up
// (none when the sign-up failed).
std::size_t signedUpWith(Space &space, const Project &project, const char *tag)
{
    space.store->edit([&](Library &l) { l.projects.push_back(project); });
    space.signIn(uniqueEmail(tag), password, true);
    space.sync->suspend();
    if (!space.sync->session())
        return 0;
    return space.store->database()->pending(space.store->account.toStdString(), 500).size();
}

} // namespace

// A renewal answered after the sign-out: the renewed session is neither kept nor usable, for a
// loop run and a run the user started alike.
TEST(CloudSignOut, ARenewalAnsweredAfterSignOutKeepsNoSession)
{
    DevBackend backend(QJsonObject{{QStringLiteral("accessTtlSeconds"), 1}});
    ASSERT_TRUE(backend.ok());
    for (const bool userInitiated : {false, true}) {
        const char *what = userInitiated ? "user run" : "loop run";
        Space a(backend);
        const std::size_t waiting = signedUpWith(a, sampleProject("Renewal", 1, 2), "renewal");
        ASSERT_GT(waiting, 0u) << a.store->detail.toStdString();
        const std::string account = a.store->account.toStdString();

        // Every run renews (the access token lives one second); the renewal is answered late.
        backend.setFaults(QJsonObject{
            {QStringLiteral("delayMs"), QJsonObject{{QStringLiteral("/auth/v1/token"), 1500}}}});
        SignedOut out;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!out.done && a.sync->running())
                signOut(a, out);
        });
        poll.start(10);
        if (userInitiated)
            a.run();
        else
            a.sync->resume();
        waitUntil([&] { return out.done && !a.sync->running(); });
        poll.stop();
        backend.setFaults({});
        // After the sign-out only the renewal and the sign-out's own requests were answered.
        ASSERT_GT(a.trace.size(), out.requests) << what;
        for (std::size_t i = out.requests; i < a.trace.size(); ++i)
            EXPECT_TRUE(a.trace[i].path.startsWith(QStringLiteral("/auth/v1/"))) << what << " "
                                                                                 << a.trace[i].path.toStdString();
        EXPECT_EQ(a.store->database()->pending(account, 500).size(), waiting) << what;
        expectSignedOut(a, backend, out, what);
    }

    // With no run, after the access token has expired: its refresh token is revoked too.
    Space b(backend);
    b.signIn(uniqueEmail("expired"), password, true);
    ASSERT_TRUE(b.sync->session()) << b.store->detail.toStdString();
    b.sync->suspend();
    waitUntil([] { return false; }, 1500);
    SignedOut out;
    signOut(b, out);
    expectSignedOut(b, backend, out, "expired access token");
}

// A run the user started, signed out while it pushes or uploads: the request in flight is
// aborted, nothing more is sent, everything stays pending and the old tokens are refused.
TEST(CloudSignOut, AUserRunSignedOutDuringAPushOrAnUploadStops)
{
    DevBackend backend;
    ASSERT_TRUE(backend.ok());
    struct Case {
        const char *route;                              // answered late
        std::function<bool(const CloudTrace &)> before; // the request answered just before it
        bool image;
    };
    const std::vector<Case> cases = {
        {"/rest/v1/rpc/halvo_sync_push",
         [](const CloudTrace &t) { return t.path.endsWith(QStringLiteral("/halvo_sync_pull_review")); }, false},
        {"/storage/v1/upload/resumable/:id",
         [](const CloudTrace &t) {
             return t.method == "POST" && t.path.endsWith(QStringLiteral("/storage/v1/upload/resumable"));
         },
         true},
    };
    for (const Case &c : cases) {
        Space a(backend);
        Project project = sampleProject("Going up", 1, 2);
        if (c.image)
            project.acts[0].shots[0].imageKey = a.store->addImage(QByteArray(300'000, 'i'));
        const std::size_t waiting = signedUpWith(a, project, "signout");
        ASSERT_GT(waiting, 0u) << a.store->detail.toStdString();
        const std::string account = a.store->account.toStdString();

        backend.setFaults(QJsonObject{
            {QStringLiteral("delayMs"), QJsonObject{{QString::fromLatin1(c.route), 20000}}}});
        SignedOut out;
        a.onTrace = [&](const CloudTrace &t) {
            if (!out.done && c.before(t))
                QTimer::singleShot(0, [&] {
                    if (!out.done)
                        signOut(a, out);
                });
        };
        a.run();
        a.onTrace = {};
        backend.setFaults({});

        // The request in flight was aborted; besides it only the sign-out itself went out.
        const QString routePrefix = QString::fromLatin1(c.route).section(QLatin1Char(':'), 0, 0);
        int aborted = 0, signOuts = 0;
        for (std::size_t i = out.requests; i < a.trace.size(); ++i) {
            const CloudTrace &t = a.trace[i];
            if (t.path.startsWith(routePrefix) && t.status == 0)
                ++aborted;
            else if (t.path == QStringLiteral("/auth/v1/logout") && t.status == 204)
                ++signOuts;
            else
                ADD_FAILURE() << c.route << ": sent after the sign-out: " << t.path.toStdString() << " " << t.status;
        }
        EXPECT_EQ(aborted, 1) << c.route;
        EXPECT_EQ(signOuts, 1) << c.route;
        EXPECT_EQ(a.store->database()->pending(account, 500).size(), waiting) << c.route;
        expectSignedOut(a, backend, out, c.route);

        // The old tokens are refused.
        Link link(backend);
        try {
            link.http.request(QStringLiteral("auth/v1/user"), "GET", std::nullopt, out.session.access_token);
            ADD_FAILURE() << c.route << ": the access token still works";
        } catch (const CloudFailure &f) {
            EXPECT_EQ(f.code, 401) << c.route;
        }
        EXPECT_THROW(link.http.refresh(out.session), SyncStoreError) << c.route;
    }
}

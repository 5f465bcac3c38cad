#include "CloudBackendTest.h"

#include "model/Codec.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using CloudSync = BackendTest;

namespace {

std::string account(const Space &s)
{
    return s.store->account.toStdString();
}

std::size_t pendingCount(Space &s)
{
    return s.store->database()->pending(account(s), 500).size();
}

const Project *projectOf(const Space &s, const Uuid &id)
{
    return halvo::test::projectOf(s.store->library, id);
}

std::vector<std::int64_t> pulledAfter(const Space &s)
{
    std::vector<std::int64_t> out;
    for (const auto &t : s.requests(QStringLiteral("/halvo_sync_pull_review")))
        out.push_back(parseJson(t.body.toStdString())["after_seq"].get<std::int64_t>());
    return out;
}

} // namespace

TEST_F(CloudSync, TwoLibrarySpacesOfOneAccountConvergeThroughTheServer)
{
    Space a(backend);
    const QByteArray imageBytes(300'000, 'i');
    const std::string imageKey = a.store->addImage(imageBytes);
    Project project = sampleProject("Night Exterior", 3, 150);
    project.acts[0].shots[0].imageKey = imageKey;
    const Uuid projectID = project.id;
    a.store->edit([&](Library &l) { l.projects.push_back(project); });
    const QString email = uniqueEmail("pair");
    a.signIn(email, password, true);
    ASSERT_EQ(a.store->state, QStringLiteral("pending"));
    const std::size_t operations = pendingCount(a) + a.store->database()->pending(account(a), 500).size() * 0;
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    EXPECT_TRUE(a.store->detail.startsWith(QStringLiteral("Last completed: ")));
    EXPECT_EQ(pendingCount(a), 0u);
    const int stored = backend.count("ops");
    EXPECT_GT(stored, 1000);
    // Batches of at most 100 operations.
    for (const auto &t : a.requests(QStringLiteral("/halvo_sync_push")))
        EXPECT_LE(parseJson(t.body.toStdString())["payloads"].size(), 100u);
    EXPECT_EQ(a.requests(QStringLiteral("/halvo_sync_push")).size(), std::size_t((stored + 99) / 100));
    EXPECT_GT(operations, 0u);

    // The second space pulls every page and the image.
    Space b(backend);
    b.signIn(email, password, false);
    b.run();
    EXPECT_EQ(b.store->state, QStringLiteral("synced")) << b.store->detail.toStdString();
    ASSERT_TRUE(projectOf(b, projectID));
    EXPECT_EQ(projectOf(b, projectID)->acts.size(), 3u);
    EXPECT_EQ(b.store->library, a.store->library);
    const auto after = pulledAfter(b);
    ASSERT_GE(after.size(), 4u); // first pull: several pages; second pull: one
    EXPECT_EQ(after[0], 0);
    for (std::size_t i = 1; i + 1 < after.size(); ++i)
        EXPECT_GT(after[i], after[i - 1]);
    QFile media(QDir(b.store->root()).filePath(QStringLiteral("Media/") + QString::fromStdString(imageKey)));
    ASSERT_TRUE(media.open(QIODevice::ReadOnly));
    EXPECT_EQ(media.readAll(), imageBytes);

    // Both edit the same field: a conflict, settled on one side, converges on both.
    a.store->edit([&](Library &l) { l.projects[0].title = "Night Exterior A"; });
    b.store->edit([&](Library &l) { l.projects[0].title = "Night Exterior B"; });
    a.run();
    b.run();
    EXPECT_EQ(b.store->state, QStringLiteral("conflict")) << b.store->detail.toStdString();
    ASSERT_EQ(b.store->conflicts.size(), 1u);
    const SyncConflict conflict = b.store->conflicts[0];
    const SyncProjection settled = b.store->database()->resolve(account(b), conflict, conflict.variants[0].value);
    b.store->library = b.store->saved = settled.library;
    b.store->conflicts = settled.conflicts;
    b.run();
    a.run();
    EXPECT_EQ(b.store->state, QStringLiteral("synced"));
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    EXPECT_EQ(a.store->library, b.store->library);
    EXPECT_EQ(pendingCount(a), 0u);
    EXPECT_EQ(pendingCount(b), 0u);
}

TEST_F(CloudSync, ViewersNeverPushAndHeldSharedProjectsWaitForTheUser)
{
    Space owner(backend);
    const Project project = sampleProject("Shared Film", 1, 3);
    Uuid shared;
    ASSERT_NO_FATAL_FAILURE(publishAsOwner(owner, project, "owner", shared));
    EXPECT_EQ(owner.store->access[0].role, "owner");

    Space viewer(backend);
    const QString viewerEmail = uniqueEmail("member");
    viewer.signIn(viewerEmail, password, true);
    ASSERT_TRUE(viewer.sync->session()) << viewer.store->detail.toStdString();
    viewer.run();
    // Capital letters and spaces around the identity are trimmed away before it is sent.
    owner.sync->setMember(shared, QStringLiteral("  ") + viewerEmail.toUpper() + QStringLiteral("\n"),
                          QStringLiteral("viewer"));
    const auto sent = owner.requests(QStringLiteral("/halvo_shared_set_member"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(parseJson(sent[0].body.toStdString())["identity"], viewerEmail.toStdString());
    const auto members = owner.sync->members(shared);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_THROW(owner.sync->setMember(shared, viewerEmail, QStringLiteral("owner")), CloudSharingRefusal);

    viewer.run(true);
    ASSERT_TRUE(projectOf(viewer, project.id)) << viewer.store->detail.toStdString();
    ASSERT_EQ(viewer.store->access.size(), 1u);
    EXPECT_EQ(viewer.store->access[0].role, "viewer");

    // The viewer's local edit stays local.
    const int before = backend.count("ops");
    viewer.store->edit([&](Library &l) { l.projects[0].notes = "viewer note"; });
    viewer.run(true);
    EXPECT_EQ(viewer.store->state, QStringLiteral("restricted")) << viewer.store->detail.toStdString();
    EXPECT_EQ(backend.count("ops"), before);
    EXPECT_GT(pendingCount(viewer), 0u);

    // The owner's change is held back by automatic runs, with the stored position kept.
    owner.store->edit([&](Library &l) { l.projects[0].director = "Owner Director"; });
    owner.run(false);
    const std::int64_t cursorBefore = viewer.store->database()->cursor(account(viewer));
    viewer.trace.clear();
    viewer.run(false);
    EXPECT_EQ(viewer.store->state, QStringLiteral("updates")) << viewer.store->detail.toStdString();
    EXPECT_EQ(viewer.store->database()->cursor(account(viewer)), cursorBefore);
    EXPECT_NE(projectOf(viewer, project.id)->director, "Owner Director");
    EXPECT_GT(viewer.sync->heldCacheSize(), 0u);
    EXPECT_TRUE(viewer.requests(QStringLiteral("/halvo_shared_review_accept")).empty());
    // The next pull asks only for what follows the held operations.
    const auto firstPull = pulledAfter(viewer);
    ASSERT_GE(firstPull.size(), 2u);
    EXPECT_EQ(firstPull[0], cursorBefore);
    EXPECT_GT(firstPull[1], cursorBefore);

    // An automatic run stopped during its pull keeps them: the next pull still starts after them.
    const std::size_t held = viewer.sync->heldCacheSize();
    backend.setFaults(QJsonObject{{QStringLiteral("delayMs"),
                                   QJsonObject{{QStringLiteral("/rest/v1/rpc/halvo_sync_pull_review"), 20000}}}});
    bool stopped = false;
    viewer.onTrace = [&](const CloudTrace &t) {
        if (!stopped && t.path.endsWith(QStringLiteral("/halvo_shared_overview"))) {
            stopped = true;
            QTimer::singleShot(0, [&] { viewer.sync->suspend(); });
        }
    };
    viewer.sync->suspend();
    viewer.sync->resume();
    waitUntil([&] { return stopped && !viewer.sync->running(); });
    viewer.onTrace = {};
    backend.setFaults({});
    EXPECT_EQ(viewer.store->state, QStringLiteral("pending"));
    EXPECT_EQ(viewer.sync->heldCacheSize(), held);
    EXPECT_EQ(viewer.store->database()->cursor(account(viewer)), cursorBefore);
    viewer.trace.clear();
    viewer.run(false);
    EXPECT_EQ(viewer.store->state, QStringLiteral("updates")) << viewer.store->detail.toStdString();
    const auto nextPull = pulledAfter(viewer);
    ASSERT_FALSE(nextPull.empty());
    EXPECT_EQ(nextPull[0], firstPull[1]);
    EXPECT_EQ(viewer.sync->heldCacheSize(), held);

    // A run the user asks for on that project takes the change and accepts the update.
    viewer.trace.clear();
    viewer.run(true, project.id);
    EXPECT_EQ(projectOf(viewer, project.id)->director, "Owner Director");
    EXPECT_GT(viewer.store->database()->cursor(account(viewer)), cursorBefore);
    EXPECT_EQ(viewer.requests(QStringLiteral("/halvo_shared_review_accept")).size(), 1u);
    EXPECT_EQ(viewer.store->state, QStringLiteral("restricted"));
    EXPECT_EQ(viewer.sync->heldCacheSize(), 0u);
}

TEST_F(CloudSync, AMissingImageKeepsItsOperationPendingAndTheRestGoesUp)
{
    Space a(backend);
    const QByteArray bytes(5000, 'm');
    const std::string key = Codec::hash(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    Project withImage = sampleProject("With image", 1, 2);
    withImage.acts[0].shots[0].imageKey = key; // no file in Media
    a.store->edit([&](Library &l) {
        l.projects.push_back(withImage);
        l.projects.push_back(sampleProject("Plain", 1, 2));
    });
    a.signIn(uniqueEmail("missing"), password, true);
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("offline"));
    EXPECT_EQ(a.store->detail.toStdString(), std::string("图片文件缺失 / Missing image file: ") + key);
    const std::size_t left = pendingCount(a);
    EXPECT_GT(left, 0u);
    EXPECT_GT(backend.count("ops"), 0);
    for (const auto &p : a.store->database()->pending(account(a), 500))
        EXPECT_NE(p.text.find(key), std::string::npos);

    // Once the file is back, the next run sends it and the operation.
    a.store->addImage(bytes);
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    EXPECT_EQ(pendingCount(a), 0u);
    EXPECT_EQ(backend.count("objects"), 1);
}

// More held operations than one look at the queue takes in never stop the rest of it, in any
// project.
TEST_F(CloudSync, HundredsOfOperationsHeldForMissingImagesLetTheRestGoUp)
{
    Space a(backend);
    Project held = sampleProject("Held", 1, 600);
    for (std::size_t i = 0; i < held.acts[0].shots.size(); ++i) {
        const std::string name = "missing " + std::to_string(i);
        held.acts[0].shots[i].imageKey = Codec::hash(name); // no file in Media
    }
    const Project plain = sampleProject("Plain", 1, 3);
    a.store->edit([&](Library &l) {
        l.projects.push_back(held);
        l.projects.push_back(plain);
    });
    const QString email = uniqueEmail("starve");
    a.signIn(email, password, true);
    const std::size_t logged = a.store->database()->operations(account(a)).size();
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("offline"));
    EXPECT_TRUE(a.store->detail.endsWith(QStringLiteral(", +597"))) << a.store->detail.toStdString();
    EXPECT_EQ(backend.count("ops"), int(logged - 600));
    for (const auto &p : a.store->database()->pending(account(a), 500))
        EXPECT_NE(p.text.find("\"path\":\"/imageKey\""), std::string::npos);

    // Another space of the account receives the plain project whole.
    Space b(backend);
    b.signIn(email, password, false);
    b.run();
    const Project *received = projectOf(b, plain.id);
    ASSERT_TRUE(received) << b.store->detail.toStdString();
    EXPECT_EQ(received->acts[0].shots.size(), 3u);
}

TEST_F(CloudSync, GuardsRefusedSessionsAndTheLoop)
{
    Space a(backend);
    a.store->edit([&](Library &l) { l.projects.push_back(sampleProject("Loop", 1, 1)); });
    a.sync->login(uniqueEmail("guard"), password, true);
    ASSERT_TRUE(a.sync->session());
    // Switch off: nothing happens.
    a.trace.clear();
    a.run();
    a.sync->schedule();
    a.sync->refreshSharing();
    EXPECT_TRUE(a.trace.empty());
    EXPECT_EQ(a.store->state, QStringLiteral("local"));
    EXPECT_FALSE(a.sync->loopActive());

    // Switched on, a change starts the loop, whose first run begins at once.
    a.enable();
    EXPECT_TRUE(a.sync->loopActive());
    waitUntil([&] { return a.store->state == QStringLiteral("synced"); });
    EXPECT_EQ(a.store->state, QStringLiteral("synced")) << a.store->detail.toStdString();
    a.store->edit([&](Library &l) { l.projects[0].notes = "debounced"; });
    a.sync->schedule();
    EXPECT_TRUE(a.sync->debouncePending());
    waitUntil([&] { return pendingCount(a) == 0; });
    EXPECT_EQ(pendingCount(a), 0u);
    a.sync->pause();
    EXPECT_EQ(a.store->state, QStringLiteral("paused"));
    EXPECT_FALSE(a.sync->loopActive());
    EXPECT_FALSE(a.sync->debouncePending());

    // A session the server no longer knows: the run ends "offline", nothing local is lost.
    a.enable();
    a.sync->suspend();
    HalvoCloudSession session = *a.sync->session();
    Link link(backend);
    HalvoCloudHTTP &http = link.http;
    const HalvoCloudSession renewed = http.refresh(session);
    (void)renewed;
    EXPECT_ANY_THROW(http.refresh(session)); // the reuse revokes the whole family
    a.store->edit([&](Library &l) { l.projects[0].notes = "kept offline"; });
    const std::size_t waiting = pendingCount(a);
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("offline"));
    EXPECT_TRUE(a.store->detail.startsWith(QStringLiteral("同步暂未完成 / Sync pending (401)")))
        << a.store->detail.toStdString();
    EXPECT_EQ(pendingCount(a), waiting);
    EXPECT_EQ(a.store->library.projects[0].notes, "kept offline");
    EXPECT_FALSE(a.store->syncing);
    EXPECT_FALSE(a.sync->running());

    // A failing flush ends the run with the store's own text.
    a.store->failFlush = true;
    a.run();
    EXPECT_EQ(a.store->state, QStringLiteral("offline"));
    EXPECT_EQ(a.store->detail.toStdString(), a.store->flushFailure);
}

#include "SharedProjectSheetModel.h"
#include "SharedUpdatesModel.h"
#include "SharingSpace.h"
#include "SharingTexts.h"

#include "CloudBackendTest.h"
#include "sync/SyncLogin.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;
using namespace halvo::test;

namespace {

SharedProjectAccess accessOf(const Uuid &project, bool active)
{
    SharedProjectAccess a;
    a.sharedID = Uuid::random();
    a.projectID = project;
    a.ownerID = Uuid::random();
    a.role = "viewer";
    a.active = active;
    return a;
}

SharedProjectOverview noticeOf(const SharedProjectAccess &a, std::int64_t sequence,
                               std::optional<std::int64_t> approved, const std::string &identity)
{
    SharedProjectOverview o;
    o.projectID = a.projectID;
    o.sharedID = a.sharedID;
    o.update = SharedProjectUpdate{a.projectID, sequence, Uuid::random(), identity};
    o.approvedSequence = approved;
    return o;
}

// Waits until the model's deferred call has run and any run it started has ended.
void drain(const HalvoStore &store)
{
    QCoreApplication::processEvents();
    waitUntil([&] { return !store.syncStatus().syncing(); });
}

} // namespace

// A waiting update is counted when its sequence is above both the seen mark and the approved
// sequence, and its project's first access entry is active.
TEST(SharedUpdates, WaitingUpdatesFollowSeenApprovedAndAccess)
{
    struct Row {
        const char *name;
        std::int64_t sequence, seen; // seen 0: no mark
        std::optional<std::int64_t> approved;
        int access; // 0 none, 1 active, 2 inactive
        bool counted;
    };
    const Row rows[] = {
        {"above the seen mark", 5, 4, std::nullopt, 1, true},
        {"approved below", 5, 4, 4, 1, true},
        {"seen at the sequence", 5, 5, std::nullopt, 1, false},
        {"approved at the sequence", 5, 0, 5, 1, false},
        {"never seen", 1, 0, std::nullopt, 1, true},
        {"inactive access", 5, 0, std::nullopt, 2, false},
        {"no access entry", 5, 0, std::nullopt, 0, false},
    };
    for (const Row &row : rows) {
        SharingSpace space(nullptr, false);
        const Uuid project = space.store->addProject("Harbour", "Lin");
        const SharedProjectAccess a = accessOf(project, row.access == 1);
        space.store->sharing().updateAccess(row.access ? std::vector{a} : std::vector<SharedProjectAccess>{});
        if (row.seen)
            space.store->sharing().acknowledgeUpdates({SharedProjectUpdate{project, row.seen, Uuid::random(), "x"}});
        space.store->sharing().updateOverview({noticeOf(a, row.sequence, row.approved, "lin@example.com")});
        SharedUpdatesModel model;
        space.attach(model);
        EXPECT_EQ(model.count(), row.counted ? 1 : 0) << row.name;
        EXPECT_EQ(model.rows().size(), row.counted ? 1 : 0) << row.name;
        model.setStore(nullptr);
    }
}

// Rows in project-id order, titled from the library or as a new shared project, naming who
// changed it (a username without its login domain), in both languages.
TEST(SharedUpdates, RowsNameTheProjectAndWhoChangedIt)
{
    SharingSpace space(nullptr, false);
    const Uuid known = space.store->addProject("Harbour", "Lin");
    const Uuid missing = Uuid::random();
    const SharedProjectAccess a = accessOf(known, true), b = accessOf(missing, true);
    space.store->sharing().updateAccess({a, b});
    space.store->sharing().updateOverview({noticeOf(a, 2, std::nullopt, "lin@example.com"),
                                       noticeOf(b, 7, std::nullopt, "ana@users.zurirehalvo.invalid")});
    SharedUpdatesModel model;
    space.attach(model);
    const bool knownFirst = known.text() < missing.text();
    const QVariantList rows = model.rows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap first = rows[knownFirst ? 0 : 1].toMap(), other = rows[knownFirst ? 1 : 0].toMap();
    EXPECT_EQ(first.value(QStringLiteral("title")).toString(), QStringLiteral("Harbour"));
    EXPECT_EQ(first.value(QStringLiteral("who")).toString(), QStringLiteral("lin@example.com updated this project"));
    EXPECT_EQ(other.value(QStringLiteral("title")).toString(), QStringLiteral("New shared project"));
    EXPECT_EQ(other.value(QStringLiteral("projectID")).toString(), QString::fromStdString(missing.text()));
    space.store->preferences().setLanguage("zh");
    const QVariantMap zh = model.rows()[knownFirst ? 1 : 0].toMap();
    EXPECT_EQ(zh.value(QStringLiteral("title")).toString(), QStringLiteral("新共享项目"));
    EXPECT_EQ(model.texts().value(QStringLiteral("syncAll")).toString(), QStringLiteral("Sync 全部更新"));
    model.setStore(nullptr);
}

TEST(SharedUpdates, ShownNameDropsOnlyTheLoginDomain)
{
    const std::string domain = "@" + std::string(SyncLoginIdentity::defaultLoginDomain);
    struct Row {
        std::string identity;
        const char *shown;
    };
    const Row rows[] = {
        {"ana" + domain, "ana"},
        {"ana@USERS.ZURIREHALVO.INVALID", "ana"},
        {"ana@example.com", "ana@example.com"},
        {"plain text", "plain text"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(sharing::shownIdentity(row.identity).toStdString(), row.shown) << row.identity;
}

// The actions are offered with a client whose sync is switched on, and not while it runs.
TEST(SharedUpdates, ActionsFollowTheAvailabilityRule)
{
    {
        SharingSpace space(nullptr, false);
        SharedUpdatesModel model;
        space.attach(model);
        EXPECT_FALSE(model.available()) << "no client";
        model.setStore(nullptr);
    }
    SharingSpace space;
    SharedUpdatesModel model;
    space.attach(model);
    EXPECT_FALSE(model.available()) << "sync switched off";
    QSettings(space.dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        .setValue(space.client()->switchKey(), true);
    EXPECT_TRUE(model.available());
    QSignalSpy changed(&model, &SharedUpdatesModel::changed);
    space.store->syncStatus().setSyncing(true);
    EXPECT_FALSE(model.available()) << "a run is going on";
    EXPECT_TRUE(model.syncing());
    EXPECT_GE(changed.count(), 1);
    space.store->syncStatus().setSyncing(false);
    model.setStore(nullptr);
}

class SharedUpdatesBackend : public BackendTest {};

// The owner's change reaches a viewer as a waiting update: counted, held back from automatic
// runs, and taken in by the row's Sync, after which the row is gone.
TEST_F(SharedUpdatesBackend, AnUpdateWaitsUntilTakenIn)
{
    const QString memberEmail = uniqueEmail("viewer");
    SharingSpace member(&backend);
    member.signIn(memberEmail, true);
    SharingSpace owner(&backend);
    owner.signIn(uniqueEmail("owner"), true);
    const Uuid project = owner.store->addProject("Harbour", "Lin");
    owner.client()->syncNow(std::nullopt, true);
    owner.client()->publishProject(project);
    const Uuid shared = owner.store->sharing().access(project)->sharedID;
    owner.client()->setMember(shared, memberEmail, QStringLiteral("viewer"));

    member.client()->syncNow(std::nullopt, true);
    ASSERT_TRUE(member.store->project(project)) << member.store->syncStatus().detail();
    SharedUpdatesModel model;
    member.attach(model);
    EXPECT_TRUE(model.available());
    model.check();
    drain(*member.store);
    EXPECT_EQ(model.count(), 0);

    owner.store->updateProject(project, [](Project &p) { p.title = "Harbour at dawn"; });
    ASSERT_TRUE(owner.store->flush());
    owner.client()->syncNow(std::nullopt, true);
    ASSERT_EQ(owner.store->syncStatus().state(), "synced") << owner.store->syncStatus().detail();

    model.check();
    drain(*member.store);
    ASSERT_EQ(model.count(), 1) << member.store->syncStatus().detail();
    member.client()->syncNow(std::nullopt, false);
    EXPECT_EQ(member.store->project(project)->title, "Harbour") << "held back from automatic runs";
    const QVariantMap row = model.rows()[0].toMap();
    EXPECT_EQ(row.value(QStringLiteral("title")).toString(), QStringLiteral("Harbour"));
    EXPECT_TRUE(row.value(QStringLiteral("who")).toString().endsWith(QStringLiteral(" updated this project")));

    model.syncProject(row.value(QStringLiteral("projectID")).toString());
    drain(*member.store);
    EXPECT_EQ(model.count(), 0) << member.store->syncStatus().detail();
    EXPECT_EQ(member.store->project(project)->title, "Harbour at dawn");
    model.setStore(nullptr);
}

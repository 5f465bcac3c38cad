#include "SharedProjectSheetModel.h"
#include "SharingSpace.h"

#include "CloudBackendTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;
using namespace halvo::test;

namespace {

struct Sheet {
    explicit Sheet(SharingSpace &space, const Uuid &project)
    {
        space.attach(model);
        model.setProjectID(QString::fromStdString(project.text()));
    }
    ~Sheet() { model.setStore(nullptr); }
    SharedProjectSheetModel model;
};

} // namespace

// What the state section shows follows the access entry and the hints, in both languages.
TEST(SharedProjectSheet, StateFollowsAccessAndHints)
{
    struct Row {
        const char *name;
        const char *role; // nullptr: no entry
        bool active, hinted;
        const char *state, *english, *chinese, *symbol;
        bool owner;
    };
    const Row rows[] = {
        {"never shared", nullptr, false, false, "private", "Private to this account", "仅此账号可用", "lock", false},
        {"hinted, no entry", nullptr, false, true, "waiting", "Waiting to verify shared access online",
         "等待联网确认共享权限", "lock", false},
        {"removed owner", "owner", false, false, "removed", "Access removed", "共享权限已移除", "lock", false},
        {"owner", "owner", true, false, "shared", "Owner", "所有者", "person.2", true},
        {"editor", "editor", true, false, "shared", "Editor", "可编辑", "person.2", false},
        {"viewer", "viewer", true, false, "shared", "Viewer", "只读", "lock", false},
    };
    for (const Row &row : rows) {
        SharingSpace space(nullptr, false);
        const Uuid project = space.store->addProject("Harbour", "Lin");
        if (row.role || row.hinted)
            space.share(project, row.role ? row.role : "editor", row.active);
        if (!row.role)
            space.store->sharing().updateAccess({});
        Sheet sheet(space, project);
        for (const bool english : {true, false}) {
            space.store->preferences().setLanguage(english ? "en" : "zh");
            EXPECT_EQ(sheet.model.state().toStdString(), row.state) << row.name;
            EXPECT_EQ(sheet.model.stateTitle().toStdString(), english ? row.english : row.chinese) << row.name;
        }
        EXPECT_EQ(sheet.model.stateSymbol().toStdString(), row.symbol) << row.name;
        EXPECT_EQ(sheet.model.owner(), row.owner) << row.name;
        EXPECT_EQ(sheet.model.projectTitle(), QStringLiteral("Harbour"));
        EXPECT_TRUE(sheet.model.members().isEmpty()) << row.name;
    }
}

TEST(SharedProjectSheet, StateSectionFollowsTheStoreWhileOpen)
{
    SharingSpace space(nullptr, false);
    const Uuid project = space.store->addProject("Harbour", "Lin");
    Sheet sheet(space, project);
    QSignalSpy changed(&sheet.model, &SharedProjectSheetModel::changed);
    EXPECT_EQ(sheet.model.state(), QStringLiteral("private"));
    space.share(project, "viewer", true);
    EXPECT_EQ(sheet.model.state(), QStringLiteral("shared"));
    space.store->sharing().updateAccess({});
    EXPECT_EQ(sheet.model.state(), QStringLiteral("waiting"));
    EXPECT_GE(changed.count(), 2);
}

// Add is offered for any identity beyond white space; the confirmation shows it as typed.
TEST(SharedProjectSheet, AddNeedsAnIdentityAndConfirmsItAsTyped)
{
    struct Row {
        const char *identity;
        bool enabled;
    };
    const Row rows[] = {{"", false}, {"   ", false}, {" \n\t", false}, {"lin", true}, {"  lin@example.com ", true}};
    SharingSpace space(nullptr, false);
    Sheet sheet(space, space.store->addProject("Harbour", "Lin"));
    for (const Row &row : rows) {
        sheet.model.setIdentity(QString::fromUtf8(row.identity));
        EXPECT_EQ(sheet.model.canAdd(), row.enabled) << '"' << row.identity << '"';
    }
    sheet.model.setRole(QStringLiteral("viewer"));
    sheet.model.askAdd();
    EXPECT_EQ(sheet.model.pending(), QStringLiteral("add"));
    EXPECT_EQ(sheet.model.confirmation(), QStringLiteral("Give   lin@example.com  Viewer access to this project."));
    EXPECT_FALSE(sheet.model.pendingDestructive());
    space.store->preferences().setLanguage("zh");
    EXPECT_EQ(sheet.model.confirmation(), QStringLiteral("将   lin@example.com  加为只读，可访问此项目。"));
    sheet.model.cancel();
    EXPECT_TRUE(sheet.model.pending().isEmpty());
    EXPECT_TRUE(sheet.model.confirmation().isEmpty());

    sheet.model.askPublish();
    EXPECT_EQ(sheet.model.confirmation(), QStringLiteral("启用当前项目的共享空间。尚不会添加其他账号。"));
    space.store->preferences().setLanguage("en");
    EXPECT_EQ(sheet.model.confirmation(), QStringLiteral("Create a shared space for this project. No other account is added yet."));
    // Only the two member roles can be chosen.
    sheet.model.setRole(QStringLiteral("owner"));
    EXPECT_EQ(sheet.model.role(), QStringLiteral("editor"));
}

// Without a cloud client, or without an access entry for a member change, nothing is called
// and the sheet asks to sign in again; the busy flag always comes down.
TEST(SharedProjectSheet, MissingClientOrAccessAsksToSignInAgain)
{
    const QString signIn = QStringLiteral("请重新登录；本机资料和待上传记录已保留。 / Sign in again; local data and pending changes are retained.");
    {
        SharingSpace space(nullptr, false);
        Sheet sheet(space, space.store->addProject("Harbour", "Lin"));
        sheet.model.runLoad();
        EXPECT_EQ(sheet.model.message(), signIn);
        EXPECT_FALSE(sheet.model.busy());
        sheet.model.askPublish();
        sheet.model.confirm();
        EXPECT_TRUE(sheet.model.pending().isEmpty());
        sheet.model.runAction();
        EXPECT_EQ(sheet.model.message(), signIn);
        EXPECT_FALSE(sheet.model.busy());
    }
    SharingSpace space; // a client, signed out
    Sheet sheet(space, space.store->addProject("Harbour", "Lin"));
    sheet.model.setIdentity(QStringLiteral("lin"));
    sheet.model.askAdd();
    sheet.model.confirm();
    sheet.model.runAction();
    EXPECT_EQ(sheet.model.message(), signIn);
    EXPECT_EQ(sheet.model.identity(), QStringLiteral("lin")) << "kept after a failure";
    EXPECT_FALSE(sheet.model.busy());
}

// A publish by a signed-out client fails with the call's own text; nothing is reloaded.
TEST(SharedProjectSheet, FailedCallShowsItsText)
{
    SharingSpace space;
    Sheet sheet(space, space.store->addProject("Harbour", "Lin"));
    sheet.model.askPublish();
    sheet.model.confirm();
    sheet.model.runAction();
    EXPECT_TRUE(sheet.model.message().contains(QStringLiteral("Sign in and enable sync first.")))
        << sheet.model.message().toStdString();
    EXPECT_EQ(sheet.model.state(), QStringLiteral("private"));
    EXPECT_FALSE(sheet.model.busy());
}

class SharedProjectSheetBackend : public BackendTest {};

// An owner publishes, adds a viewer, changes and removes them; the member sees the role from
// the other side and no owner controls.
TEST_F(SharedProjectSheetBackend, OwnerPublishesAndManagesAMember)
{
    const QString ownerEmail = uniqueEmail("owner"), memberEmail = uniqueEmail("member");
    SharingSpace member(&backend);
    member.signIn(memberEmail, true);
    SharingSpace owner(&backend);
    owner.signIn(ownerEmail, true);
    const Uuid project = owner.store->addProject("Harbour", "Lin");
    Sheet sheet(owner, project);

    sheet.model.runLoad();
    EXPECT_EQ(sheet.model.state(), QStringLiteral("private"));
    EXPECT_TRUE(sheet.model.message().isEmpty()) << sheet.model.message().toStdString();
    sheet.model.askPublish();
    sheet.model.confirm();
    sheet.model.runAction();
    ASSERT_EQ(sheet.model.message(), QStringLiteral("Updated.")) << sheet.model.message().toStdString();
    EXPECT_EQ(sheet.model.state(), QStringLiteral("shared"));
    EXPECT_EQ(sheet.model.stateTitle(), QStringLiteral("Owner"));
    EXPECT_TRUE(sheet.model.owner());
    ASSERT_EQ(sheet.model.members().size(), 1);
    EXPECT_FALSE(sheet.model.members()[0].toMap().value(QStringLiteral("manageable")).toBool()) << "the owner's row";

    sheet.model.setRole(QStringLiteral("viewer"));
    sheet.model.setIdentity(QStringLiteral("  ") + memberEmail.toUpper() + QStringLiteral(" "));
    sheet.model.askAdd();
    sheet.model.confirm();
    sheet.model.runAction();
    ASSERT_EQ(sheet.model.message(), QStringLiteral("Updated.")) << sheet.model.message().toStdString();
    EXPECT_TRUE(sheet.model.identity().isEmpty());
    EXPECT_EQ(sheet.model.role(), QStringLiteral("viewer"));
    const QVariantList rows = sheet.model.members();
    ASSERT_EQ(rows.size(), 2);
    QVariantMap added;
    for (const QVariant &r : rows)
        if (r.toMap().value(QStringLiteral("name")).toString() == memberEmail)
            added = r.toMap();
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(added.value(QStringLiteral("roleName")).toString(), QStringLiteral("Viewer"));
    EXPECT_TRUE(added.value(QStringLiteral("manageable")).toBool());
    const QString userID = added.value(QStringLiteral("userID")).toString();

    // The member's side: the role, a read-only project, no owner controls.
    member.client()->syncNow(std::nullopt, true);
    Sheet seen(member, project);
    seen.model.runLoad();
    EXPECT_EQ(seen.model.state(), QStringLiteral("shared")) << seen.model.message().toStdString();
    EXPECT_EQ(seen.model.stateTitle(), QStringLiteral("Viewer"));
    EXPECT_EQ(seen.model.stateSymbol(), QStringLiteral("lock"));
    EXPECT_FALSE(seen.model.owner());
    EXPECT_EQ(seen.model.members().size(), 2);
    for (const QVariant &r : seen.model.members())
        EXPECT_FALSE(r.toMap().value(QStringLiteral("manageable")).toBool());
    EXPECT_FALSE(member.store->sharing().canEdit(project));

    // Choosing the member's current role still asks and calls; then the member is removed.
    sheet.model.askChange(userID, QStringLiteral("viewer"));
    EXPECT_EQ(sheet.model.pending(), QStringLiteral("change-") + userID);
    EXPECT_EQ(sheet.model.confirmation(), memberEmail + QStringLiteral(" → Viewer"));
    sheet.model.confirm();
    sheet.model.runAction();
    EXPECT_EQ(sheet.model.message(), QStringLiteral("Updated."));
    sheet.model.askChange(userID, QStringLiteral("editor"));
    sheet.model.confirm();
    sheet.model.runAction();
    member.client()->refreshSharing();
    EXPECT_EQ(seen.model.stateTitle(), QStringLiteral("Editor"));
    EXPECT_EQ(seen.model.stateSymbol(), QStringLiteral("person.2"));

    sheet.model.askRemove(userID);
    EXPECT_TRUE(sheet.model.pendingDestructive());
    EXPECT_EQ(sheet.model.confirmation(),
              QStringLiteral("Remove ") + memberEmail + QStringLiteral(". Future sync stops; downloaded copies remain."));
    sheet.model.confirm();
    sheet.model.runAction();
    EXPECT_EQ(sheet.model.message(), QStringLiteral("Updated."));
    EXPECT_EQ(sheet.model.members().size(), 1) << "inactive members are not listed";
    seen.model.runLoad();
    EXPECT_NE(seen.model.state(), QStringLiteral("shared"));
    EXPECT_TRUE(seen.model.members().isEmpty());
}

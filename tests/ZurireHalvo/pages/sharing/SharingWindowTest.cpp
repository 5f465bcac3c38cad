#include "CloudBackendTest.h"
#include "SharedProjectSheetModel.h"
#include "GlyphCheck.h"
#include "TestWindow.h"

#include "cloud/AccountSync.h"
#include "cloud/StoreCloudBridge.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The program's window over a real store whose cloud client talks to the development backend.
class SharingWindow : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        writeConfiguration(dir.path(), backend.configurationJson());
        TestWindow::Options options;
        options.platform = [this](StorePlatform &p) {
            p.cloudFactory = makeCloudClientFactory(
                folderEnvironment(dir.path(), std::make_shared<MemorySessionVault>(), backend.ssl()));
        };
        w = std::make_unique<TestWindow>(dir.path(), options);
        ASSERT_TRUE(w->firstFrame());
        w->store().cloudLink().start();
    }
    HalvoCloudSync &client() const { return *AccountSync(w->store()).client(); }
    void signIn(const QString &email, bool signup)
    {
        client().login(email, password, signup);
        ASSERT_TRUE(client().session()) << w->store().syncStatus().detail();
        client().enable();
        client().syncNow(std::nullopt, true);
        ASSERT_EQ(w->store().syncStatus().state(), "synced") << w->store().syncStatus().detail();
    }
    void open(const Uuid &project)
    {
        ASSERT_TRUE(w->shell()->go("project/" + QString::fromStdString(project.text())));
        w->settle();
        ASSERT_TRUE(w->find("page-project"));
    }
    void click(const QString &name)
    {
        QQuickItem *item = w->find(name);
        ASSERT_TRUE(item && item->isEnabled()) << name.toStdString();
        ASSERT_TRUE(w->click(name)) << name.toStdString();
    }
    bool shown(const QString &name) const
    {
        QQuickItem *item = w->find(name);
        return item && item->isVisible();
    }
    pages::SharedProjectSheetModel *sheet() const
    {
        QQuickItem *content = w->find("shared-project-sheet-content");
        return content ? content->property("model").value<pages::SharedProjectSheetModel *>() : nullptr;
    }
    // Lets the automatic runs a save schedules finish first: a sharing call made while one
    // runs is refused by the client.
    void quiet()
    {
        waitUntil([&] { return !w->store().syncStatus().syncing() && !client().debouncePending(); });
        w->settle();
    }
    void waitIdle()
    {
        // The status card's own refresh may still be running after the sheet's call.
        for (int i = 0; i < 2; ++i) {
            waitUntil([&] { return sheet() && !sheet()->busy() && !w->store().syncStatus().syncing(); });
            w->settle();
        }
    }
    void grabBoth(const char *name)
    {
        for (const char *appearance : {"light", "dark"}) {
            w->store().preferences().setAppearance(appearance);
            w->settle();
            w->grab(QString::fromLatin1(name) + QLatin1Char('-') + w->store().preferences().languageText() + QLatin1Char('-')
                    + QString::fromLatin1(appearance));
        }
        w->store().preferences().setAppearance("light");
    }

    QTemporaryDir dir;
    std::unique_ptr<TestWindow> w;
};

// From the project page: the sheet opens fresh, publishes after confirmation, adds a member
// typed into the field, and Esc closes it; the next opening has forgotten the typed identity.
TEST_F(SharingWindow, ProjectPageSheetPublishesAndAddsAMember)
{
    const QString memberEmail = uniqueEmail("member");
    // The member's account exists before the owner adds it.
    {
        QTemporaryDir other;
        writeConfiguration(other.path(), backend.configurationJson());
        StorePlatform platform;
        platform.cloudFactory = makeCloudClientFactory(
            folderEnvironment(other.path(), std::make_shared<MemorySessionVault>(), backend.ssl()));
        HalvoStore store(other.path(), platform);
        store.cloudLink().start();
        AccountSync(store).client()->login(memberEmail, password, true);
        ASSERT_TRUE(AccountSync(store).client()->session());
    }
    signIn(uniqueEmail("owner"), true);
    w->store().preferences().setLanguage("en");
    const Uuid project = w->store().addProject("Harbour Night", "Lin");
    open(project);

    click("project-sharing");
    waitIdle();
    ASSERT_TRUE(sheet());
    EXPECT_EQ(w->text("sharing-state-text"), QStringLiteral("Private to this account"));
    const GlyphsShown shown = glyphsShown(w->window->contentItem(), w->engine);
    EXPECT_TRUE(shown.drawn.contains("lock")) << shown.drawn.join(", ").toStdString();
    EXPECT_EQ(shown.blank.join(", ").toStdString(), "");
    grabBoth("sharing-sheet-private");
    click("shared-project-publish");
    EXPECT_EQ(w->text("sharing-confirmation-message"),
              QStringLiteral("Create a shared space for this project. No other account is added yet."));
    click("sharing-confirmation-confirm");
    waitIdle();
    EXPECT_EQ(w->text("sharing-message"), QStringLiteral("Updated."));
    EXPECT_EQ(w->text("sharing-state-text"), QStringLiteral("Owner"));

    QQuickItem *identity = w->find("shared-member-identity");
    ASSERT_TRUE(identity && identity->isVisible());
    EXPECT_FALSE(w->find("shared-member-add")->isEnabled());
    identity->forceActiveFocus();
    w->type(memberEmail);
    click("shared-member-role-viewer");
    click("shared-member-add");
    EXPECT_EQ(w->text("sharing-confirmation-message"),
              QStringLiteral("Give ") + memberEmail + QStringLiteral(" Viewer access to this project."));
    quiet();
    click("sharing-confirmation-confirm");
    waitIdle();
    EXPECT_EQ(w->text("sharing-message"), QStringLiteral("Updated."));
    EXPECT_EQ(sheet()->members().size(), 2);
    EXPECT_TRUE(identity->property("text").toString().isEmpty());
    EXPECT_EQ(w->unnamedControls(w->find("shared-project-sheet-content")), QStringList());
    grabBoth("sharing-sheet-owner");
    w->store().preferences().setLanguage("zh");
    w->settle();
    grabBoth("sharing-sheet-owner");

    // Esc closes the sheet; reopened, it starts over with an empty field.
    w->find("shared-member-identity")->forceActiveFocus();
    w->type(QStringLiteral("half typed"));
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();
    EXPECT_FALSE(sheet()) << "closed";
    click("project-sharing");
    waitIdle();
    EXPECT_TRUE(sheet()->identity().isEmpty());
    EXPECT_TRUE(w->find("shared-member-identity")->property("text").toString().isEmpty());
    click("shared-project-done");
    EXPECT_FALSE(sheet()) << "closed";
}

// The bell counts the waiting updates and opens their list; Esc closes it and the bell opens it
// again.
TEST_F(SharingWindow, BellListsWaitingUpdates)
{
    const Uuid project = w->store().addProject("港口夜戏 Harbour Night", "Lin");
    SharedProjectAccess access{Uuid::random(), project, Uuid::random(), "viewer", true, 1};
    SharedProjectAccess other{Uuid::random(), Uuid::random(), Uuid::random(), "editor", true, 1};
    w->store().sharing().updateAccess({access, other});
    w->settle();
    EXPECT_EQ(w->shell()->status()->sharedUpdateCount(), 0);
    click("shared-updates-button");
    ASSERT_TRUE(w->find("shared-updates-empty"));
    EXPECT_TRUE(w->find("shared-updates-empty")->isVisible());
    EXPECT_FALSE(w->find("shared-updates-sync-all")->isVisible());
    grabBoth("shared-updates-empty");
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();
    EXPECT_FALSE(shown("shared-updates-content"));

    std::vector<SharedProjectOverview> overview;
    for (const SharedProjectAccess &a : {access, other})
        overview.push_back({a.projectID, a.sharedID, {}, SharedProjectUpdate{a.projectID, 3, Uuid::random(), "ana@example.com"}, {}});
    w->store().sharing().updateOverview(overview);
    w->settle();
    EXPECT_EQ(w->shell()->status()->sharedUpdateCount(), 2);
    click("shared-updates-button");
    EXPECT_FALSE(w->find("shared-updates-empty")->isVisible());
    EXPECT_TRUE(w->find("shared-update-" + QString::fromStdString(project.text())));
    EXPECT_TRUE(w->find("shared-updates-sync-all")->isVisible());
    EXPECT_FALSE(w->find("shared-updates-sync-all")->isEnabled()) << "sync is switched off";
    for (const char *language : {"en", "zh"}) {
        w->store().preferences().setLanguage(language);
        w->settle();
        grabBoth("shared-updates-list");
    }
    click("shared-updates-done");
    EXPECT_FALSE(shown("shared-updates-content"));
}

// A viewer's project page: the read-only banner and the status card with the members and the
// waiting update; losing access removes the card and keeps the banner.
TEST_F(SharingWindow, ViewerPageShowsBannerAndStatusCard)
{
    w->store().preferences().setLanguage("en");
    const Uuid project = w->store().addProject("Harbour Night", "Lin");
    open(project);
    EXPECT_FALSE(shown("shared-project-status")) << "a private project has no card";
    EXPECT_FALSE(shown("read-only-banner"));

    const SharedProjectAccess access{Uuid::random(), project, Uuid::random(), "viewer", true, 1};
    w->store().sharing().updateAccess({access});
    SharedProjectOverview overview{project, access.sharedID, {}, {}, {}};
    for (const char *name : {"lin@example.com", "ana@example.com", "bo@example.com", "chen@example.com",
                             "dee@example.com", "eli@example.com", "fay@example.com"})
        overview.members.push_back({Uuid::random(), name, overview.members.empty() ? "owner" : "editor", true});
    overview.update = SharedProjectUpdate{project, 2, overview.members[0].userID, "lin@example.com"};
    w->store().sharing().updateOverview({overview});
    w->settle();
    EXPECT_TRUE(shown("read-only-banner"));
    ASSERT_TRUE(shown("shared-project-status"));
    EXPECT_EQ(w->find("shared-update-message")->property("title").toString(),
              QStringLiteral("lin@example.com updated this project"));
    EXPECT_EQ(w->text("shared-project-more"), QStringLiteral("2 more. Open Sharing & members to see everyone."));
    EXPECT_FALSE(w->find("shared-project-sync")->isEnabled()) << "sync is switched off";
    for (const char *language : {"en", "zh"}) {
        w->store().preferences().setLanguage(language);
        w->settle();
        grabBoth("shared-project-card");
    }

    w->store().sharing().updateAccess({SharedProjectAccess{access.sharedID, project, access.ownerID, "viewer", false, 2}});
    w->settle();
    EXPECT_FALSE(shown("shared-project-status"));
    EXPECT_TRUE(shown("read-only-banner"));
}

} // namespace
} // namespace halvo::test

#include "CloudTestSupport.h"
#include "SyncPanelModel.h"
#include "TestWindow.h"

#include "DesignSetup.h"
#include "PageServices.h"
#include "design/Palette.h"
#include "cloud/AccountSync.h"
#include "cloud/StoreCloudBridge.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace halvo;
using namespace halvo::test;

namespace {

// The panel alone in a window over a real store whose cloud client keeps sessions in memory;
// without a backend none is configured and nothing is sent.
struct PanelWindow {
    explicit PanelWindow(DevBackend *backend = nullptr)
    {
        StorePlatform platform = settings.platform();
        if (backend) {
            writeConfiguration(folder.path(), backend->configurationJson());
            platform.cloudFactory = makeCloudClientFactory(folderEnvironment(
                folder.path(), std::make_shared<MemorySessionVault>(), backend->ssl(), {}, QStringLiteral("sync.ini")));
        } else {
            platform.cloudFactory = makeCloudClientFactory(
                {std::make_shared<MemorySessionVault>(), settings.path() + QStringLiteral("/sync.ini"), {}, {}, {}});
        }
        store = std::make_unique<HalvoStore>(folder.path(), std::move(platform));
        design::initialiseEngine(engine);
        pages::initialiseEngine(engine, store.get());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Halvo.Design\nimport Halvo.Pages\n"
                          "Window { width: 520; height: 720; visible: true; color: HalvoPalette.canvas\n"
                          "  SyncPanel { x: 24; y: 24; width: 472 } }",
                          QUrl(QStringLiteral("qrc:/SyncPanelHost.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            ADD_FAILURE() << component.errorString().toStdString();
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    void click(const char *name)
    {
        QQuickItem *item = find(name);
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled()) << name;
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        settle();
    }
    // Types into a field after selecting what it holds.
    void fill(const char *field, const QString &text)
    {
        find(field)->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        type(text.toUtf8().constData());
    }
    QQuickItem *find(const char *name) const
    {
        return TestWindow::search(window->contentItem(), QString::fromLatin1(name));
    }
    pages::SyncPanelModel *model() const
    {
        return find("sync-panel")->property("model").value<pages::SyncPanelModel *>();
    }
    void grab(const QString &name)
    {
        const QByteArray dir = qgetenv("HALVO_SHELL_GRAB_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        settle();
        window->grabWindow().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    TestSettings settings;
    QTemporaryDir folder;
    std::unique_ptr<HalvoStore> store;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST(SyncPanelWindow, TypingEnablesSignInAndReturnSubmitsNothing)
{
    PanelWindow w;
    ASSERT_TRUE(w.window);
    w.store->preferences().setLanguage("en");
    w.settle();
    EXPECT_EQ(w.find("sync-status")->property("text").toString(), QStringLiteral("Saved on this device"));
    QQuickItem *identity = w.find("sync-identity");
    QQuickItem *passwordField = w.find("sync-password");
    ASSERT_TRUE(identity && passwordField);
    EXPECT_FALSE(w.find("sync-sign-in")->isEnabled());

    identity->forceActiveFocus();
    w.type("lin@example.com");
    passwordField->forceActiveFocus();
    w.type("secret");
    w.settle();
    EXPECT_EQ(w.model()->identity(), QStringLiteral("lin@example.com"));
    EXPECT_EQ(w.model()->password(), QStringLiteral("secret"));
    EXPECT_TRUE(w.find("sync-sign-in")->isEnabled());
    EXPECT_NE(passwordField->property("displayText").toString(), QStringLiteral("secret"));
    w.grab(QStringLiteral("sync-panel-signed-out-en-light"));

    // Return in either field starts nothing: the password stays, no attempt is reported.
    for (QQuickItem *field : {identity, passwordField}) {
        field->forceActiveFocus();
        QTest::keyClick(w.window.get(), Qt::Key_Return);
        w.settle();
        EXPECT_EQ(w.model()->password(), QStringLiteral("secret"));
        EXPECT_TRUE(w.store->syncStatus().detail().empty());
    }

    // A sign-in with no backend configured empties the password field and keeps the identity.
    QTest::mouseClick(w.window.get(), Qt::LeftButton, {},
                      w.find("sync-sign-in")->mapToScene(QPointF(10, 10)).toPoint());
    w.settle();
    EXPECT_TRUE(w.model()->password().isEmpty());
    EXPECT_TRUE(passwordField->property("text").toString().isEmpty());
    EXPECT_EQ(identity->property("text").toString(), QStringLiteral("lin@example.com"));

    w.store->preferences().setLanguage("zh");
    ::Palette::instance()->setDark(true);
    w.grab(QStringLiteral("sync-panel-signed-out-zh-dark"));
    ::Palette::instance()->setDark(false);
}

TEST(SyncPanelWindow, SignedInControlsAndTheEnableConfirmation)
{
    PanelWindow w;
    ASSERT_TRUE(w.window);
    w.store->preferences().setLanguage("en");
    CloudLoginSession session;
    session.accessToken = "access";
    session.refreshToken = "refresh";
    session.expiresAt = 4.0e9;
    session.userID = Uuid::random().text();
    session.email = "lin@users.zurirehalvo.invalid";
    w.store->cloudLink().client()->acceptLogin(session);
    w.model()->shown();
    w.settle();
    EXPECT_EQ(w.find("sync-account")->property("text").toString(), QStringLiteral("lin"));
    EXPECT_TRUE(w.find("sync-enable")->isVisible());
    EXPECT_FALSE(w.find("sync-now")->isVisible());

    QTest::mouseClick(w.window.get(), Qt::LeftButton, {},
                      w.find("sync-enable")->mapToScene(QPointF(10, 10)).toPoint());
    w.settle();
    ASSERT_TRUE(w.model()->confirmingEnable());
    w.grab(QStringLiteral("sync-panel-enable-confirmation-en-light"));
    // Esc cancels: sync stays off.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    w.settle();
    EXPECT_FALSE(w.model()->confirmingEnable());
    EXPECT_FALSE(w.model()->syncOn());

    w.model()->askEnable();
    w.settle();
    QQuickItem *confirm = w.find("sync-enable-confirmation-confirm");
    ASSERT_TRUE(confirm);
    QTest::mouseClick(w.window.get(), Qt::LeftButton, {}, confirm->mapToScene(QPointF(10, 10)).toPoint());
    w.settle();
    EXPECT_TRUE(w.model()->syncOn());
    EXPECT_TRUE(w.find("sync-now")->isVisible());
    EXPECT_FALSE(w.find("sync-enable")->isVisible());
    w.store->syncStatus().setSyncing(true);
    w.settle();
    EXPECT_FALSE(w.find("sync-sign-out")->isEnabled());
    EXPECT_TRUE(w.find("sync-identity")->isEnabled());
    w.store->syncStatus().setSyncing(false);
    w.grab(QStringLiteral("sync-panel-signed-in-en-light"));
}

// What the accessibility tree of the window exposes, by role: names of the shown controls.
// Assistive technology may start before the panel is built or after it; the password field
// keeps its name and still reads as a password field either way.
TEST(SyncPanelWindow, EveryShownControlHasAnAccessibleName)
{
    for (const bool activeFirst : {true, false}) {
        QAccessible::setActive(activeFirst);
        PanelWindow w;
        ASSERT_TRUE(w.window);
        w.store->preferences().setLanguage("en");
        w.settle();
        QAccessible::setActive(true);
        std::vector<std::pair<QAccessible::Role, QString>> exposed;
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            if (!node || node->state().invisible)
                return;
            exposed.emplace_back(node->role(), node->text(QAccessible::Name));
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(w.window.get()));
        const auto has = [&](QAccessible::Role role, const char *name) {
            return std::find(exposed.begin(), exposed.end(), std::pair(role, QString::fromUtf8(name))) != exposed.end();
        };
        const char *when = activeFirst ? "started before the panel" : "started after the panel";
        EXPECT_TRUE(has(QAccessible::EditableText, "Sync email or username")) << when;
        EXPECT_TRUE(has(QAccessible::EditableText, "Password")) << when;
        EXPECT_TRUE(has(QAccessible::Button, "Sign in")) << when;
        EXPECT_TRUE(has(QAccessible::Button, "Create sync account")) << when;
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(w.find("sync-password"))->state().passwordEdit) << when;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w.find("sync-identity"))->state().passwordEdit) << when;
        // The signed-in controls are hidden while signed out, and not exposed.
        EXPECT_FALSE(has(QAccessible::Button, "Sync now")) << when;
        EXPECT_FALSE(has(QAccessible::Button, "Sign out of sync")) << when;
        for (const auto &[role, name] : exposed)
            if (role == QAccessible::Button || role == QAccessible::EditableText) {
                EXPECT_FALSE(name.isEmpty()) << "a control without a name, role " << int(role) << ", " << when;
            }
    }
}

namespace {

std::vector<std::string> projectTitles(const HalvoStore &store)
{
    std::vector<std::string> titles;
    for (const Project &project : store.library().projects)
        titles.push_back(project.title);
    std::sort(titles.begin(), titles.end());
    return titles;
}

// Signs in from the form as a user does, and waits for the attempt to end.
void signIn(PanelWindow &w, const QString &email)
{
    w.fill("sync-identity", email);
    w.fill("sync-password", password);
    w.click("sync-sign-in");
    waitUntil([&] { return w.model()->password().isEmpty() && !w.store->syncStatus().syncing(); });
}

void enableAndSync(PanelWindow &w)
{
    w.click("sync-enable");
    w.click("sync-enable-confirmation-confirm");
    waitUntil([&] { return !w.store->syncStatus().syncing() && w.store->syncStatus().state() == "synced"; });
    ASSERT_EQ(w.store->syncStatus().state(), "synced") << w.model()->detail().toStdString();
}

// What the backend holds for an account: a fresh folder signed in to it, after one sync run.
std::vector<std::string> cloudTitles(DevBackend &backend, const QString &email, bool signup = false)
{
    QTemporaryDir dir;
    writeConfiguration(dir.path(), backend.configurationJson());
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    platform.cloudFactory = makeCloudClientFactory(
        folderEnvironment(dir.path(), std::make_shared<MemorySessionVault>(), backend.ssl()));
    HalvoStore store(dir.path(), platform);
    store.cloudLink().start();
    HalvoCloudSync &sync = *AccountSync(store).client();
    sync.login(email, password, signup);
    EXPECT_TRUE(sync.session()) << store.syncStatus().detail();
    sync.enable();
    sync.syncNow(std::nullopt, true);
    EXPECT_EQ(store.syncStatus().state(), "synced") << store.syncStatus().detail();
    return projectTitles(store);
}

} // namespace

// Two real accounts on one data folder: signing in to the second one while the folder belongs to
// the first asks first, then opens the second account's own library; the first account's
// projects and queued changes stay where they were, and nothing of them reaches the second.
TEST(SyncPanelWindow, SignInToAnotherAccountOpensItsOwnLibrary)
{
    DevBackend backend;
    ASSERT_TRUE(backend.ok()) << "the development backend did not start";
    const QString first = uniqueEmail("first"), second = uniqueEmail("second");
    for (const QString &email : {first, second})
        EXPECT_TRUE(cloudTitles(backend, email, true).empty()) << "signed up";

    PanelWindow w(&backend);
    ASSERT_TRUE(w.window);
    w.store->preferences().setLanguage("en");
    const QString home = w.store->root();
    w.store->addProject("First", "Lin");
    signIn(w, first);
    ASSERT_TRUE(w.model()->signedIn()) << w.model()->detail().toStdString();
    enableAndSync(w);
    w.click("sync-pause");
    w.store->addProject("Queued", "Lin"); // saved here, not yet sent
    ASSERT_TRUE(w.store->flush());
    w.click("sync-sign-out");

    // The confirmation names the other account; declining keeps this library, signed out.
    signIn(w, second);
    auto *dialog = w.window->findChild<QObject *>(QStringLiteral("sync-switch-confirmation"));
    ASSERT_TRUE(dialog);
    const auto opened = [&] { return QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }); };
    ASSERT_TRUE(opened()) << w.model()->detail().toStdString();
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Open a separate library for %1?").arg(second));
    w.grab(QStringLiteral("sync-panel-account-switch-en-light"));
    w.store->preferences().setLanguage("zh");
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("为 %1 打开独立资料库？").arg(second));
    ::Palette::instance()->setDark(true);
    w.grab(QStringLiteral("sync-panel-account-switch-zh-dark"));
    ::Palette::instance()->setDark(false);
    w.store->preferences().setLanguage("en");
    w.click("sync-switch-confirmation-cancel");
    EXPECT_FALSE(w.model()->confirmingAccountSwitch());
    EXPECT_FALSE(AccountSync(*w.store).client()->pendingAccountSession());
    EXPECT_FALSE(w.model()->signedIn());
    EXPECT_TRUE(w.find("sync-identity")->isVisible());
    EXPECT_EQ(w.store->root(), home);
    EXPECT_EQ(projectTitles(*w.store), (std::vector<std::string>{"First", "Queued"}));

    // Confirming opens the second account's library: empty, signed in, sync off until enabled.
    signIn(w, second);
    ASSERT_TRUE(w.model()->confirmingAccountSwitch());
    ASSERT_TRUE(opened());
    w.click("sync-switch-confirmation-confirm");
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_NE(w.store->root(), home);
    EXPECT_TRUE(projectTitles(*w.store).empty());
    EXPECT_EQ(w.find("sync-account")->property("text").toString(), second);
    EXPECT_EQ(w.find("sync-status")->property("text").toString(), QStringLiteral("Sync paused · saving locally"));
    EXPECT_TRUE(w.find("sync-enable")->isVisible());
    EXPECT_EQ(w.store->notices().notice(), std::optional<std::string>(
        "This account\u2019s separate library is open. Existing data is retained; enable sync in Settings."));
    w.store->addProject("Second", "Lin");
    enableAndSync(w);
    EXPECT_EQ(cloudTitles(backend, second), std::vector<std::string>{"Second"});
    EXPECT_EQ(cloudTitles(backend, first), std::vector<std::string>{"First"}) << "the queued change waits";

    // Signing in to the first account again returns to its library, queued change included,
    // which then reaches that account alone.
    w.click("sync-sign-out");
    signIn(w, first);
    ASSERT_TRUE(w.model()->confirmingAccountSwitch()) << w.model()->detail().toStdString();
    ASSERT_TRUE(opened());
    w.click("sync-switch-confirmation-confirm");
    EXPECT_EQ(w.store->root(), home);
    EXPECT_EQ(projectTitles(*w.store), (std::vector<std::string>{"First", "Queued"}));
    EXPECT_EQ(w.find("sync-account")->property("text").toString(), first);
    enableAndSync(w);
    EXPECT_EQ(cloudTitles(backend, first), (std::vector<std::string>{"First", "Queued"}));
    EXPECT_EQ(cloudTitles(backend, second), std::vector<std::string>{"Second"});
}

#include "SyncPanelModel.h"
#include "TestWindow.h"

#include "DesignSetup.h"
#include "PageServices.h"
#include "design/Palette.h"
#include "cloud/StoreCloudBridge.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

namespace {

// The panel alone in a window over a real store whose cloud client keeps sessions in memory
// (no backend configured: nothing is sent).
struct PanelWindow {
    PanelWindow()
    {
        StorePlatform platform = settings.platform();
        platform.cloudFactory = makeCloudClientFactory(
            {std::make_shared<MemorySessionVault>(), settings.path() + QStringLiteral("/sync.ini"), {}, {}, {}});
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
    w.store->setLanguage("en");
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
        EXPECT_TRUE(w.store->syncDetail().empty());
    }

    // A sign-in with no backend configured empties the password field and keeps the identity.
    QTest::mouseClick(w.window.get(), Qt::LeftButton, {},
                      w.find("sync-sign-in")->mapToScene(QPointF(10, 10)).toPoint());
    w.settle();
    EXPECT_TRUE(w.model()->password().isEmpty());
    EXPECT_TRUE(passwordField->property("text").toString().isEmpty());
    EXPECT_EQ(identity->property("text").toString(), QStringLiteral("lin@example.com"));

    w.store->setLanguage("zh");
    ::Palette::instance()->setDark(true);
    w.grab(QStringLiteral("sync-panel-signed-out-zh-dark"));
    ::Palette::instance()->setDark(false);
}

TEST(SyncPanelWindow, SignedInControlsAndTheEnableConfirmation)
{
    PanelWindow w;
    ASSERT_TRUE(w.window);
    w.store->setLanguage("en");
    CloudLoginSession session;
    session.accessToken = "access";
    session.refreshToken = "refresh";
    session.expiresAt = 4.0e9;
    session.userID = Uuid::random().text();
    session.email = "lin@users.zurirehalvo.invalid";
    w.store->cloud()->acceptLogin(session);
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
    w.store->setSyncing(true);
    w.settle();
    EXPECT_FALSE(w.find("sync-sign-out")->isEnabled());
    EXPECT_TRUE(w.find("sync-identity")->isEnabled());
    w.store->setSyncing(false);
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
        w.store->setLanguage("en");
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
            if (role == QAccessible::Button || role == QAccessible::EditableText)
                EXPECT_FALSE(name.isEmpty()) << "a control without a name, role " << int(role) << ", " << when;
    }
}

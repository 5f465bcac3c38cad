// The program's --verify-live-sync run against a fresh development backend, with the second
// client in backend/, and the run refusing when a precondition breaks. The session lives in a
// real keychain: the cases run inside keyring-session.sh (CTest test tst_app_livesync_run) and
// skip any other way.

#include "../../cloud/CloudTestSupport.h"

#include "cloud/CloudSession.h"
#include "model/Codec.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace halvo;
using namespace halvo::test;

namespace {

struct Outcome {
    int status = -1;
    QString out, err;
};

class LiveSyncRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char *mode = std::getenv("HALVO_KEYRING");
        if (!mode || std::string(mode) != "session")
            return;
        backend = std::make_unique<DevBackend>();
    }
    static void TearDownTestSuite() { backend.reset(); }

    void SetUp() override
    {
        const char *mode = std::getenv("HALVO_KEYRING");
        if (!mode)
            GTEST_SKIP() << "runs inside keyring-session.sh (CTest test tst_app_livesync_run)";
        if (std::string(mode) == "missing")
            GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
        ASSERT_TRUE(backend && backend->ok()) << "the development backend did not start";
        node = QStandardPaths::findExecutable(QStringLiteral("node"));
        ASSERT_FALSE(node.isEmpty());
        configFile = dir.filePath(QStringLiteral("CloudConfig.json"));
        QFile config(configFile);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(backend->configurationJson());
        config.close();
        sessionRoot = privateRunFolder(QStringLiteral("halvo-personal-sync-demo"));
        const QByteArray keyText = (sessionRoot + backend->configuration().serviceURL.toString()).toUtf8();
        vaultKey = QString::fromStdString(Codec::hash(std::string_view(keyText.constData(), std::size_t(keyText.size()))));
    }

    void TearDown() override
    {
        if (!vaultKey.isEmpty())
            KeychainSessionVault().save(std::nullopt, vaultKey);
    }

    // A dedicated account, signed up, its session saved for the demo folder.
    HalvoCloudSession signUp()
    {
        email = uniqueEmail("live");
        Link link(*backend);
        const auto session = link.http.authenticate(email, password, true);
        EXPECT_TRUE(session.has_value());
        KeychainSessionVault().save(*session, vaultKey);
        return *session;
    }

    Outcome run(const QString &script = QStringLiteral(HALVO_SECOND_CLIENT_SCRIPT),
                const QString &root = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZURIRE_HALVO_DATA_DIR"), dir.filePath(QStringLiteral("window-library")));
        env.insert(QStringLiteral("ZURIRE_HALVO_CLOUD_CONFIG"), configFile);
        env.insert(QStringLiteral("SSL_CERT_FILE"), backend->caPath());
        env.insert(QStringLiteral("NODE_EXTRA_CA_CERTS"), backend->caPath());
        env.insert(QStringLiteral("ZURIRE_LIVE_SESSION_ROOT"), root.isEmpty() ? sessionRoot : root);
        env.insert(QStringLiteral("ZURIRE_VERIFY_NODE"), node);
        env.insert(QStringLiteral("ZURIRE_VERIFY_NODE_SCRIPT"), script);
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(HALVO_APP_BINARY), {QStringLiteral("--verify-live-sync")});
        EXPECT_TRUE(app.waitForStarted(30'000));
        EXPECT_TRUE(app.waitForFinished(100'000));
        Outcome o;
        o.status = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
        o.out = QString::fromUtf8(app.readAllStandardOutput());
        o.err = QString::fromUtf8(app.readAllStandardError());
        return o;
    }

    // The projects another device of the account sees after one round.
    std::size_t projectsInAccount()
    {
        Space other(*backend);
        other.signIn(email, password, false);
        other.run();
        EXPECT_EQ(other.store->state, QStringLiteral("synced")) << other.store->detail.toStdString();
        return other.store->library.projects.size();
    }

    static QStringList runFolders()
    {
        return QDir(privateRunPlace()).entryList({QStringLiteral("HalvoLive-*")}, QDir::AllEntries | QDir::Hidden);
    }

    static inline std::unique_ptr<DevBackend> backend;
    QTemporaryDir dir;
    QString node, configFile, sessionRoot, vaultKey, email;
};

TEST_F(LiveSyncRun, PassesAgainstTheDevelopmentBackendAndTakesItsProjectAway)
{
    const HalvoCloudSession saved = signUp();
    const Outcome o = run();
    ASSERT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    std::printf("%s", o.out.toUtf8().constData()); // the run's PASS lines, in the test's log
    const QStringList lines = {
        QStringLiteral("PASS: real Supabase native upload/download, private image checksum, three isolated Linux stores\n"),
        QStringLiteral("PASS: offline field convergence and both concurrent note paragraphs retained\n"),
        QStringLiteral("PASS: Node live"),
        QStringLiteral("PASS: Node changes visible on Linux, explicit resolution, full backup retains original "
                       "conflict history\n"),
        QStringLiteral("PASS: live native and Node sync verification\n"),
    };
    qsizetype at = 0;
    for (const QString &line : lines) {
        const qsizetype found = o.out.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString();
        at = std::max(at, found);
    }
    EXPECT_FALSE(o.err.contains(QStringLiteral("Live verification failed")));
    EXPECT_TRUE(runFolders().isEmpty()) << runFolders().join(' ').toStdString();

    // The demo folder keeps the session the run renewed, and it still renews.
    const auto kept = KeychainSessionVault().load(vaultKey);
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->refresh_token, saved.refresh_token);
    Link link(*backend);
    EXPECT_NO_THROW(link.http.refresh(*kept));

    // The synthetic project was deleted in a last round: a new device of the account has none.
    EXPECT_EQ(projectsInAccount(), 0u);
}

TEST_F(LiveSyncRun, FailsWithItsLineWhenAPreconditionBreaks)
{
    const QString lowerCasePass = dir.filePath(QStringLiteral("lower-case-pass.js"));
    {
        QFile script(lowerCasePass);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("process.stdin.resume(); process.stdin.on('end', () => { process.stdout.write('pass: node live\\n'); });\n");
    }
    struct Case {
        const char *what;
        bool session;
        QString script;
        QString root;
        const char *line;
        int passLines; // PASS lines printed before the failure
    };
    const Case cases[] = {
        {"no session saved", false, QStringLiteral(HALVO_SECOND_CLIENT_SCRIPT), {}, "invalidSession", 0},
        {"the session root written with a trailing slash", true, QStringLiteral(HALVO_SECOND_CLIENT_SCRIPT),
         sessionRoot + QLatin1Char('/'), "invalidSession", 0},
        {"a second client that prints no PASS line", true, lowerCasePass, {}, "archiveMismatch", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KeychainSessionVault().save(std::nullopt, vaultKey);
        if (c.session)
            signUp();
        const Outcome o = run(c.script, c.root);
        EXPECT_EQ(o.status, 1) << o.out.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Live verification failed: ") + QLatin1String(c.line) + QLatin1Char('\n')))
            << o.err.toStdString();
        EXPECT_EQ(o.out.count(QStringLiteral("PASS: ")), c.passLines) << o.out.toStdString();
        EXPECT_FALSE(o.out.contains(QStringLiteral("node live")));
        EXPECT_TRUE(runFolders().isEmpty());
        if (c.passLines > 0) {
            EXPECT_EQ(projectsInAccount(), 0u); // the failed run took its project away too
        }
    }
}

} // namespace

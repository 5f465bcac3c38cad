#include "RelatedDesktop.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace halvo::test {
namespace {

using pages::RelatedDesktop;

// What the desktop answered, once it did.
struct Answer {
    std::optional<bool> done;
    RelatedDesktop::Done callback()
    {
        return [this](bool ok) {
            EXPECT_FALSE(done.has_value()) << "answered twice";
            done = ok;
        };
    }
    bool wait() { return QTest::qWaitFor([&] { return done.has_value(); }, 15000); }
};

// The desktop's opener: stand-ins for `xdg-open` that exit with a given status, each in a folder
// of its own (all written before any runs) that PATH names in turn.
class RelatedOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        path = qgetenv("PATH");
        for (const int status : {0, 3}) {
            QDir().mkpath(bin.filePath(QString::number(status)));
            QFile script(bin.filePath(QString::number(status) + "/xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                             .arg(bin.filePath("asked"), QString::number(status)).toUtf8());
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        opener("none");
    }
    void TearDown() override { qputenv("PATH", path); }
    // PATH holds only the stand-in that exits with `status` ("none": no opener at all).
    void opener(const QString &status) { qputenv("PATH", QFile::encodeName(bin.filePath(status))); }
    QStringList asked()
    {
        QFile f(bin.filePath("asked"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    QTemporaryDir bin;
    QByteArray path;
};

TEST_F(RelatedOpener, ReportsWhatTheOpenerAnswered)
{
    // No opener at all, then one that finds no application (xdg-open's status 3), then one that
    // opens: a file goes as its path, a link as its address.
    Answer missing, refused, opened, link;
    RelatedDesktop::system().open(QUrl("https://example.com/board"), missing.callback());
    ASSERT_TRUE(missing.wait());
    EXPECT_FALSE(*missing.done);

    opener("3");
    RelatedDesktop::system().open(QUrl("https://example.com/board"), refused.callback());
    ASSERT_TRUE(refused.wait());
    EXPECT_FALSE(*refused.done);

    opener("0");
    RelatedDesktop::system().open(QUrl::fromLocalFile("/srv/shoot/call sheet #2.pdf"), opened.callback());
    ASSERT_TRUE(opened.wait());
    RelatedDesktop::system().open(QUrl("https://example.com/a b?q=1&r=2"), link.callback());
    ASSERT_TRUE(link.wait());
    EXPECT_TRUE(*opened.done);
    EXPECT_TRUE(*link.done);
    EXPECT_EQ(asked().join('\n').toStdString(),
              "https://example.com/board\n/srv/shoot/call sheet #2.pdf\nhttps://example.com/a%20b?q=1&r=2");
}

// A file manager on the session bus: records what it was asked to show, or refuses.
class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    bool refuses = false;
    QStringList shown;
public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        if (refuses)
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show"));
        else
            shown << uris;
    }
};

// Reveal against a private session bus (the test runs under dbus-run-session, which sets
// HALVO_PRIVATE_BUS): never the desktop's own file manager.
class RelatedReveal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("HALVO_PRIVATE_BUS") != "1")
            GTEST_SKIP() << "needs a private session bus (the tst_pages_related_reveal test)";
        saved = RelatedDesktop::current();
        RelatedDesktop::current().open = [this](const QUrl &url, const RelatedDesktop::Done &done) {
            opened << url.toLocalFile();
            done(opens);
        };
    }
    void TearDown() override
    {
        if (registered) {
            fileManager.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
            fileManager.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
        }
        if (saved.open)
            RelatedDesktop::current() = saved;
    }
    // The fake file manager takes the desktop's name on its own connection to the bus.
    void startFileManager()
    {
        fileManager = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-file-manager"));
        ASSERT_TRUE(fileManager.isConnected());
        ASSERT_TRUE(fileManager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                               QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(fileManager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        registered = true;
    }

    RelatedDesktop saved;
    FakeFileManager fake;
    QDBusConnection fileManager{QString()};
    bool registered = false, opens = true;
    QStringList opened;
};

TEST_F(RelatedReveal, TheFileManagerShowsTheItemSelected)
{
    startFileManager();
    Answer answer;
    RelatedDesktop::system().reveal("/srv/shoot/call sheet #2.pdf", answer.callback());
    ASSERT_TRUE(answer.wait());
    EXPECT_TRUE(*answer.done);
    EXPECT_EQ(fake.shown, QStringList({"file:///srv/shoot/call%20sheet%20%232.pdf"}));
    EXPECT_TRUE(opened.isEmpty()) << "the folder is not opened as well";
}

TEST_F(RelatedReveal, WithoutAFileManagerTheFolderOpens)
{
    // Nobody owns the name on the bus, then a file manager that refuses: the item's folder opens,
    // and its failure is the answer.
    Answer none, refused, failed;
    RelatedDesktop::system().reveal("/srv/shoot/sheet.pdf", none.callback());
    ASSERT_TRUE(none.wait());
    EXPECT_TRUE(*none.done);

    startFileManager();
    fake.refuses = true;
    RelatedDesktop::system().reveal("/srv/stills/board.png", refused.callback());
    ASSERT_TRUE(refused.wait());
    EXPECT_TRUE(*refused.done);

    opens = false;
    RelatedDesktop::system().reveal("/srv/stills/board.png", failed.callback());
    ASSERT_TRUE(failed.wait());
    EXPECT_FALSE(*failed.done);
    EXPECT_EQ(opened, QStringList({"/srv/shoot", "/srv/stills", "/srv/stills"}));
    EXPECT_TRUE(fake.shown.isEmpty());
}

} // namespace
} // namespace halvo::test

#include "RelatedDesktopTest.moc"

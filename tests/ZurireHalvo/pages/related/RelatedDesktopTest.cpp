#include "RelatedDesktop.h"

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

// The desktop's opener: a stand-in `xdg-open` on PATH that exits with the status it is given.
class RelatedOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
    void TearDown() override { qputenv("PATH", path); }
    void opener(int status)
    {
        QFile script(bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                         .arg(bin.filePath("asked"), QString::number(status)).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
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

    opener(3);
    RelatedDesktop::system().open(QUrl("https://example.com/board"), refused.callback());
    ASSERT_TRUE(refused.wait());
    EXPECT_FALSE(*refused.done);

    opener(0);
    RelatedDesktop::system().open(QUrl::fromLocalFile("/srv/shoot/call sheet #2.pdf"), opened.callback());
    RelatedDesktop::system().open(QUrl("https://example.com/a b?q=1&r=2"), link.callback());
    ASSERT_TRUE(opened.wait() && link.wait());
    EXPECT_TRUE(*opened.done);
    EXPECT_TRUE(*link.done);
    EXPECT_EQ(asked(), QStringList({"https://example.com/board", "/srv/shoot/call sheet #2.pdf",
                                    "https://example.com/a%20b?q=1&r=2"}));
}

} // namespace
} // namespace halvo::test

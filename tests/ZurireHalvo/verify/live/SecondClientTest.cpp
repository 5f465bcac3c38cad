// The second client's exchange: the whole input in, the output back, a status other than 0
// refused, and a child that does not end stopped at the limit without blocking the event loop.

#include "SecondClient.h"

#include "sync/SyncStoreError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace halvo;
using namespace halvo::verify;

namespace {

QString script(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

TEST(SecondClient, GetsTheWholeInputAndGivesItsOutputBack)
{
    QTemporaryDir dir;
    const QByteArray input = QByteArray(3'000'000, 'x') + "\nend"; // more than a pipe holds
    const SecondClient echo{QStringLiteral("/bin/sh"), script(dir, "echo.sh", "cat\n")};
    EXPECT_EQ(echo.run(input), input);

    const SecondClient failing{QStringLiteral("/bin/sh"), script(dir, "fail.sh", "cat >/dev/null; echo 'PASS: Node live'; exit 1\n")};
    EXPECT_THROW(failing.run("{}"), SyncStoreError);

    const SecondClient missing{dir.filePath(QStringLiteral("no-such-program")), QString()};
    EXPECT_THROW(missing.run("{}"), std::runtime_error);
}

TEST(SecondClient, AChildThatDoesNotEndIsStoppedAtTheLimitWhileTheLoopRuns)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const SecondClient hung{QStringLiteral("/bin/sh"),
                            script(dir, "hang.sh", "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 600\n")};
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    try {
        hung.run("{}", 3'000);
        ADD_FAILURE() << "a hung child passed";
    } catch (const SyncStoreError &) {
        ADD_FAILURE() << "a hung child was judged by its status";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("did not finish"), std::string::npos) << e.what();
    }
    EXPECT_GT(ticks, 0); // other work went on while the run waited
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(pid.readAll().trimmed().toLongLong());
    ASSERT_GT(child, 0);
    EXPECT_NE(::kill(child, 0), 0); // killed and reaped
}

} // namespace

// The program started as a process: what "--help" and "--version" print, and one window per data
// folder (a later start brings the running window to the front and ends).

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class Launch : public ::testing::Test {
protected:
    QTemporaryDir home; // private (0700), as $XDG_RUNTIME_DIR is
    QString data = home.filePath("data");

    // The program's own folders in the test's, the offscreen platform, and (with a window) an
    // end after its first frame with the library, or, given "stay", none.
    QProcessEnvironment environment(const QString &folder, const QString &afterFirstFrame = "1") const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZURIRE_HALVO_DATA_DIR", folder);
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("share"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME", afterFirstFrame);
        return env;
    }

    struct Ended {
        int status = -1;
        QString out;
    };
    Ended run(const QStringList &arguments, const QProcessEnvironment &env) const
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(HALVO_APP_BINARY, arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput())};
    }

    // Starts the program on `folder` and waits for its window's first frame.
    void startFirst(QProcess &process, const QString &folder)
    {
        process.setProcessEnvironment(environment(folder, "stay"));
        process.start(HALVO_APP_BINARY, {});
        ASSERT_TRUE(process.waitForStarted());
        QByteArray out;
        const QDeadlineTimer deadline(120000);
        while (!out.contains("first-frame-ms") && !deadline.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            out += process.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("first-frame-ms")) << out.toStdString();
    }

    static void stop(QProcess &process)
    {
        process.kill();
        process.waitForFinished();
    }
};

constexpr const char *windowLine = "first-frame-ms";
constexpr const char *shownLine =
    "Zurire Halvo is already open on this data folder; its window was brought to the front.\n";

TEST_F(Launch, HelpAndVersionPrintAndEndWithoutAWindow)
{
    const struct {
        QStringList arguments;
        QString begins; // empty: the window opens
    } cases[] = {
        {{"--help"}, "Usage: ZurireHalvo [option]\n"},
        {{"--verify", "--help"}, "Usage: ZurireHalvo [option]\n"},
        {{"--version"}, "Zurire Halvo 0.1\n"},
        {{"-platform", "offscreen", "--version", "--verify-review-deletion"}, "Zurire Halvo 0.1\n"},
        // Options are whole arguments: anything else is ignored.
        {{"--help=all"}, ""},
        {{"-version", "help", "--Help"}, ""},
    };
    for (const auto &c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        const QString folder = home.filePath("data " + QString::number(&c - cases));
        const Ended ended = run(c.arguments, environment(folder));
        EXPECT_EQ(ended.status, 0) << name;
        if (c.begins.isEmpty()) {
            EXPECT_TRUE(ended.out.contains(windowLine)) << name << ": " << ended.out.toStdString();
            continue;
        }
        EXPECT_TRUE(ended.out.startsWith(c.begins)) << name << ": " << ended.out.toStdString();
        EXPECT_FALSE(ended.out.contains(windowLine)) << name;
        EXPECT_FALSE(QFileInfo::exists(folder)) << name << ": the data folder was opened";
    }
    const QString help = run({"--help"}, environment(data)).out;
    for (const char *option : {"--help", "--version", "--verify", "--verify-review-deletion", "--verify-live-sync"})
        EXPECT_TRUE(help.contains(QString("  ") + option + " ")) << option;
}

TEST_F(Launch, ASecondStartOnTheFolderShowsTheRunningWindowAndEnds)
{
    QProcess first;
    startFirst(first, data);
    if (HasFatalFailure())
        return;
    // The folder however it is spelled.
    ASSERT_TRUE(QFile::link(data, home.filePath("link")));
    for (const QString &spelling : {data, data + "/.", home.filePath("link"), home.filePath("config/../data")}) {
        const Ended second = run({}, environment(spelling));
        EXPECT_EQ(second.status, 0) << spelling.toStdString();
        EXPECT_EQ(second.out.toStdString(), shownLine) << spelling.toStdString();
    }
    // Another folder, and the verification runs (their own folders), are not held back.
    const Ended other = run({}, environment(home.filePath("other")));
    EXPECT_TRUE(other.out.contains(windowLine)) << other.out.toStdString();
    const Ended verification = run({"--verify-review-deletion"}, environment(data));
    EXPECT_EQ(verification.status, 0) << verification.out.toStdString();
    EXPECT_FALSE(verification.out.contains(shownLine)) << verification.out.toStdString();
    EXPECT_TRUE(first.state() == QProcess::Running) << "the first program keeps running";
    stop(first);
}

TEST_F(Launch, WithoutAnAnswerTheSecondStartOpensItsOwnWindow)
{
    QProcess first;
    startFirst(first, data);
    if (HasFatalFailure())
        return;
    // A program that does not answer (stopped): the second waits about two seconds, then opens.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    const Ended unanswered = run({}, environment(data));
    ::kill(pid_t(first.processId()), SIGCONT);
    EXPECT_EQ(unanswered.status, 0);
    EXPECT_TRUE(unanswered.out.contains(windowLine)) << unanswered.out.toStdString();

    // One that ended without removing its socket: the next start opens and answers the later ones.
    stop(first);
    QProcess next;
    startFirst(next, data);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(run({}, environment(data)).out.toStdString(), shownLine);
    stop(next);
}

} // namespace

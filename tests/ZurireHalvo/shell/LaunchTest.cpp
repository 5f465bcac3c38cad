// The program started as a process: what "--help" and "--version" print.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
};

constexpr const char *windowLine = "first-frame-ms";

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

} // namespace

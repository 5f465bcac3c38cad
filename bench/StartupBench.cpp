// halvo-bench startup: process start to the main window's first frame, offscreen, on a data
// folder holding the large library against the same on an empty data folder. Also shown: the
// time to the first frame with the folder's library in it (read on a worker meanwhile).
#include "Bench.h"
#include "BenchLibrary.h"

#include "sync/SyncDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

namespace {

struct Startup {
    double firstFrame = -1;   // seconds to the window's first frame
    double libraryFrame = -1; // seconds to the first frame that shows the data folder's library
    QByteArray report;        // the program's own lines of the last run
};

// Best of `runs` for each figure; negative figures when the window never showed.
[[maybe_unused]] Startup measure(const QString &app, const QString &dataFolder, const QString &runtime, int runs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZURIRE_HALVO_DATA_DIR"), dataFolder);
    environment.insert(QStringLiteral("ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    Startup best;
    best.firstFrame = best.libraryFrame = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(app, {});
        QByteArray output;
        double first = -1;
        double library = -1;
        while (library < 0 && process.waitForReadyRead(60000)) {
            output += process.readAllStandardOutput();
            const double seconds = clock.nsecsElapsed() / 1e9;
            if (first < 0 && output.contains("first-frame-ms"))
                first = seconds;
            if (output.contains("library-frame-ms"))
                library = seconds;
        }
        process.waitForFinished(60000);
        if (first < 0 || library < 0)
            return {};
        best.firstFrame = std::min(best.firstFrame, first);
        best.libraryFrame = std::min(best.libraryFrame, library);
        best.report = output.trimmed();
    }
    return best;
}

int startup(const std::vector<std::string> &)
{
#ifndef HALVO_APP_BINARY
    std::printf("startup: the application is not part of this build tree\n");
    return 1;
#else
    const QString app = QStringLiteral(HALVO_APP_BINARY);
    QTemporaryDir emptyDir, largeDir, runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto library = halvo::bench::largeLibrary();
    {
        halvo::SyncDatabase database(largeDir.path());
        database.commitLocal(database.read(), library);
    }
    const QString emptyFolder = emptyDir.path() + QStringLiteral("/fresh");
    measure(app, emptyFolder, runtime.path(), 1); // warm the file caches
    const Startup empty = measure(app, emptyFolder, runtime.path(), 5);
    const Startup large = measure(app, largeDir.path(), runtime.path(), 5);
    std::printf("application, empty:\n%s\napplication, large:\n%s\n", empty.report.constData(),
                large.report.constData());
    if (empty.firstFrame <= 0 || large.firstFrame <= 0) {
        std::printf("startup: the window did not show its first frame\n");
        return 1;
    }
    halvo::bench::report("first frame, empty data folder", empty.firstFrame);
    halvo::bench::report("first frame, large library", large.firstFrame);
    halvo::bench::report("library shown, empty data folder", empty.libraryFrame);
    halvo::bench::report("library shown, large library", large.libraryFrame);
    std::printf("startup_ratio %.3f\n", large.firstFrame / empty.firstFrame);
    return 0;
#endif
}

} // namespace

HALVO_BENCH("startup", startup);

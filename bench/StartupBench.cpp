// halvo-bench startup: process start to the main window's first frame, offscreen, on a data
// folder holding the large library against the same on an empty data folder.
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

// Seconds to the first frame, best of `runs`; negative when the window never showed.
[[maybe_unused]] double firstFrame(const QString &app, const QString &dataFolder, const QString &runtime, int runs,
                  QByteArray *report = nullptr)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZURIRE_HALVO_DATA_DIR"), dataFolder);
    environment.insert(QStringLiteral("ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(app, {});
        QByteArray output;
        while (!output.contains("first-frame-ms") && process.waitForReadyRead(60000))
            output += process.readAllStandardOutput();
        const double seconds = clock.nsecsElapsed() / 1e9;
        process.waitForFinished(60000);
        if (!output.contains("first-frame-ms"))
            return -1;
        best = std::min(best, seconds);
        if (report)
            *report = output.trimmed();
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
    QTemporaryDir empty, large, runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto library = halvo::bench::largeLibrary();
    {
        halvo::SyncDatabase database(large.path());
        database.commitLocal(database.read(), library);
    }
    const QString emptyFolder = empty.path() + QStringLiteral("/fresh");
    firstFrame(app, emptyFolder, runtime.path(), 1); // warm the file caches
    QByteArray emptyReport, largeReport;
    const double emptyTime = firstFrame(app, emptyFolder, runtime.path(), 5, &emptyReport);
    const double largeTime = firstFrame(app, large.path(), runtime.path(), 5, &largeReport);
    std::printf("application, empty: %s\napplication, large: %s\n", emptyReport.constData(),
                largeReport.constData());
    if (emptyTime <= 0 || largeTime <= 0) {
        std::printf("startup: the window did not show its first frame\n");
        return 1;
    }
    halvo::bench::report("first frame, empty data folder", emptyTime);
    halvo::bench::report("first frame, large library", largeTime);
    std::printf("startup_ratio %.3f\n", largeTime / emptyTime);
    return 0;
#endif
}

} // namespace

HALVO_BENCH("startup", startup);

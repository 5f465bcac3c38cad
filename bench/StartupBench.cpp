// halvo-bench startup: process start to the main window's first frame that shows the data
// folder's library (read on a worker meanwhile), offscreen, on a data folder holding the large
// library against the same on an empty data folder; also the first frame of all.
// halvo-bench memory: the same two starts, measuring the process once the library is shown.
#include "Bench.h"
#include "BenchLibrary.h"

#include "model/Codec.h"
#include "sync/SyncDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

namespace {

using namespace halvo;

struct Startup {
    double firstFrame = -1;   // seconds to the window's first frame
    double libraryFrame = -1; // seconds to the first frame that shows the data folder's library
    double settledKiB = -1;   // VmRSS a while after that frame (measured runs only)
    double peakKiB = -1;      // VmHWM then
    QByteArray report;        // the program's own lines
};

// A field of /proc/<pid>/status in KiB, or -1.
[[maybe_unused]] double statusKiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    return -1;
}

class Launcher {
public:
    Launcher(QString app, const QString &runtime) : m_app(std::move(app))
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }

    // One start on the folder; with `settleMs`, the process is kept running that long after the
    // library frame and its memory read. Nothing when the window never showed the library.
    std::optional<Startup> start(const QString &dataFolder, std::optional<int> settleMs = std::nullopt) const
    {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("ZURIRE_HALVO_DATA_DIR"), dataFolder);
        environment.insert(QStringLiteral("ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME"),
                           settleMs ? QStringLiteral("stay") : QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(m_app, {});
        Startup out;
        while (out.libraryFrame < 0 && process.waitForReadyRead(60000)) {
            out.report += process.readAllStandardOutput();
            const double seconds = clock.nsecsElapsed() / 1e9;
            if (out.firstFrame < 0 && out.report.contains("first-frame-ms"))
                out.firstFrame = seconds;
            if (out.report.contains("library-frame-ms"))
                out.libraryFrame = seconds;
        }
        if (settleMs && out.libraryFrame >= 0) {
            QThread::msleep(unsigned(*settleMs));
            out.settledKiB = statusKiB(process.processId(), "VmRSS");
            out.peakKiB = statusKiB(process.processId(), "VmHWM");
            process.kill();
        }
        process.waitForFinished(60000);
        if (out.firstFrame < 0 || out.libraryFrame < 0)
            return std::nullopt;
        return out;
    }

private:
    QString m_app;
    QProcessEnvironment m_environment;
};

// The data folders both benchmarks start on: one holding the large library, one not yet there.
struct Folders {
    QTemporaryDir emptyDir, largeDir, runtime;
    QString empty = emptyDir.path() + QStringLiteral("/fresh");
    QString large = largeDir.path();
    std::size_t jsonBytes = 0;

    Folders()
    {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const Library library = bench::largeLibrary();
        jsonBytes = Codec::encode(library).size();
        SyncDatabase database(large);
        database.commitLocal(database.read(), library);
    }
};

#ifdef HALVO_APP_BINARY
const QString appBinary = QStringLiteral(HALVO_APP_BINARY);
#endif

int startup(const std::vector<std::string> &)
{
#ifndef HALVO_APP_BINARY
    std::printf("startup: the application is not part of this build tree\n");
    return 1;
#else
    Folders folders;
    const Launcher launcher(appBinary, folders.runtime.path());
    if (!launcher.start(folders.empty)) { // also warms the file caches
        std::printf("startup: the window did not show the library\n");
        return 1;
    }
    std::optional<Startup> empty, large;
    bench::Spread firstRatios;
    bool shown = true;
    const bench::Paired paired = bench::interleaved(
        bench::minimumPairs,
        [&] {
            large = launcher.start(folders.large);
            shown = shown && large;
            return large ? large->libraryFrame : 1.0;
        },
        [&] {
            empty = launcher.start(folders.empty);
            shown = shown && empty;
            if (large && empty)
                firstRatios.values.push_back(large->firstFrame / empty->firstFrame);
            return empty ? empty->libraryFrame : 1.0;
        });
    if (!shown) {
        std::printf("startup: the window did not show the library\n");
        return 1;
    }
    std::printf("application, empty:\n%s\napplication, large:\n%s\n", empty->report.trimmed().constData(),
                large->report.trimmed().constData());
    firstRatios.print("startup_first_frame_ratio");
    bench::reportPaired("library shown, large library", "library shown, empty data folder", "startup_ratio", paired);
    std::printf("startup_first_frame_ratio %.3f\n", firstRatios.median());
    return 0;
#endif
}

int memory(const std::vector<std::string> &)
{
#ifndef HALVO_APP_BINARY
    std::printf("memory: the application is not part of this build tree\n");
    return 1;
#else
    constexpr int settleMs = 1500;
    Folders folders;
    const Launcher launcher(appBinary, folders.runtime.path());
    bench::Spread emptySettled, emptyPeak, largeSettled, largePeak;
    for (int run = 0; run < bench::repeats(bench::minimumPairs); ++run) {
        const std::optional<Startup> large = launcher.start(folders.large, settleMs);
        const std::optional<Startup> empty = launcher.start(folders.empty, settleMs);
        if (!large || !empty || large->settledKiB < 0 || empty->settledKiB < 0) {
            std::printf("memory: the window did not show the library\n");
            return 1;
        }
        largeSettled.values.push_back(large->settledKiB);
        largePeak.values.push_back(large->peakKiB);
        emptySettled.values.push_back(empty->settledKiB);
        emptyPeak.values.push_back(empty->peakKiB);
    }
    const double json = double(folders.jsonBytes) / 1024;
    std::printf("library JSON: %.1f MiB\n", json / 1024);
    std::printf("%-40s %10.1f MiB\n", "settled, empty data folder (median)", emptySettled.median() / 1024);
    std::printf("%-40s %10.1f MiB\n", "settled, large library (median)", largeSettled.median() / 1024);
    std::printf("%-40s %10.1f MiB\n", "peak, empty data folder (median)", emptyPeak.median() / 1024);
    std::printf("%-40s %10.1f MiB\n", "peak, large library (median)", largePeak.median() / 1024);
    largeSettled.print("settled, large library", " KiB");
    largePeak.print("peak, large library", " KiB");
    std::printf("memory_settled_ratio %.2f\n", (largeSettled.median() - emptySettled.median()) / json);
    std::printf("memory_peak_ratio %.2f\n", (largePeak.median() - emptyPeak.median()) / json);
    return 0;
#endif
}

} // namespace

HALVO_BENCH("startup", startup);
HALVO_BENCH("memory", memory);

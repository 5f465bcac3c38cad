// halvo-bench folder-search: typing a search into the related-file preview's folder browser
// (offscreen window) over a folder of 50,000 files. Per key, the key's delivery plus the event
// loop's work until the next key (the filter, the list's rows and the window's frames); seven
// runs, the median of their 99th percentiles over a 16.7 ms frame.
#include "Bench.h"
#include "BenchLoop.h"
#include "BenchWindow.h"

#include "DesignSetup.h"
#include "PageServices.h"
#include "store/HalvoStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace halvo::bench {

namespace {

constexpr int files = 50000;

// Names of a shoot's folder: takes, scenes with accents and spaces, boards; every name differs.
QString nameOf(int i)
{
    switch (i % 3) {
    case 0: return QStringLiteral("take-%1.mov").arg(i, 5, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("Scène %1 notes.txt").arg(i, 5, 10, QLatin1Char('0'));
    default: return QStringLiteral("Board %1.png").arg(i, 5, 10, QLatin1Char('0'));
    }
}

int folderSearch(const std::vector<std::string> &)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shoot"));
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + nameOf(i)).constData(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "folder-search: cannot create the files\n");
            return 1;
        }
        ::close(fd);
    }
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
    HalvoStore store(dir.filePath("data"), platform);

    QQmlEngine engine;
    design::initialiseEngine(engine);
    pages::initialiseEngine(engine, &store);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Halvo.Pages\n"
                      "Window { id: w; required property string folder; width: 900; height: 700\n"
                      "  FolderReferenceView { anchors.fill: parent; folder: w.folder } }",
                      QUrl(QStringLiteral("qrc:/bench/FolderSearch.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{"folder", folder}}));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window) {
        std::fprintf(stderr, "folder-search: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->show();
    QQuickItem *loading = findItem(window->contentItem(), QStringLiteral("folder-loading"));
    QQuickItem *field = findItem(window->contentItem(), QStringLiteral("folder-search"));
    QQuickItem *entries = findItem(window->contentItem(), QStringLiteral("folder-entries"));
    if (!loading || !field || !entries) {
        std::fprintf(stderr, "folder-search: the browser has no search field or list\n");
        return 1;
    }
    QElapsedTimer listing;
    listing.start();
    while (loading->isVisible() && listing.elapsed() < 120000)
        runLoopFor(50);
    if (entries->property("count").toInt() != files) {
        std::fprintf(stderr, "folder-search: %d of %d entries listed\n", entries->property("count").toInt(), files);
        return 1;
    }
    std::printf("listed %d files in %.0f ms (off the main thread)\n", files, double(listing.elapsed()));
    window->requestActivate();
    field->forceActiveFocus();
    runLoopFor(200);

    // Each run types three searches and erases each again; the list is back to every entry at the
    // end of a run.
    const QString searches[] = {QStringLiteral("take-12"), QStringLiteral("scene 4"), QStringLiteral("board 0")};
    FrameRuns runs("folder_search_frame_fraction", "key");
    int keys = 0;
    for (int run = 0; run < FrameRuns::count(); ++run) {
        std::vector<double> costs;
        auto press = [&](auto send) {
            QElapsedTimer key;
            key.start();
            send();
            const double keyMs = key.nsecsElapsed() / 1e6;
            costs.push_back(keyMs + runLoopFor(keyGapMs));
        };
        for (const QString &search : searches) {
            for (const QChar c : search)
                press([&] { QTest::keyClick(window, c.toLatin1()); });
            if (entries->property("count").toInt() >= files) {
                std::fprintf(stderr, "folder-search: typing did not narrow the list\n");
                return 1;
            }
            for (qsizetype i = 0; i < search.size(); ++i)
                press([&] { QTest::keyClick(window, Qt::Key_Backspace); });
        }
        if (entries->property("count").toInt() != files) {
            std::fprintf(stderr, "folder-search: erasing did not bring every entry back\n");
            return 1;
        }
        keys = int(costs.size());
        runs.add(costs);
    }
    std::printf("keys %d per run, %d files\n", keys, files);
    runs.report();
    return 0;
}

} // namespace

HALVO_BENCH("folder-search", folderSearch);

} // namespace halvo::bench

// halvo-bench actboard: the act page's storyboard grid over 1,500 shots of the large library
// (one project's shots gathered into one act, one in ten with a storyboard image), in the
// program's window on the offscreen platform with the software scene graph, scrolled from top
// to bottom by a fixed step per frame. Per frame the main thread's work is timed: the scroll's
// bindings, delegate creation, image decoding and the render. Seven scrolls (the first decodes
// the images, the later ones find them decoded); the figure is the median of their 99th
// percentiles over a 16.7 ms frame.
#include "Bench.h"
#include "BenchLibrary.h"
#include "BenchWindow.h"

#include "ShellApp.h"
#include "ShellController.h"
#include "StoreBridge.h"
#include "model/Codec.h"
#include "store/HalvoStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace halvo::bench {

namespace {

constexpr double stepPixels = 120;

// A storyboard frame of its own colour; its media key is the hash of its bytes.
std::string writeImage(const QString &media, int index)
{
    QImage image(960, 540, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 90, 200));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    const std::string key = Codec::hash(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QFile file(QDir(media).filePath(QString::fromStdString(key)));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return key;
}

// One project whose 1,500 shots stand in one act.
Library boardLibrary(const QString &root)
{
    Library library = largeLibrary();
    Project &project = library.projects.front();
    Act board = project.acts.front();
    board.shots.clear();
    for (const Act &a : project.acts)
        board.shots.insert(board.shots.end(), a.shots.begin(), a.shots.end());
    QDir().mkpath(root + QStringLiteral("/Media"));
    for (std::size_t i = 0; i < board.shots.size(); ++i)
        board.shots[i].imageKey = i % 10 == 0 ? std::optional(writeImage(root + QStringLiteral("/Media"), int(i)))
                                              : std::nullopt;
    project.acts = {board};
    return library;
}


// Runs the event loop until the window drew a frame; the time spent working, idle waits left out.
double busyUntilFrame(const int &frames)
{
    const int before = frames;
    QElapsedTimer limit;
    limit.start();
    double busy = 0;
    while (frames == before && limit.elapsed() < 2000) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double passMs = pass.nsecsElapsed() / 1e6;
        if (passMs > 0.05)
            busy += passMs;
        if (frames == before)
            QThread::usleep(100);
    }
    return busy;
}

// A pass that only checks the run (onceOnly) steps a view's height: every row is still drawn.
double scrollStep(const QQuickItem *board) { return onceOnly() ? std::max(stepPixels, board->height()) : stepPixels; }

// Scrolls the board from its top to its end by one step per frame; the main thread's time per frame.
std::vector<double> scrollOnce(QQuickItem *board, int &frames)
{
    const double step = scrollStep(board);
    board->setProperty("contentY", board->property("originY"));
    busyUntilFrame(frames);
    std::vector<double> costs;
    double y = board->property("originY").toDouble();
    for (int guard = 0; guard < 20000; ++guard) {
        const double end = board->property("originY").toDouble() + board->property("contentHeight").toDouble()
                         - board->height();
        if (y >= end)
            break;
        y = std::min(end, y + step);
        QElapsedTimer frame;
        frame.start();
        board->setProperty("contentY", y);
        const double setMs = frame.nsecsElapsed() / 1e6;
        costs.push_back(setMs + busyUntilFrame(frames));
    }
    return costs;
}

int actboard(const std::vector<std::string> &)
{
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic"); // the frame is drawn on the main thread, where it is timed
    QTemporaryDir dir;
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
    const QString root = dir.filePath("data");
    HalvoStore store(root, platform);
    store.setLibrary(boardLibrary(root));
    if (!store.flush()) {
        std::fprintf(stderr, "actboard: save failed: %s\n", store.notices().error().value_or("").c_str());
        return 1;
    }
    const Project &project = store.library().projects.front();
    const QString route = QStringLiteral("act/%1/%2").arg(QString::fromStdString(project.id.text()),
                                                         QString::fromStdString(project.acts.front().id.text()));
    shell::StoreBridge bridge(store);
    shell::ShellApp app(bridge);
    QQmlApplicationEngine engine;
    QQuickWindow *window = app.load(engine);
    if (!window)
        return 1;
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    busyUntilFrame(frames);
    app.controller()->pageMemory()->setChoice(route, QStringLiteral("shot-board-mode"), 1);
    QElapsedTimer opening;
    opening.start();
    app.controller()->go(route);
    busyUntilFrame(frames);
    report("open the act board (grid)", opening.nsecsElapsed() / 1e9);
    QQuickItem *board = findItem(window->contentItem(), QStringLiteral("act-board"));
    if (!board) {
        std::fprintf(stderr, "actboard: no board on the page\n");
        return 1;
    }
    // Seven scrolls from top to bottom (back to the top outside the clock); each gives its 99th
    // percentile, and the figure is their median.
    FrameRuns runs("actboard_frame_fraction", "frame");
    for (int run = 0; run < FrameRuns::count(); ++run) {
        const std::vector<double> costs = scrollOnce(board, frames);
        if (costs.empty()) {
            std::fprintf(stderr, "actboard: nothing to scroll\n");
            return 1;
        }
        const std::string step = std::to_string(int(scrollStep(board)));
        runs.add(costs, "frames " + std::to_string(costs.size()) + ", step " + step + " px, ");
    }
    runs.report();
    return 0;
}

} // namespace

HALVO_BENCH("actboard", actboard);

} // namespace halvo::bench

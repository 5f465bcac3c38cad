// halvo-bench shotpage: the shot page of the large library in an offscreen window (software
// scene graph), 200 single-character edits of its title through the page model, 60 ms apart
// with a 0.5 s pause after every 20 so that the debounced save fires, as `typing` does, seven
// times. The figure is the median of the runs' 99th percentiles of the main thread's busy time
// per edit (the edit, bindings, layout, the window's render and the save when it runs) over a
// 16.7 ms frame.
#include "Bench.h"
#include "BenchLibrary.h"
#include "BenchWindow.h"
#include "BenchLoop.h"

#include "DesignSetup.h"
#include "RouteIds.h"
#include "ShellApp.h"
#include "StoreBridge.h"
#include "store/HalvoStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

constexpr int edits = 200;



int shotpage(const std::vector<std::string> &)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    design::initialiseApplication();
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
    HalvoStore store(dir.filePath("data"), platform);
    store.setLibrary(largeLibrary());
    if (!store.flush()) {
        std::fprintf(stderr, "shotpage: first save failed\n");
        return 1;
    }
    shell::StoreBridge bridge(store);
    shell::ShellApp app(bridge);
    QQmlApplicationEngine engine;
    QQuickWindow *window = app.load(engine);
    if (!window)
        return 1;
    window->resize(1380, 900);
    runLoopFor(500);

    const Project &project = store.library().projects[1];
    const Shot &shot = project.acts[0].shots[3];
    QElapsedTimer open;
    open.start();
    app.controller()->go(pages::shotRoute(project.id, project.acts[0].id, shot.id));
    QQuickItem *page = findItem(window->contentItem(), QStringLiteral("page-shot"));
    QObject *model = page ? page->property("model").value<QObject *>() : nullptr;
    if (!model) {
        std::fprintf(stderr, "shotpage: the shot page did not open\n");
        return 1;
    }
    runLoopFor(300);
    report("open the shot page (and settle)", open.nsecsElapsed() / 1e9);

    // Seven runs of the edits; each gives its 99th percentile, and the figure is their median.
    QString title = model->property("title").toString();
    FrameRuns runs("shotpage_frame_fraction", "edit");
    for (int run = 0; run < FrameRuns::count(); ++run) {
        std::vector<double> costs;
        std::vector<double> editCosts;
        for (int i = 0; i < edits; ++i) {
            QElapsedTimer edit;
            edit.start();
            title.append(QChar(u'a' + i % 26));
            QMetaObject::invokeMethod(model, "edit", Q_ARG(QString, QStringLiteral("title")), Q_ARG(QString, title));
            const double editMs = edit.nsecsElapsed() / 1e6;
            const double loopMs = runLoopFor((i + 1) % burst == 0 ? pauseMs : keyGapMs);
            editCosts.push_back(editMs);
            costs.push_back(editMs + loopMs);
        }
        if (!store.flush() || model->property("title").toString() != title) {
            std::fprintf(stderr, "shotpage: the edits were not kept\n");
            return 1;
        }
        // The edit call alone is the store's change and every binding that follows it, before any render.
        char editCall[96];
        std::snprintf(editCall, sizeof editCall, "edit call median %.3f ms, p99 %.3f ms; in all ", median(editCosts),
                      quantile(editCosts, 0.99));
        runs.add(costs, editCall);
    }
    runs.report();
    return 0;
}

} // namespace

HALVO_BENCH("shotpage", shotpage);

} // namespace halvo::bench

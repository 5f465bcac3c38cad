// halvo-bench callsheet-typing: typing into a person's name in the call sheet editor window
// (offscreen) on a sheet of the large library (40 people, 300 fields), timed as `typing` times
// the store: per key, the key's delivery plus the event loop's work until the next key (the
// window's frames and the debounced save included); seven runs, the median of their 99th
// percentiles over a 16.7 ms frame.
#include "Bench.h"
#include "BenchLibrary.h"
#include "BenchWindow.h"
#include "BenchLoop.h"

#include "CallSheetWorkspace.h"
#include "DesignSetup.h"
#include "PageServices.h"
#include "store/HalvoStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace halvo::bench {

namespace {

constexpr int keys = 200;


int callSheetTyping(const std::vector<std::string> &)
{
    QTemporaryDir dir;
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
    HalvoStore store(dir.filePath("data"), platform);
    store.setLibrary(largeLibrary());
    if (!store.flush()) {
        std::fprintf(stderr, "callsheet-typing: first save failed\n");
        return 1;
    }
    // Copies, not references into the store's library: the edits below replace its records.
    const Project project = store.library().projects[0];
    const CallSheet sheet = project.callSheetRecords->front();
    std::printf("sheet: %zu people, %zu fields\n", sheet.people.size(), sheet.fields.size());
    const QString projectId = QString::fromStdString(project.id.text());
    const QString sheetId = QString::fromStdString(sheet.id.text());
    const QString personId = QString::fromStdString(sheet.people.front().id.text());
    store.documents().callSheetSections()[sheet.id] = 2;

    QQmlEngine engine;
    design::initialiseEngine(engine);
    pages::initialiseEngine(engine, &store);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Halvo/Pages/CallSheetEditor.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{"projectId", projectId}, {"sheetId", sheetId}, {"width", 820}, {"height", 740}}));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window) {
        std::fprintf(stderr, "callsheet-typing: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->show();
    auto *workspace = window->property("workspace").value<pages::callsheet::CallSheetWorkspace *>();
    workspace->setExpanded("people", personId, true);
    runLoopFor(300);
    QQuickItem *field = findItem(window->contentItem(), "call-person-" + personId + "name");
    if (!field) {
        std::fprintf(stderr, "callsheet-typing: no name field\n");
        return 1;
    }
    window->requestActivate();
    field->forceActiveFocus();
    runLoopFor(200);

    // Seven runs of the typing, each from the stored name (reset outside the clock); each run gives
    // its 99th percentile, and the figure is their median.
    const QString original = QString::fromStdString(sheet.people.front().name);
    FrameRuns runs("callsheet_edit_frame_fraction", "key");
    for (int run = 0; run < FrameRuns::count(); ++run) {
        workspace->setPersonText(personId, "name", original);
        runLoopFor(200);
        store.flush();
        std::vector<double> costs;
        for (int i = 0; i < keys; ++i) {
            QElapsedTimer key;
            key.start();
            QTest::keyClick(window, char('a' + i % 26));
            const double keyMs = key.nsecsElapsed() / 1e6;
            costs.push_back(keyMs + runLoopFor((i + 1) % burst == 0 ? pauseMs : keyGapMs));
        }
        store.flush();
        const std::string typed = store.project(project.id)->callSheets().front().people.front().name;
        if (typed.size() < original.toStdString().size() + std::size_t(keys) || store.hasUnsavedChanges()) {
            std::fprintf(stderr, "callsheet-typing: typing did not reach the store (%zu characters)\n",
                         typed.size());
            return 1;
        }
        runs.add(costs);
    }
    std::printf("keys %d per run\n", keys);
    runs.report();
    return 0;
}

} // namespace

HALVO_BENCH("callsheet-typing", callSheetTyping);

} // namespace halvo::bench

// halvo-bench typing: single-character edits through the store's entry point on the large
// library, as typing sends them, with the debounced save firing in the pauses. The figure is
// the 99th percentile of the main thread's busy time per edit (the edit itself plus the event
// loop's work until the next key, which includes the save when it runs there) over a 16.7 ms
// frame.
#include "Bench.h"
#include "BenchLibrary.h"
#include "BenchLoop.h"

#include "store/HalvoStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace halvo::bench {

namespace {

constexpr int edits = 200;

int typing(const std::vector<std::string> &)
{
    QTemporaryDir dir;
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
    HalvoStore store(dir.filePath("data"), platform);
    store.setLibrary(largeLibrary());
    QElapsedTimer first;
    first.start();
    if (!store.flush()) {
        std::fprintf(stderr, "typing: first save failed: %s\n", store.notices().error().value_or("").c_str());
        return 1;
    }
    report("first save of the large library", first.nsecsElapsed() / 1e9);

    const Project &project = store.library().projects[1];
    report("copy of the edited project", bestOf(5, [&] { Project copy = project; (void)copy; }));
    {
        std::vector<Project> copies(5, project);
        report("release of one project", bestOf(5, [&] { if (!copies.empty()) copies.pop_back(); }));
    }
    const Uuid projectID = project.id;
    const Uuid actID = project.acts[0].id;
    const Uuid shotID = project.acts[0].shots[3].id;

    int saves = 0;
    QObject::connect(&store, &HalvoStore::committed, [&] { ++saves; });
    // Seven runs of the typing; each gives its 99th percentile.
    FrameRuns runs("edit_frame_fraction", "edit");
    for (int run = 0; run < FrameRuns::count(); ++run) {
        std::vector<double> costs;
        for (int i = 0; i < edits; ++i) {
            QElapsedTimer edit;
            edit.start();
            const char c = static_cast<char>('a' + i % 26);
            store.updateShot(projectID, actID, shotID, [c](Shot &s) { s.description.push_back(c); });
            const qint64 editNs = edit.nsecsElapsed();
            const double loopMs = runLoopFor((i + 1) % burst == 0 ? pauseMs : keyGapMs);
            costs.push_back(editNs / 1e6 + loopMs);
        }
        store.flush();
        if (store.saving().failed() || store.hasUnsavedChanges()) {
            std::fprintf(stderr, "typing: saving failed: %s\n", store.notices().error().value_or("").c_str());
            return 1;
        }
        runs.add(costs);
    }
    std::printf("edits %d per run, saves %d\n", edits, saves);
    runs.report();
    return 0;
}

} // namespace

HALVO_BENCH("typing", typing);

} // namespace halvo::bench

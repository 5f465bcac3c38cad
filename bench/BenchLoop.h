#pragma once

// What the typing benchmarks share: the main thread's working time in its event loop.

#include "Bench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace halvo::bench {

// The pace of the typing benchmarks: a quick typist, a pause after every 20 characters that is
// longer than the store's save delay (so the save fires).
constexpr int keyGapMs = 60;
constexpr int burst = 20;
constexpr int pauseMs = 500;

// Runs the main thread's event loop for `ms` and returns the time it spent working: each pass
// over the pending events is timed, and idle passes (well under 0.05 ms) are not counted. Each
// pass also deletes what was retired with deleteLater, as the application's own loop does
// (processEvents alone never does: a page left behind would keep working on every edit).
inline double runLoopFor(int ms)
{
    QElapsedTimer t;
    t.start();
    double busy = 0;
    while (t.elapsed() < ms) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double passMs = pass.nsecsElapsed() / 1e6;
        if (passMs > 0.05)
            busy += passMs;
        QThread::usleep(200);
    }
    return busy;
}

} // namespace halvo::bench

#pragma once

// What the typing benchmarks share: the main thread's working time in its event loop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace halvo::bench {

// Runs the main thread's event loop for `ms` and returns the time it spent working: each pass
// over the pending events is timed, and idle passes (well under 0.05 ms) are not counted.
inline double runLoopFor(int ms)
{
    QElapsedTimer t;
    t.start();
    double busy = 0;
    while (t.elapsed() < ms) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double passMs = pass.nsecsElapsed() / 1e6;
        if (passMs > 0.05)
            busy += passMs;
        QThread::usleep(200);
    }
    return busy;
}

} // namespace halvo::bench

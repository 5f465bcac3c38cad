#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace halvo::bench {

// Runs the main thread's event loop while `more` holds and returns the time it spent working:
// each pass over the pending events is timed, and idle passes (well under 0.05 ms) are not
// counted; between passes the thread sleeps `idleMicros`.
inline double busyWhile(const std::function<bool()> &more, unsigned long idleMicros)
{
    double busy = 0;
    while (more()) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double passMs = pass.nsecsElapsed() / 1e6;
        if (passMs > 0.05)
            busy += passMs;
        if (more())
            QThread::usleep(idleMicros);
    }
    return busy;
}

} // namespace halvo::bench

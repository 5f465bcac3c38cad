#include "SecondClient.h"

#include "sync/SyncStoreError.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <stdexcept>

namespace halvo::verify {

QByteArray SecondClient::run(const QByteArray &input, int limit) const
{
    QProcess child;
    child.setProgram(QFileInfo(program).absoluteFilePath());
    child.setArguments({argument});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QIODevice::ReadWrite);
    if (!child.waitForStarted(30'000))
        throw std::runtime_error("The second client could not be started: " + child.errorString().toStdString());

    // The whole input first, then end of file; the output is read as it comes, on the event loop.
    QEventLoop loop;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limitTimer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    limitTimer.start(limit);
    qint64 written = 0;
    while (written < input.size() && child.state() == QProcess::Running) {
        const qint64 n = child.write(input.constData() + written, input.size() - written);
        if (n < 0)
            break;
        written += n;
    }
    if (written != input.size() && child.state() == QProcess::Running) {
        child.kill();
        child.waitForFinished(5'000);
        throw std::runtime_error("The second client's input could not be written: "
                                 + child.errorString().toStdString());
    }
    child.closeWriteChannel();
    if (child.state() != QProcess::NotRunning)
        loop.exec();
    if (timedOut) {
        child.kill();
        child.waitForFinished(5'000);
        throw std::runtime_error("The second client did not finish within " + std::to_string(limit / 1000)
                                 + " s and was stopped");
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw SyncStoreError::archiveMismatch();
    return child.readAllStandardOutput();
}

} // namespace halvo::verify

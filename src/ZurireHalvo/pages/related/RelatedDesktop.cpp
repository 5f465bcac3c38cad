#include "RelatedDesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace halvo::pages {

namespace {

// An opener still running after this has started the application (some openers run a browser
// in the foreground): it counts as done and is left to finish on its own.
constexpr int openerWaitMs = 10000;
constexpr int fileManagerWaitMs = 10000;

// Calls `done` once, whichever answer comes first.
std::function<void(bool)> once(RelatedDesktop::Done done)
{
    auto pending = std::make_shared<RelatedDesktop::Done>(std::move(done));
    return [pending](bool ok) {
        if (!*pending)
            return;
        const RelatedDesktop::Done report = std::move(*pending);
        *pending = nullptr;
        report(ok);
    };
}

// The opener's exit status is the answer: it fails when no application takes the item or the
// link, which the desktop services, starting it detached, never see.
void openWithDesktop(const QUrl &url, RelatedDesktop::Done done)
{
    auto *opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    // A file goes as its path (absolute, never an option); anything else as its encoded URL.
    opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    const auto report = once(std::move(done));
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report(false);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener, report](int code, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && code == 0);
        opener->deleteLater();
    });
    QTimer::singleShot(openerWaitMs, opener, [report] { report(true); });
    opener->start();
}

// The desktop's common call that shows items selected in the file manager.
void revealInFileManager(const QString &path, RelatedDesktop::Done done)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        RelatedDesktop::current().open(folder, std::move(done));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, fileManagerWaitMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, folder, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         // No file manager on the bus, or one that refused: open the folder.
                         if (watcher->isError())
                             RelatedDesktop::current().open(folder, std::move(done));
                         else
                             done(true);
                     });
}

} // namespace

RelatedDesktop RelatedDesktop::system() { return {openWithDesktop, revealInFileManager}; }

RelatedDesktop &RelatedDesktop::current()
{
    static RelatedDesktop desktop = system();
    return desktop;
}

} // namespace halvo::pages

#include "RelatedDesktop.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace halvo::pages {

namespace {

// An opener still running after this has started the application (some openers run a browser
// in the foreground): it counts as done and is left to finish on its own.
constexpr int openerWaitMs = 10000;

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

// The file manager opens the item's folder.
void revealInFileManager(const QString &path, RelatedDesktop::Done done)
{
    RelatedDesktop::current().open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), std::move(done));
}

} // namespace

RelatedDesktop RelatedDesktop::system() { return {openWithDesktop, revealInFileManager}; }

RelatedDesktop &RelatedDesktop::current()
{
    static RelatedDesktop desktop = system();
    return desktop;
}

} // namespace halvo::pages

#include "FolderInstance.h"

#include "platform/PrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace halvo::shell {

namespace {

constexpr QByteArrayView request = "show\n";
constexpr QByteArrayView reply = "shown\n";

// A folder of the user's alone in the per-user place; empty when it cannot be made safely.
QString privateFolder()
{
    try {
        return privateRunFolder(QStringLiteral("zurire-halvo-%1").arg(::geteuid()));
    } catch (const std::runtime_error &) {
        return {};
    }
}

// The folder's absolute path with the part that exists resolved (links, "..") so that every
// spelling of one folder, before and after it is created, gives one text.
QString canonicalFolder(const QString &folder)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    QStringList missing;
    while (!info.exists() && !info.isRoot()) {
        missing.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    const QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return missing.isEmpty() ? base : QDir(base).filePath(missing.join(QLatin1Char('/')));
}

} // namespace

QString FolderInstance::socketPath(const QString &folder)
{
    const QString place = privateFolder();
    if (place.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(canonicalFolder(folder)),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(32);
    return QDir(place).filePath(QStringLiteral("zurire-halvo-") + QString::fromLatin1(hash));
}

FolderInstance::FolderInstance(const QString &folder, int waitMs, QObject *parent) : QObject(parent)
{
    const QString path = socketPath(folder);
    if (path.isEmpty())
        return;
    QElapsedTimer waited;
    waited.start();
    const auto remaining = [&] { return std::max<qint64>(0, waitMs - waited.elapsed()); };
    // Asking and taking the socket are one step for the starts of one folder.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(waitMs))
        return;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.waitForConnected(int(remaining()))) {
        lock.unlock();
        socket.write(request.data(), request.size());
        while (!socket.canReadLine() && remaining() > 0 && socket.waitForReadyRead(int(remaining()))) { }
        m_answered = socket.canReadLine() && socket.readLine() == reply;
        return;
    }
    // No program on the folder, or one that ended without removing its socket.
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!server->listen(path))
        return;
    connect(server.get(), &QLocalServer::newConnection, this, &FolderInstance::answer);
    m_server = std::move(server);
}

FolderInstance::~FolderInstance() = default;

void FolderInstance::serve(QWindow *window) { m_window = window; }

void FolderInstance::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() && socket->bytesAvailable() < request.size())
                return;
            if (socket->readLine(request.size() + 1) == request && m_window) {
                if (m_window->windowStates() & Qt::WindowMinimized)
                    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
                m_window->show();
                m_window->raise();
                m_window->requestActivate();
                socket->write(reply.data(), reply.size());
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace halvo::shell

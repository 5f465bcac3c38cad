#include "StreamedBody.h"

#include <QAbstractSocket>
#include <QSslSocket>

#include <algorithm>

namespace halvo::test {

std::shared_ptr<StreamedBody> streamBody(QAbstractSocket *socket, const QByteArray &head, qint64 total)
{
    auto state = std::make_shared<StreamedBody>();
    static constexpr qint64 chunk = 64 * 1024;
    const QByteArray filler(chunk, 'x');
    // A TLS socket encrypts at once into a queue of its own: both count.
    auto *tls = qobject_cast<QSslSocket *>(socket);
    const auto queued = [socket, tls] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
    const auto pump = [socket, state, filler, total, queued] {
        while (!state->ended && state->sent < total && queued() < 4 * chunk) {
            const qint64 n = std::min(chunk, total - state->sent);
            socket->write(filler.constData(), n);
            state->sent += n;
        }
        if (!state->ended && state->sent >= total) {
            state->ended = true;
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [state] { state->ended = true; });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [state] { state->ended = true; });
    QObject::connect(socket, &QAbstractSocket::bytesWritten, socket, pump);
    if (tls)
        QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket, pump);
    socket->write(head);
    pump();
    return state;
}

} // namespace halvo::test

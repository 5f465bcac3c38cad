#pragma once

// An answer of a fake server whose body would be huge: the head at once, then filler bytes as
// fast as the peer reads them (only a little is ever queued here), until `total` bytes are out
// or the peer goes. `sent` tells how far it got.

#include <QByteArray>

#include <memory>

class QAbstractSocket;

namespace halvo::test {

struct StreamedBody {
    qint64 sent = 0;   // body bytes handed to the socket
    bool ended = false; // all sent, or the peer went
};

std::shared_ptr<StreamedBody> streamBody(QAbstractSocket *socket, const QByteArray &head, qint64 total);

} // namespace halvo::test

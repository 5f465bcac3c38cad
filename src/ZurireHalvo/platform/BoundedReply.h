#pragma once

// The body of a reply read as it arrives, up to a bound: once the announced length or the bytes
// received pass it, the reply is aborted. The reply keeps only a small read buffer, so a peer
// sending faster than it is read waits at the socket and memory stays near the bound.

#include <QByteArray>
#include <QMetaObject>

class QNetworkReply;

namespace halvo {

class BoundedReply {
public:
    static constexpr qint64 readBufferBytes = 256 * 1024;

    // Set up right after the request is sent, before its answer can arrive.
    BoundedReply(QNetworkReply *reply, qint64 maxBytes);
    ~BoundedReply();
    BoundedReply(const BoundedReply &) = delete;
    BoundedReply &operator=(const BoundedReply &) = delete;

    bool exceeded() const { return m_exceeded; }
    // The whole body once the reply finished; empty when it passed the bound.
    QByteArray body();

private:
    void take();

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_exceeded = false;
    QMetaObject::Connection m_readyRead, m_metaData;
};

} // namespace halvo

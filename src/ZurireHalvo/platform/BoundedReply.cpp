#include "BoundedReply.h"

#include <QNetworkReply>

#include <utility>

namespace halvo {

BoundedReply::BoundedReply(QNetworkReply *reply, qint64 maxBytes) : m_reply(reply), m_maxBytes(maxBytes)
{
    reply->setReadBufferSize(readBufferBytes);
    m_metaData = QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { take(); });
    m_readyRead = QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { take(); });
}

BoundedReply::~BoundedReply()
{
    QObject::disconnect(m_metaData);
    QObject::disconnect(m_readyRead);
}

void BoundedReply::take()
{
    if (m_exceeded)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if ((length.isValid() && length.toLongLong() > m_maxBytes)
        || m_body.size() + m_reply->bytesAvailable() > m_maxBytes) {
        m_exceeded = true;
        // May finish the reply, and end whoever owns this, at once: nothing after it.
        m_reply->abort();
        return;
    }
    m_body += m_reply->readAll();
}

QByteArray BoundedReply::body()
{
    if (!m_exceeded) {
        m_body += m_reply->readAll();
        m_exceeded = m_body.size() > m_maxBytes;
    }
    return m_exceeded ? QByteArray() : std::exchange(m_body, {});
}

} // namespace halvo

#include "CloudFakeServer.h"

#include "StreamedBody.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace halvo::test {

bool FakeRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

FakeTlsServer::FakeTlsServer()
{
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        openssl.kill();
        openssl.waitForFinished(5000);
        return;
    }
    QFile keyFile(key);
    if (!keyFile.open(QIODevice::ReadOnly))
        return;
    const QSslKey privateKey(&keyFile, QSsl::Ec);
    const auto certificates = QSslCertificate::fromPath(cert);
    if (privateKey.isNull() || certificates.isEmpty())
        return;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificates.first());
    config.setPrivateKey(privateKey);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(config);
    QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, &m_server, [this] {
        while (m_server.hasPendingConnections()) {
            auto *socket = static_cast<QSslSocket *>(m_server.nextPendingConnection());
            m_sockets.push_back(socket);
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    m_ok = m_server.listen(QHostAddress::LocalHost, 0);
}

FakeTlsServer::~FakeTlsServer()
{
    m_server.close();
    for (QSslSocket *s : std::as_const(m_sockets)) {
        s->disconnect();
        s->abort();
        delete s;
    }
}

void FakeTlsServer::dropAll()
{
    for (QSslSocket *s : std::as_const(m_sockets))
        s->abort();
}

QUrl FakeTlsServer::url() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
}

QSslConfiguration FakeTlsServer::clientSsl(const QSslConfiguration &base) const
{
    QSslConfiguration c = base;
    c.addCaCertificates(QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("cert.pem"))));
    return c;
}

QByteArray FakeTlsServer::response(int status, const QByteArray &reason,
                                   const QList<QPair<QByteArray, QByteArray>> &headers,
                                   const QByteArray &body)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const auto &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + body;
}

void FakeTlsServer::readFrom(QSslSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    if (socket->property("taken").toBool())
        return;
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    FakeRequest request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed(), value = line.mid(colon + 1).trimmed();
        request.headers.push_back({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    if (buffer.size() < end + 4 + length)
        return;
    request.body = buffer.mid(end + 4, length);
    socket->setProperty("taken", true);
    requests.push_back(request);

    const Action action = handler ? handler(request) : Action{};
    switch (action.kind) {
    case Action::write:
        socket->write(action.bytes);
        socket->disconnectFromHost();
        break;
    case Action::hold:
        break;
    case Action::stream:
        streams.push_back(streamBody(socket, action.bytes, action.streamBytes));
        break;
    case Action::forward:
        forward(socket, request);
        break;
    }
}

void FakeTlsServer::forward(QSslSocket *socket, const FakeRequest &request)
{
    QByteArray path = request.target;
    if (!basePath.isEmpty()) {
        if (!path.startsWith(basePath + '/')) {
            socket->write(response(404, "Not Found", {}, "{\"message\":\"outside the base path\"}"));
            socket->disconnectFromHost();
            return;
        }
        path = path.mid(basePath.size());
    }
    QUrl target = upstream;
    const qsizetype q = path.indexOf('?');
    target.setPath(QString::fromUtf8(q < 0 ? path : path.left(q)));
    if (q >= 0)
        target.setQuery(QString::fromUtf8(path.mid(q + 1)));
    QNetworkRequest r(target);
    for (const auto &h : request.headers) {
        const QByteArray name = h.first.toLower();
        if (name != "host" && name != "content-length" && name != "connection"
            && name != "accept-encoding")
            r.setRawHeader(h.first, h.second);
    }
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setSslConfiguration(upstreamSsl);
    r.setTransferTimeout(60000);
    QNetworkReply *reply = m_manager.sendCustomRequest(r, request.method, request.body);
    const QPointer<QSslSocket> guard(socket);
    const QByteArray upstreamPath = target.path().toUtf8();
    const QByteArray upstreamOrigin = upstream.toString(QUrl::RemovePath).toUtf8();
    const QByteArray ownBase = url().toString(QUrl::RemovePath).toUtf8() + basePath;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [this, reply, guard, path = upstreamPath, upstreamOrigin, ownBase] {
        reply->deleteLater();
        if (!guard)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) {
            guard->abort();
            return;
        }
        QByteArray body = reply->readAll();
        if (rewrite)
            body = rewrite(path, status, body);
        QList<QPair<QByteArray, QByteArray>> headers;
        for (const auto &h : reply->rawHeaderPairs()) {
            const QByteArray name = h.first.toLower();
            if (name == "location" && !basePath.isEmpty() && h.second.startsWith(upstreamOrigin))
                headers.push_back({h.first, ownBase + h.second.mid(upstreamOrigin.size())});
            else if (name != "content-length" && name != "connection" && name != "transfer-encoding"
                     && name != "keep-alive")
                headers.push_back(h);
        }
        guard->write(response(status, "X", headers, body));
        guard->disconnectFromHost();
    });
}

} // namespace halvo::test

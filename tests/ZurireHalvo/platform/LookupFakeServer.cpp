#include "LookupFakeServer.h"

#include "StreamedBody.h"

#include <QTcpSocket>

namespace halvo::test {

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    default: return "Status";
    }
}

LookupRequest parse(const QByteArray &head)
{
    LookupRequest request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray target = first.value(1);
    const qsizetype mark = target.indexOf('?');
    request.path = QString::fromUtf8(mark < 0 ? target : target.left(mark));
    request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    for (const QByteArray &pair : request.rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        request.items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                              QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    for (const QByteArray &line : lines)
        if (line.toLower().startsWith("user-agent:"))
            request.userAgent = line.mid(11).trimmed();
    return request;
}

} // namespace

QString LookupRequest::item(const QString &key) const
{
    for (const auto &pair : items)
        if (pair.first == key)
            return pair.second;
    return {};
}

LookupFakeServer::LookupFakeServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            m_sockets.append(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

LookupFakeServer::~LookupFakeServer()
{
    m_server.close();
    for (QTcpSocket *socket : std::as_const(m_sockets)) {
        socket->disconnect();
        socket->abort();
        delete socket;
    }
}

QUrl LookupFakeServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

std::vector<LookupRequest> LookupFakeServer::requestsTo(const QString &path) const
{
    std::vector<LookupRequest> result;
    for (const LookupRequest &request : requests)
        if (request.path == path)
            result.push_back(request);
    return result;
}

void LookupFakeServer::readFrom(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        const LookupRequest request = parse(buffer.left(end));
        buffer.remove(0, end + 4);
        requests.push_back(request);
        const Answer answer = handler ? handler(request) : Answer{404, {}};
        if (answer.hold)
            continue;
        if (answer.streamBytes > 0) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reason(answer.status) + "\r\n";
            if (answer.announcedLength)
                head += "Content-Length: " + QByteArray::number(*answer.announcedLength) + "\r\n";
            head += "Content-Type: application/json\r\nConnection: close\r\n\r\n";
            streams.push_back(streamBody(socket, head, answer.streamBytes));
            break;
        }
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reason(answer.status) + "\r\n";
        bytes += "Content-Type: application/json\r\n";
        if (answer.status != 304)
            bytes += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        bytes += "Connection: keep-alive\r\n\r\n";
        if (answer.status != 304)
            bytes += answer.body;
        socket->write(bytes);
    }
    socket->setProperty("buffer", buffer);
}

QByteArray placesJson(const QList<QByteArray> &objects) { return "[" + objects.join(',') + "]"; }

QByteArray placeJson(double latitude, double longitude, const QByteArray &title, const QByteArray &extra)
{
    QByteArray object = "{\"lat\":\"" + QByteArray::number(latitude, 'g', 17) + "\",\"lon\":\""
                        + QByteArray::number(longitude, 'g', 17) + "\"";
    if (!title.isNull())
        object += ",\"display_name\":\"" + title + "\"";
    return object + extra + "}";
}

QByteArray hospitalJson(double latitude, double longitude, const QByteArray &name, const QByteArray &phone)
{
    QByteArray extra = ",\"category\":\"amenity\",\"type\":\"hospital\",\"name\":\"" + name + "\"";
    extra += phone.isEmpty() ? QByteArray(",\"extratags\":{}") : ",\"extratags\":{\"phone\":\"" + phone + "\"}";
    return placeJson(latitude, longitude, name + " Street 1", extra);
}

QByteArray forecastJson(const QByteArray &day, const QByteArray &code, const QByteArray &low, const QByteArray &high,
                        const QByteArray &sunrise, const QByteArray &sunset)
{
    return "{\"latitude\":1,\"daily\":{\"time\":[\"2000-01-01\",\"" + day + "\"],\"weather_code\":[0," + code
           + "],\"temperature_2m_max\":[1," + high + "],\"temperature_2m_min\":[1," + low + "],\"sunrise\":[null,"
           + sunrise + "],\"sunset\":[null," + sunset + "]}}";
}

} // namespace halvo::test

#pragma once

// A plain HTTP server on 127.0.0.1 standing in for the geocoder and the forecast service. It
// records every request (query items in the order sent, values percent-decoded) and answers
// through a handler; a held request is never answered.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace halvo::test {

struct StreamedBody;

struct LookupRequest {
    QString path;
    QByteArray rawQuery;
    QList<QPair<QString, QString>> items;
    QByteArray userAgent;
    QString item(const QString &key) const; // the first value of `key`, null when absent
};

class LookupFakeServer {
public:
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, bool hold = false) : status(status), body(std::move(body)), hold(hold) { }
        int status;
        QByteArray body;
        bool hold;
        // When set, the body is this many filler bytes, streamed (see StreamedBody.h); the
        // answer announces `announcedLength` (none: the body ends when the connection closes).
        qint64 streamBytes = 0;
        std::optional<qint64> announcedLength;
    };
    using Handler = std::function<Answer(const LookupRequest &)>;

    LookupFakeServer();
    ~LookupFakeServer();
    QUrl url() const;

    Handler handler;
    std::vector<LookupRequest> requests;
    std::vector<std::shared_ptr<StreamedBody>> streams; // of the streamed answers, in order
    // Requests of one path, in arrival order.
    std::vector<LookupRequest> requestsTo(const QString &path) const;

private:
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
};

// Answers of the usual shape.
QByteArray placesJson(const QList<QByteArray> &objects); // "[a,b,...]"
QByteArray placeJson(double latitude, double longitude, const QByteArray &title, const QByteArray &extra = {});
QByteArray hospitalJson(double latitude, double longitude, const QByteArray &name, const QByteArray &phone = {});
// A forecast of one day; `code`, `low`, `high`, `sunrise`, `sunset` as JSON texts ("null" allowed).
QByteArray forecastJson(const QByteArray &day, const QByteArray &code, const QByteArray &low, const QByteArray &high,
                        const QByteArray &sunrise, const QByteArray &sunset);

} // namespace halvo::test

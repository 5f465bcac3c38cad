#pragma once

// A local HTTPS fake for transport faults the development server cannot produce: it answers
// requests itself or forwards them to an upstream server and may rewrite the answer. Every
// connection is closed when the fake goes.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSslSocket;

namespace halvo::test {

struct StreamedBody;

struct FakeRequest {
    QByteArray method;
    QByteArray target; // path with query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool hasHeader(const QByteArray &name) const;
};

class FakeTlsServer {
public:
    // What to do with one request: raw bytes to write before closing the connection, hold
    // (never answer), forward to the upstream, or write the bytes as an answer's head followed by
    // `streamBytes` filler bytes streamed as the client reads (see StreamedBody.h).
    struct Action {
        enum Kind { write, hold, forward, stream } kind = forward;
        QByteArray bytes;
        qint64 streamBytes = 0;
    };
    using Handler = std::function<Action(const FakeRequest &)>;
    // Rewrites an upstream answer body (path, status, body).
    using Rewrite = std::function<QByteArray(const QByteArray &, int, const QByteArray &)>;

    // A self-signed certificate for 127.0.0.1 made with the openssl tool; ok() is false when
    // that fails.
    FakeTlsServer();
    ~FakeTlsServer();
    bool ok() const { return m_ok; }
    QUrl url() const;
    // A client configuration trusting this fake (and, when given, another CA).
    QSslConfiguration clientSsl(const QSslConfiguration &base = QSslConfiguration::defaultConfiguration()) const;

    Handler handler;
    Rewrite rewrite;
    QUrl upstream;
    QSslConfiguration upstreamSsl;
    // When set ("/base"), the fake serves the upstream below this path: other targets get 404,
    // the prefix is taken off before forwarding and put into the upstream's Location answers.
    QByteArray basePath;
    std::vector<FakeRequest> requests;
    std::vector<std::shared_ptr<StreamedBody>> streams; // of the streamed answers, in order

    // Closes every open connection at once.
    void dropAll();

    static QByteArray response(int status, const QByteArray &reason,
                               const QList<QPair<QByteArray, QByteArray>> &headers,
                               const QByteArray &body);

private:
    void readFrom(QSslSocket *socket);
    void forward(QSslSocket *socket, const FakeRequest &request);

    QTemporaryDir m_dir;
    QSslServer m_server;
    QNetworkAccessManager m_manager;
    QList<QSslSocket *> m_sockets;
    bool m_ok = false;
};

} // namespace halvo::test

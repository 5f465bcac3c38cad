#pragma once

// GET requests spaced per host (a public geocoder allows one request a second), each with a
// watchdog that starts when the request is sent, not while it waits its turn, and a bound on the
// answer's size.

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace halvo {

struct HttpAnswer {
    enum class Kind {
        answered, // an HTTP answer: status and body
        failed, // no HTTP answer (refused connection, broken transfer, a body over the bound)
        timedOut, // stopped by the watchdog
        aborted, // the reply was aborted by someone else: a cancellation
    };
    Kind kind = Kind::failed;
    int status = 0;
    QByteArray body;
};

class HttpQueue {
public:
    // An answer whose body passes this is aborted as it arrives.
    static constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

    using Done = std::function<void(HttpAnswer)>;

    // One queued or running request; destroying it withdraws or aborts it without a report.
    class Ticket {
    public:
        virtual ~Ticket() = default;
    };

    HttpQueue(QNetworkAccessManager &manager, std::chrono::milliseconds spacing);
    ~HttpQueue();
    HttpQueue(const HttpQueue &) = delete;
    HttpQueue &operator=(const HttpQueue &) = delete;

    // `done` runs once, from the event loop, unless the ticket goes first.
    std::unique_ptr<Ticket> get(const QNetworkRequest &request, std::chrono::milliseconds timeout, Done done);

private:
    class Exchange;
    struct Host {
        std::optional<std::chrono::steady_clock::time_point> lastSent;
        std::deque<Exchange *> waiting;
        QTimer timer;
    };
    void dispatch(Host &host);
    void withdraw(Exchange *exchange);
    Host &hostOf(const QUrl &url);

    QNetworkAccessManager &m_manager;
    std::chrono::milliseconds m_spacing;
    std::map<QString, std::unique_ptr<Host>> m_hosts;
};

} // namespace halvo

#include "HttpQueue.h"

#include "BoundedReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>

namespace halvo {

class HttpQueue::Exchange final : public Ticket {
public:
    Exchange(HttpQueue &queue, Host &host, QNetworkRequest request, std::chrono::milliseconds timeout, Done done)
        : queue(queue), host(host), request(std::move(request)), timeout(timeout), done(std::move(done))
    {
        watchdog.setSingleShot(true);
        watchdog.setTimerType(Qt::PreciseTimer);
    }
    ~Exchange() override
    {
        queue.withdraw(this);
        watchdog.stop();
        bounded.reset();
        if (reply) {
            QObject::disconnect(finished);
            reply->abort();
            reply->deleteLater();
        }
    }

    void send(QNetworkAccessManager &manager)
    {
        reply = manager.get(request);
        bounded = std::make_unique<BoundedReply>(reply, maxAnswerBytes);
        finished = QObject::connect(reply, &QNetworkReply::finished, reply, [this] { finish(); });
        QObject::connect(&watchdog, &QTimer::timeout, reply, [this] {
            timedOut = true;
            if (reply)
                reply->abort();
        });
        watchdog.start(timeout);
    }

    HttpQueue &queue;
    Host &host;
    QNetworkRequest request;
    std::chrono::milliseconds timeout;
    Done done;
    QTimer watchdog;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<BoundedReply> bounded;
    QMetaObject::Connection finished;
    bool timedOut = false;

private:
    void finish()
    {
        watchdog.stop();
        QNetworkReply *ended = reply;
        reply = nullptr;
        ended->deleteLater();
        HttpAnswer answer;
        const QVariant status = ended->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        QByteArray body = bounded->body();
        if (bounded->exceeded())
            answer.kind = HttpAnswer::Kind::failed;
        else if (ended->error() == QNetworkReply::OperationCanceledError)
            answer.kind = timedOut ? HttpAnswer::Kind::timedOut : HttpAnswer::Kind::aborted;
        else if (status.isValid() && status.toInt() > 0)
            answer = {HttpAnswer::Kind::answered, status.toInt(), std::move(body)};
        Done report = std::move(done);
        done = nullptr;
        if (report)
            report(std::move(answer)); // may destroy this exchange: nothing after it
    }
};

HttpQueue::HttpQueue(QNetworkAccessManager &manager, std::chrono::milliseconds spacing)
    : m_manager(manager), m_spacing(spacing)
{
}

HttpQueue::~HttpQueue() = default;

std::unique_ptr<HttpQueue::Ticket> HttpQueue::get(const QNetworkRequest &request, std::chrono::milliseconds timeout,
                                                  Done done)
{
    Host &host = hostOf(request.url());
    auto exchange = std::make_unique<Exchange>(*this, host, request, timeout, std::move(done));
    host.waiting.push_back(exchange.get());
    // Sent from the event loop even when the host is free, so `done` never runs inside get().
    if (!host.timer.isActive())
        host.timer.start(0);
    return exchange;
}

HttpQueue::Host &HttpQueue::hostOf(const QUrl &url)
{
    const QString key = url.scheme() + QLatin1String("://") + url.host() + QLatin1Char(':')
        + QString::number(url.port());
    std::unique_ptr<Host> &host = m_hosts[key];
    if (!host) {
        host = std::make_unique<Host>();
        host->timer.setSingleShot(true);
        host->timer.setTimerType(Qt::PreciseTimer);
        Host *raw = host.get();
        QObject::connect(&host->timer, &QTimer::timeout, &host->timer, [this, raw] { dispatch(*raw); });
    }
    return *host;
}

void HttpQueue::dispatch(Host &host)
{
    using namespace std::chrono;
    if (host.waiting.empty())
        return;
    const auto now = steady_clock::now();
    if (host.lastSent && now - *host.lastSent < m_spacing) {
        host.timer.start(duration_cast<milliseconds>(*host.lastSent + m_spacing - now) + milliseconds(1));
        return;
    }
    Exchange *next = host.waiting.front();
    host.waiting.pop_front();
    host.lastSent = now;
    next->send(m_manager);
    if (!host.waiting.empty())
        host.timer.start(m_spacing);
}

void HttpQueue::withdraw(Exchange *exchange)
{
    auto &waiting = exchange->host.waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), exchange), waiting.end());
}

} // namespace halvo

#pragma once

#include "cloud/CloudConfiguration.h"
#include "cloud/CloudSession.h"
#include "model/HalvoError.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace halvo {

// A refused backend answer. what() is the text shown to the user:
// "同步暂未完成 / Sync pending (<code>): <message>".
class CloudFailure : public std::runtime_error {
public:
    static constexpr const char *retryText = "Please retry; local data is retained.";
    static constexpr const char *signInText =
        "登录失败，请核对账号、密码及邮箱确认状态。 / Check your account, password and email confirmation.";
    static constexpr const char *uploadPausedText = "Image upload paused; local image retained.";
    static constexpr const char *uploadNotStartedText = "Image upload not started; retry is safe.";
    static constexpr const char *chunkPendingText = "Image chunk pending; it will resume.";
    static constexpr const char *signInFirstText = "请先登录并启用同步 / Sign in and enable sync first.";

    CloudFailure(int code, std::string message, std::optional<std::string> serverCode = {},
                 std::optional<std::string> serverError = {});

    // The failure of an error answer: message from "message", "error_description" or "msg"
    // (first string), cut to 240 characters; "code" and "error" when strings.
    static CloudFailure fromBody(int status, const QByteArray &body);

    int code;
    std::string message;
    std::optional<std::string> serverCode;
    std::optional<std::string> serverError;
};

// No HTTP answer: no connection, a refused certificate, a time-out, a dropped connection.
class CloudTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run's task was cancelled (pause or suspend).
class CloudCancelled : public std::runtime_error {
public:
    CloudCancelled() : std::runtime_error("cancelled") { }
};

// The cancellation of one task. cancel() also aborts the request the task is waiting for, unless
// that request is one that must not be withdrawn once sent (a token renewal).
struct CancelToken {
    bool cancelled = false;
    std::function<void()> abortInFlight; // set while an abortable request is waited for

    void cancel()
    {
        cancelled = true;
        if (auto abort = std::exchange(abortInFlight, {}))
            abort();
    }
};

// One request as the tests see it: no header values, no tokens.
struct CloudTrace {
    QByteArray method;
    QString path; // without query
    QString query;
    QByteArray body; // request body (JSON or, for chunks, empty; see bodySize)
    qint64 bodySize = 0;
    QByteArray uploadOffset; // "Upload-Offset" request header, when sent
    int status = 0; // 0: no HTTP answer
};

// What every backend call of one client shares: one network access manager (requests are sent
// one at a time and waited for on a local event loop), the TLS configuration and an optional
// trace for tests.
struct CloudNetwork {
    QNetworkAccessManager manager;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    std::function<void(const CloudTrace &)> trace;
};

struct CloudAnswer {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> header(const QByteArray &name) const;
};

// The transport of one operation: builds requests on the configuration, sends them with the
// publishable key (and the bearer token for account calls), never follows a redirect (a 3xx is a
// refused answer), and turns refusals into CloudFailure.
class HalvoCloudHTTP {
public:
    static constexpr int requestTimeoutMs = 45'000;
    static constexpr int uploadTimeoutMs = 60'000;
    static constexpr qint64 maxMediaBytes = 25'000'000;
    // Any other answer: a pull page whose payload texts reach the pull's limit
    // (HalvoCloudSync::maxPullBytes), escaped once more in the page's JSON.
    static constexpr qint64 maxAnswerBytes = 400'000'000;
    static constexpr qint64 chunkBytes = 6'291'456;

    HalvoCloudHTTP(HalvoCloudConfiguration configuration, CloudNetwork &network,
                   std::shared_ptr<CancelToken> cancel = {});

    const HalvoCloudConfiguration &configuration() const { return m_config; }

    // POST for procedures, GET for storage; the body of a 2xx answer. An answer whose body passes
    // `maxBytes` is aborted as it arrives and fails with `overflow`.
    QByteArray request(const QString &path, const QByteArray &method, const std::optional<QByteArray> &body,
                       const std::optional<std::string> &token, qint64 maxBytes = maxAnswerBytes,
                       HalvoError::Case overflow = HalvoError::Case::tooLarge);

    // Sign-in or sign-up; none when a sign-up waits for the address to be confirmed.
    std::optional<HalvoCloudSession> authenticate(const QString &email, const QString &password, bool signup);
    // Once sent, a renewal is waited for even when the task is cancelled: the backend spends the
    // refresh token on it, so an answer left unread would lose the session.
    HalvoCloudSession refresh(const HalvoCloudSession &session);
    // Ends the session on the server: its access and refresh tokens stop working.
    void logout(const std::string &token);

    // The proven bytes of a medium, or none when no readable copy exists.
    std::optional<QByteArray> image(const std::string &key, const std::string &account, const std::string &token,
                                    bool allowShared);
    // Resumable upload in 6 MiB chunks; saveProgress gets the resume address to keep, or none.
    void uploadImage(const QByteArray &bytes, const std::string &key, const std::string &account,
                     const std::string &token, const std::optional<QUrl> &progressURL,
                     const std::function<void(const std::optional<QUrl> &)> &saveProgress);

    CloudAnswer tus(const QUrl &url, const QByteArray &method, const QList<QPair<QByteArray, QByteArray>> &headers,
                    const std::optional<QByteArray> &body, const std::string &token);

    QUrl url(const QString &path) const;

private:
    void checkCancelled() const;
    // A cancellation aborts the request in flight (CloudCancelled) unless `abortable` is false;
    // then it is waited for and only the next request is refused. A body passing `maxBytes`
    // aborts the request and throws HalvoError(overflow).
    CloudAnswer send(QNetworkRequest request, const QByteArray &method, const std::optional<QByteArray> &body,
                     int timeoutMs, bool abortable = true, qint64 maxBytes = maxAnswerBytes,
                     HalvoError::Case overflow = HalvoError::Case::tooLarge);
    std::optional<QByteArray> fetchObject(const QString &objectName, const std::string &key, const std::string &token);

    HalvoCloudConfiguration m_config;
    CloudNetwork &m_network;
    std::shared_ptr<CancelToken> m_cancel;
};

// Seconds since 1970 now, with fractions.
double cloudNow();

} // namespace halvo

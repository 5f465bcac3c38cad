#include "cloud/CloudHttp.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "model/Json.h"
#include "model/Records.h"
#include "platform/BoundedReply.h"
#include "sync/SyncLogin.h"
#include "sync/SyncStoreError.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QUuid>

namespace halvo {

namespace {

std::string describe(int code, const std::string &message)
{
    return "同步暂未完成 / Sync pending (" + std::to_string(code) + "): " + message;
}

// The first `limit` user-perceived characters.
std::string cutCharacters(const std::string &text, int limit)
{
    const QString s = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count == limit) {
            const int end = finder.position();
            return end >= s.size() ? text : s.left(end).toStdString();
        }
    }
    return text;
}

bool isUuidText(const std::string &text) { return Uuid::parse(text).has_value(); }

std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

QByteArray jsonBody(const JsonValue &value) { return QByteArray::fromStdString(encodeJson(value)); }

JsonValue parseBody(const QByteArray &body)
{
    return parseJson(std::string_view(body.constData(), std::size_t(body.size())));
}

} // namespace

double cloudNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

CloudFailure::CloudFailure(int c, std::string m, std::optional<std::string> sc, std::optional<std::string> se)
    : std::runtime_error(describe(c, m)), code(c), message(std::move(m)), serverCode(std::move(sc)),
      serverError(std::move(se))
{
}

CloudFailure CloudFailure::fromBody(int status, const QByteArray &body)
{
    std::optional<JsonValue> object;
    try {
        JsonValue value = parseBody(body);
        if (value.is_object())
            object = std::move(value);
    } catch (const std::exception &) {
    }
    std::string message = retryText;
    std::optional<std::string> serverCode, serverError;
    if (object) {
        for (const char *key : {"message", "error_description", "msg"}) {
            const auto it = object->find(key);
            if (it != object->end() && it->is_string()) {
                message = it->get<std::string>();
                break;
            }
        }
        const auto code = object->find("code");
        if (code != object->end() && code->is_string())
            serverCode = code->get<std::string>();
        const auto error = object->find("error");
        if (error != object->end() && error->is_string())
            serverError = error->get<std::string>();
    }
    return CloudFailure(status, cutCharacters(message, 240), serverCode, serverError);
}

std::optional<QByteArray> CloudAnswer::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return std::nullopt;
}

HalvoCloudHTTP::HalvoCloudHTTP(HalvoCloudConfiguration configuration, CloudNetwork &network,
                               std::shared_ptr<CancelToken> cancel)
    : m_config(std::move(configuration)), m_network(network), m_cancel(std::move(cancel))
{
}

void HalvoCloudHTTP::checkCancelled() const
{
    if (m_cancel && m_cancel->cancelled)
        throw CloudCancelled();
}

QUrl HalvoCloudHTTP::url(const QString &path) const
{
    QUrl u = m_config.serviceURL;
    QString base = u.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    u.setPath(base + QLatin1Char('/') + path);
    u.setQuery(QString());
    u.setFragment(QString());
    return u;
}

CloudAnswer HalvoCloudHTTP::send(QNetworkRequest request, const QByteArray &method,
                                 const std::optional<QByteArray> &body, int timeoutMs, bool abortable, qint64 maxBytes,
                                 HalvoError::Case overflow)
{
    checkCancelled();
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs);
    request.setSslConfiguration(m_network.ssl);

    QNetworkReply *reply = nullptr;
    if (method == "GET")
        reply = m_network.manager.get(request);
    else if (method == "HEAD")
        reply = m_network.manager.head(request);
    else
        reply = m_network.manager.sendCustomRequest(request, method, body.value_or(QByteArray()));
    BoundedReply bounded(reply, maxBytes);
    bool aborted = false;
    const QPointer<QNetworkReply> alive(reply);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The client (and its network access manager with the reply) destroyed meanwhile.
        QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        const bool watch = abortable && m_cancel;
        if (watch) {
            m_cancel->abortInFlight = [reply, &aborted] {
                // An answer already complete is taken; the next request is refused instead.
                if (reply->isFinished())
                    return;
                aborted = true;
                reply->abort();
            };
        }
        loop.exec();
        if (watch)
            m_cancel->abortInFlight = {};
        if (!alive)
            throw CloudCancelled();
    }
    CloudAnswer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An answer cut short after its headers (connection lost, time-out, abort) is no answer.
    const QNetworkReply::NetworkError failure = reply->error();
    const bool cut = failure != QNetworkReply::NoError && failure < QNetworkReply::ProxyConnectionRefusedError;
    answer.status = status.isValid() && !cut && !aborted ? status.toInt() : 0;
    if (answer.status != 0) {
        answer.body = bounded.body();
        answer.headers = reply->rawHeaderPairs();
    }
    if (bounded.exceeded())
        answer.status = 0;
    const QString error = reply->errorString();
    reply->deleteLater();

    if (m_network.trace) {
        CloudTrace t;
        t.method = method;
        t.path = request.url().path();
        t.query = request.url().query();
        t.bodySize = body ? body->size() : 0;
        // Sign-in and renewal bodies carry the password or a token: never traced.
        if (body && !t.path.contains(QLatin1String("/auth/"))
            && request.header(QNetworkRequest::ContentTypeHeader).toString() == QLatin1String("application/json"))
            t.body = *body;
        if (request.hasRawHeader("Upload-Offset"))
            t.uploadOffset = request.rawHeader("Upload-Offset");
        t.status = answer.status;
        m_network.trace(t);
    }
    if (aborted)
        throw CloudCancelled();
    if (bounded.exceeded())
        throw HalvoError(overflow);
    if (answer.status == 0)
        throw CloudTransportError(error.toStdString());
    return answer;
}

QByteArray HalvoCloudHTTP::request(const QString &path, const QByteArray &method, const std::optional<QByteArray> &body,
                                   const std::optional<std::string> &token, qint64 maxBytes, HalvoError::Case overflow)
{
    QNetworkRequest r(url(path));
    r.setRawHeader("apikey", m_config.publishableKey.toUtf8());
    if (token)
        r.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(*token));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const CloudAnswer answer = send(r, method, body, requestTimeoutMs, true, maxBytes, overflow);
    if (answer.status >= 200 && answer.status <= 299)
        return answer.body;
    throw CloudFailure::fromBody(answer.status, answer.body);
}

std::optional<HalvoCloudSession> HalvoCloudHTTP::authenticate(const QString &email, const QString &password,
                                                              bool signup)
{
    const std::string address = SyncLoginIdentity::authenticationEmail(email.toStdString(), signup);
    QUrl u = url(signup ? QStringLiteral("auth/v1/signup") : QStringLiteral("auth/v1/token"));
    if (!signup) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("password"));
        u.setQuery(q);
    }
    JsonValue body = JsonValue::object();
    body["email"] = address;
    body["password"] = password.toStdString();
    QNetworkRequest r(u);
    r.setRawHeader("apikey", m_config.publishableKey.toUtf8());
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    CloudAnswer answer;
    try {
        answer = send(r, "POST", jsonBody(body), requestTimeoutMs);
    } catch (const CloudTransportError &) {
        throw;
    }
    if (answer.status < 200 || answer.status > 299)
        throw CloudFailure(answer.status, CloudFailure::signInText);
    HalvoCloudSession session;
    try {
        session = HalvoCloudSession::decode(answer.body);
    } catch (const DecodingError &) {
        if (signup)
            return std::nullopt;
        throw SyncStoreError::invalidSession();
    }
    session.completeExpiry(cloudNow());
    return session;
}

HalvoCloudSession HalvoCloudHTTP::refresh(const HalvoCloudSession &session)
{
    QUrl u = url(QStringLiteral("auth/v1/token"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    u.setQuery(q);
    JsonValue body = JsonValue::object();
    body["refresh_token"] = session.refresh_token;
    QNetworkRequest r(u);
    r.setRawHeader("apikey", m_config.publishableKey.toUtf8());
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const CloudAnswer answer = send(r, "POST", jsonBody(body), requestTimeoutMs, false);
    if (answer.status != 200)
        throw SyncStoreError::invalidSession();
    HalvoCloudSession renewed = HalvoCloudSession::decode(answer.body);
    renewed.completeExpiry(cloudNow());
    return renewed;
}

void HalvoCloudHTTP::logout(const std::string &token)
{
    request(QStringLiteral("auth/v1/logout"), "POST", QByteArray(), token);
}

std::optional<QByteArray> HalvoCloudHTTP::fetchObject(const QString &objectName, const std::string &key,
                                                      const std::string &token)
{
    QByteArray bytes;
    try {
        bytes = request(QStringLiteral("storage/v1/object/authenticated/halvo-sync/") + objectName, "GET", std::nullopt,
                        token, maxMediaBytes, HalvoError::Case::missingMedia);
    } catch (const CloudFailure &f) {
        if (f.code == 400 || f.code == 404)
            return std::nullopt;
        throw;
    }
    if (bytes.size() > maxMediaBytes
        || Codec::hash(std::string_view(bytes.constData(), std::size_t(bytes.size()))) != key)
        throw HalvoError::missingMedia();
    return bytes;
}

std::optional<QByteArray> HalvoCloudHTTP::image(const std::string &key, const std::string &account,
                                                const std::string &token, bool allowShared)
{
    if (!isMediaKey(key) || !isUuidText(account))
        throw HalvoError::invalidBackup();
    const std::string own = lower(account) + "/" + key;
    if (auto bytes = fetchObject(QString::fromStdString(own), key, token); bytes || !allowShared)
        return bytes;

    JsonValue body = JsonValue::object();
    body["image_key"] = key;
    const QByteArray answer = request(QStringLiteral("rest/v1/rpc/halvo_sync_image_path"), "POST", jsonBody(body),
                                      token);
    const JsonValue location = parseBody(answer);
    if (!location.is_object())
        throw DecodingError("image path: not an object");
    const auto path = location.find("path");
    if (path == location.end() || path->is_null())
        return std::nullopt;
    if (!path->is_string())
        throw DecodingError("image path: mistyped path");
    const std::string text = path->get<std::string>();
    const auto slash = text.find('/');
    if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
        throw HalvoError::invalidBackup();
    const std::string first = text.substr(0, slash);
    if (!isUuidText(first) || text.substr(slash + 1) != key || text != lower(first) + "/" + key)
        throw HalvoError::invalidBackup();
    return fetchObject(QString::fromStdString(text), key, token);
}

CloudAnswer HalvoCloudHTTP::tus(const QUrl &address, const QByteArray &method,
                                const QList<QPair<QByteArray, QByteArray>> &headers,
                                const std::optional<QByteArray> &body, const std::string &token)
{
    if (address.scheme() != QLatin1String("https") || address.host() != m_config.serviceURL.host()
        || address.port() != m_config.serviceURL.port()
        || !address.path().startsWith(url(QStringLiteral("storage/v1/upload/resumable")).path()))
        throw SyncStoreError::invalidSession();
    QNetworkRequest r(address);
    for (const auto &h : headers)
        r.setRawHeader(h.first, h.second);
    r.setRawHeader("apikey", m_config.publishableKey.toUtf8());
    r.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
    r.setRawHeader("Tus-Resumable", "1.0.0");
    return send(r, method, body, uploadTimeoutMs);
}

void HalvoCloudHTTP::uploadImage(const QByteArray &bytes, const std::string &key, const std::string &account,
                                 const std::string &token, const std::optional<QUrl> &progressURL,
                                 const std::function<void(const std::optional<QUrl> &)> &saveProgress)
{
    if (bytes.size() > maxMediaBytes
        || Codec::hash(std::string_view(bytes.constData(), std::size_t(bytes.size()))) != key)
        throw HalvoError::missingMedia();
    if (image(key, account, token, false)) {
        saveProgress(std::nullopt);
        return;
    }
    std::optional<QUrl> address = progressURL;
    qint64 offset = 0;
    if (address) {
        const CloudAnswer head = tus(*address, "HEAD", {}, std::nullopt, token);
        if (head.status == 200 || head.status == 204) {
            bool ok = false;
            const auto value = head.header("Upload-Offset");
            offset = value ? value->trimmed().toLongLong(&ok) : 0;
            if (!ok)
                offset = -1;
        } else if (head.status == 404 || head.status == 410) {
            address.reset();
            offset = 0;
        } else {
            throw CloudFailure(head.status, CloudFailure::uploadPausedText);
        }
    }
    if (!address) {
        const QString objectName = QString::fromStdString(lower(account) + "/" + key);
        QStringList pairs = {
            QStringLiteral("bucketName ") + QString::fromLatin1(QByteArray("halvo-sync").toBase64()),
            QStringLiteral("objectName ") + QString::fromLatin1(objectName.toUtf8().toBase64()),
            QStringLiteral("contentType ") + QString::fromLatin1(QByteArray("application/octet-stream").toBase64()),
        };
        pairs.sort();
        const CloudAnswer created = tus(url(QStringLiteral("storage/v1/upload/resumable")), "POST",
                                        {{"Upload-Length", QByteArray::number(bytes.size())},
                                         {"Upload-Metadata", pairs.join(QLatin1Char(',')).toLatin1()},
                                         {"x-upsert", "false"}},
                                        std::nullopt, token);
        const auto location = created.header("Location");
        QUrl resolved;
        if (created.status == 201 && location && !location->isEmpty()) {
            const QUrl given(QString::fromUtf8(*location), QUrl::StrictMode);
            if (given.isValid())
                resolved = given.isRelative() ? url(QString()).resolved(given) : given;
        }
        if (!resolved.isValid() || resolved.isEmpty())
            throw CloudFailure(created.status, CloudFailure::uploadNotStartedText);
        address = resolved;
        saveProgress(address);
        offset = 0;
    }
    if (offset < 0 || offset > bytes.size())
        throw HalvoError::missingMedia();
    while (offset < bytes.size()) {
        checkCancelled();
        const qint64 end = std::min<qint64>(offset + chunkBytes, bytes.size());
        const CloudAnswer patched = tus(
            *address, "PATCH",
            {{"Content-Type", "application/offset+octet-stream"}, {"Upload-Offset", QByteArray::number(offset)}},
            bytes.mid(offset, end - offset), token);
        const auto confirmed = patched.header("Upload-Offset");
        bool ok = false;
        const qint64 now = confirmed ? confirmed->trimmed().toLongLong(&ok) : -1;
        if (patched.status != 204 || !ok || now != end)
            throw CloudFailure(patched.status, CloudFailure::chunkPendingText);
        offset = end;
    }
    if (!image(key, account, token, false))
        throw HalvoError::missingMedia();
    saveProgress(std::nullopt);
}

} // namespace halvo

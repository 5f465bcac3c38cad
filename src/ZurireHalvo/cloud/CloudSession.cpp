#include "cloud/CloudSession.h"

#include "model/HalvoError.h"
#include "model/Json.h"
#include "sync/SyncStoreError.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace halvo {

QByteArray HalvoCloudSession::encode() const
{
    JsonValue value = JsonValue::object();
    value["access_token"] = access_token;
    value["refresh_token"] = refresh_token;
    if (expires_at)
        value["expires_at"] = *expires_at;
    if (expires_in)
        value["expires_in"] = *expires_in;
    JsonValue u = JsonValue::object();
    u["id"] = user.id;
    if (user.email)
        u["email"] = *user.email;
    value["user"] = u;
    return QByteArray::fromStdString(encodeJson(value));
}

HalvoCloudSession HalvoCloudSession::decode(const QByteArray &json)
{
    const JsonValue value = parseJson(std::string_view(json.constData(), std::size_t(json.size())));
    if (!value.is_object())
        throw DecodingError("session: not an object");
    const auto text = [](const JsonValue &object, const char *key) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            throw DecodingError(std::string("session: missing ") + key);
        return it->get<std::string>();
    };
    const auto number = [&](const char *key) -> std::optional<double> {
        const auto it = value.find(key);
        if (it == value.end() || it->is_null())
            return std::nullopt;
        if (!it->is_number())
            throw DecodingError(std::string("session: mistyped ") + key);
        return it->get<double>();
    };
    HalvoCloudSession s;
    s.access_token = text(value, "access_token");
    s.refresh_token = text(value, "refresh_token");
    s.expires_at = number("expires_at");
    s.expires_in = number("expires_in");
    const auto user = value.find("user");
    if (user == value.end() || !user->is_object())
        throw DecodingError("session: missing user");
    s.user.id = text(*user, "id");
    const auto email = user->find("email");
    if (email != user->end() && !email->is_null()) {
        if (!email->is_string())
            throw DecodingError("session: mistyped email");
        s.user.email = email->get<std::string>();
    }
    return s;
}

void HalvoCloudSession::completeExpiry(double now)
{
    if (!expires_at)
        expires_at = now + expires_in.value_or(3600.0);
}

namespace {

// Runs one keychain job to its end on a local event loop (jobs take milliseconds).
void runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

std::optional<HalvoCloudSession> KeychainSessionVault::load(const QString &key)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(service));
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    runJob(job);
    if (job.error() == QKeychain::EntryNotFound)
        return std::nullopt;
    if (job.error() != QKeychain::NoError)
        throw SyncStoreError::invalidSession();
    const QByteArray data = job.binaryData();
    if (data.isEmpty())
        throw SyncStoreError::invalidSession();
    return HalvoCloudSession::decode(data);
}

void KeychainSessionVault::save(const std::optional<HalvoCloudSession> &session, const QString &key)
{
    if (!session) {
        QKeychain::DeletePasswordJob job(QString::fromLatin1(service));
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        runJob(job);
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
            throw SyncStoreError::invalidSession();
        return;
    }
    const QByteArray data = session->encode();
    QKeychain::WritePasswordJob job(QString::fromLatin1(service));
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setBinaryData(data);
    runJob(job);
    // No session bus, no secret service on it, or no keyring it can open all come back as these.
    if (job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::OtherError)
        throw KeyringUnavailable();
    if (job.error() != QKeychain::NoError)
        throw SyncStoreError::invalidSession();
}

std::optional<HalvoCloudSession> MemorySessionVault::load(const QString &key)
{
    if (failing)
        throw SyncStoreError::invalidSession();
    const auto it = items.find(key);
    if (it == items.end())
        return std::nullopt;
    return HalvoCloudSession::decode(it->second);
}

void MemorySessionVault::save(const std::optional<HalvoCloudSession> &session, const QString &key)
{
    if (failing)
        throw SyncStoreError::invalidSession();
    if (session)
        items[key] = session->encode();
    else
        items.erase(key);
}

} // namespace halvo

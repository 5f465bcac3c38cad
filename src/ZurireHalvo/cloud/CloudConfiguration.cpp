#include "cloud/CloudConfiguration.h"

#include "model/HalvoError.h"
#include "model/Json.h"
#include "model/Uuid.h"
#include "sync/SyncAccountSpace.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace halvo {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("CloudConfig: " + file.errorString().toStdString());
    return file.readAll();
}

// The folders whose configuration file a library space uses: its own and, when it is the
// separate space of an account below a data folder, that data folder.
QStringList configurationFolders(const QString &dataFolder)
{
    QStringList folders{dataFolder};
    const QFileInfo space(QDir::cleanPath(dataFolder));
    const std::optional<Uuid> account = Uuid::parse(space.fileName().toStdString());
    const QDir accounts = space.dir();
    const QString base = QFileInfo(accounts.path()).path();
    if (account && accounts.dirName() != QLatin1String(".")
        && QDir(SyncAccountSpace::location(base, *account, std::nullopt)) == QDir(space.filePath()))
        folders << base;
    return folders;
}

} // namespace

HalvoCloudConfiguration HalvoCloudConfiguration::load(const QString &dataFolder)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return parse(readFile(fromEnvironment));
    if (!dataFolder.isEmpty()) {
        for (const QString &folder : configurationFolders(dataFolder)) {
            const QString inFolder = QDir(folder).filePath(QString::fromLatin1(folderFileName));
            if (QFileInfo::exists(inFolder))
                return parse(readFile(inFolder));
        }
    }
    if (!QFileInfo::exists(QString::fromLatin1(resourcePath)))
        throw SyncStoreError::invalidSession();
    return parse(readFile(QString::fromLatin1(resourcePath)));
}

HalvoCloudConfiguration HalvoCloudConfiguration::parse(const QByteArray &json)
{
    const JsonValue value = parseJson(std::string_view(json.constData(), std::size_t(json.size())));
    if (!value.is_object())
        throw DecodingError("CloudConfig: not an object");
    const auto need = [&](const char *key) -> const JsonValue & {
        const auto it = value.find(key);
        if (it == value.end())
            throw DecodingError(std::string("CloudConfig: missing ") + key);
        return *it;
    };
    const JsonValue &url = need("serviceURL");
    const JsonValue &key = need("publishableKey");
    const JsonValue &version = need("protocolVersion");
    if (!url.is_string() || !key.is_string() || !version.is_number_integer())
        throw DecodingError("CloudConfig: wrong type");
    HalvoCloudConfiguration c;
    const QString urlText = QString::fromStdString(url.get<std::string>());
    c.serviceURL = QUrl(urlText, QUrl::StrictMode);
    if (!c.serviceURL.isValid())
        throw DecodingError("CloudConfig: malformed serviceURL");
    c.publishableKey = QString::fromStdString(key.get<std::string>());
    c.protocolVersion = version.get<std::int64_t>() == 1 ? 1 : 0;
    // The scheme is compared as written: QUrl lower-cases it, so look at the text itself.
    const bool https = urlText.startsWith(QLatin1String("https:")) && !c.serviceURL.host().isEmpty();
    if (c.protocolVersion != 1 || !https || !c.publishableKey.startsWith(QLatin1String(publishablePrefix))
        || c.publishableKey.size() <= int(std::char_traits<char>::length(publishablePrefix)))
        throw SyncStoreError::invalidSession();
    return c;
}

QByteArray HalvoCloudConfiguration::encode() const
{
    JsonValue value = JsonValue::object();
    value["protocolVersion"] = protocolVersion;
    value["publishableKey"] = publishableKey.toStdString();
    value["serviceURL"] = serviceURL.toString().toStdString();
    return QByteArray::fromStdString(encodeJson(value));
}

} // namespace halvo

#include "SyncAccountSpace.h"

#include "sync/Sqlite.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace halvo::SyncAccountSpace {

namespace {

constexpr const char *storeFileName = "halvo-store.sqlite";
constexpr const char *unreadable = "Account space cannot be read; original data retained.";

// Opens the store and reads its header. A WAL database whose shared-memory file is missing
// cannot always be read through a read-only connection; then a read-write connection that only
// reads is used.
std::unique_ptr<sqlite::Connection> openForReading(const std::string &path)
{
    for (const auto mode : {sqlite::Connection::Mode::readOnly, sqlite::Connection::Mode::readWrite}) {
        try {
            auto connection = std::make_unique<sqlite::Connection>(path, mode);
            connection->prepare("PRAGMA schema_version").run();
            return connection;
        } catch (const SyncStoreError &) {
        }
    }
    throw SyncStoreError::database(unreadable);
}

} // namespace

QString location(const QString &base, const Uuid &account, const std::optional<std::string> &baseOwner)
{
    const QString accountText = QString::fromStdString(account.text());
    if (baseOwner && QString::fromStdString(*baseOwner).compare(accountText, Qt::CaseInsensitive) == 0)
        return base;
    return QDir(base).filePath(QStringLiteral("Accounts/") + accountText.toLower());
}

std::optional<std::string> existingOwner(const QString &folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(storeFileName));
    if (!QFileInfo(path).exists())
        return std::nullopt;
    if (!QFileInfo(path).isFile())
        throw SyncStoreError::database(unreadable);
    const auto connection = openForReading(QFile::encodeName(path).toStdString());
    std::optional<std::string> value;
    try {
        auto query = connection->prepare("SELECT value FROM transfer WHERE key = ?1");
        query.bind(1, std::string_view("bound_account"));
        if (query.step() && !query.isNull(0))
            value = std::string(query.text(0));
    } catch (const SyncStoreError &) {
        throw SyncStoreError::archiveMismatch();
    }
    if (!value)
        return std::nullopt;
    const auto id = Uuid::parse(*value);
    if (!id)
        throw SyncStoreError::archiveMismatch();
    QString text = QString::fromStdString(id->text()).toLower();
    return text.toStdString();
}

} // namespace halvo::SyncAccountSpace

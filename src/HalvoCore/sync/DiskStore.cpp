#include "sync/DiskStore.h"

#include "sync/SyncStoreError.h"

#include "model/Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace halvo::DiskStore {

namespace {

void writeAtomically(const QString &path, std::string_view bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SyncStoreError::database(file.errorString().toStdString());
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw SyncStoreError::database(file.errorString().toStdString());
    if (!file.commit())
        throw SyncStoreError::database(file.errorString().toStdString());
}

Library decodeValid(std::string_view bytes)
{
    Library library = Codec::decode<Library>(bytes);
    library.validate();
    return library;
}

} // namespace

std::optional<std::string> readBytes(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw SyncStoreError::database(("cannot read " + path + ": " + file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SyncStoreError::database(file.errorString().toStdString());
    return bytes.toStdString();
}

bool write(const Library &library, const QString &path)
{
    library.validate();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw SyncStoreError::database(("cannot create " + info.absolutePath()).toStdString());
    const std::optional<std::string> old = readBytes(path);
    if (old && decodeValid(*old) == library)
        return false;
    const std::string bytes = Codec::encode(library);
    if (old)
        writeAtomically(path + ".previous", *old);
    writeAtomically(path, bytes);
    return true;
}

Library read(const QString &path)
{
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes)
        return Library();
    return decodeValid(*bytes);
}

} // namespace halvo::DiskStore

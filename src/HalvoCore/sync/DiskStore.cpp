#include "sync/DiskStore.h"

#include "sync/Sha256.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>
#include <optional>
#include <mutex>

#include <unistd.h>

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

// Keeps `old`, the bytes now at path, as path + ".previous". Where the file system has hard links
// the old file itself is linked there: path is only ever replaced by a rename, never changed in
// place, so the link keeps those bytes without writing them again. The link is taken only when it
// holds exactly `old` (the file may have been replaced since it was read); else a copy is written.
void keepPrevious(const QString &path, const std::string &old)
{
    const QString previous = path + ".previous";
    if (!QFileInfo(path).isSymLink()) {
        const QString staged = previous + ".link";
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(staged);
        ::unlink(to.constData());
        if (::link(from.constData(), to.constData()) == 0) {
            std::optional<std::string> linked;
            try {
                linked = readBytes(staged);
            } catch (const SyncStoreError &) {
            }
            if (linked && *linked == old && ::rename(to.constData(), QFile::encodeName(previous).constData()) == 0)
                return;
            ::unlink(to.constData());
        }
    }
    writeAtomically(previous, old);
}

// Per file: the hash of the valid library bytes last written or read there. Old bytes with that
// hash need not be decoded again to know that they hold a valid library.
class KnownContent {
public:
    bool isKnown(const QString &path, const std::string &hash)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_hashes.find(path);
        return found != m_hashes.end() && found->second == hash;
    }
    void remember(const QString &path, std::string hash)
    {
        std::lock_guard lock(m_mutex);
        m_hashes[path] = std::move(hash);
    }

private:
    std::mutex m_mutex;
    std::map<QString, std::string> m_hashes;
};

KnownContent &known()
{
    static KnownContent instance;
    return instance;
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
    return write(library, path, Codec::encode(library));
}

bool write(const Library &library, const QString &path, std::string_view bytes)
{
    library.validate();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw SyncStoreError::database(("cannot create " + info.absolutePath()).toStdString());
    const QString absolute = info.absoluteFilePath();
    const std::optional<std::string> old = readBytes(path);
    if (old) {
        // Same bytes: the same library (the encoding is canonical), already valid.
        if (*old == bytes)
            return false;
        if (!known().isKnown(absolute, sync::sha256(*old)) && decodeValid(*old) == library)
            return false;
        keepPrevious(path, *old);
    }
    writeAtomically(path, bytes);
    known().remember(absolute, sync::sha256(bytes));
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

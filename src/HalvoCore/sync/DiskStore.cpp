#include "sync/DiskStore.h"

#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/CodecParallel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// The file at path linked (hard link) beside it as path + ".previous.link", where the file
// system allows: path is only ever replaced by a rename, never changed in place, so the link keeps
// the bytes it holds now without writing them again. Removed again unless kept as the previous
// copy.
class StagedPrevious {
public:
    explicit StagedPrevious(const QString &path)
        : m_previous(QFile::encodeName(path + ".previous")), m_staged(m_previous + ".link")
    {
        // A symbolic link in the file's place always gets a copy.
        if (QFileInfo(path).isSymLink())
            return;
        ::unlink(m_staged.constData());
        m_linked = ::link(QFile::encodeName(path).constData(), m_staged.constData()) == 0;
    }
    ~StagedPrevious() { drop(); }
    StagedPrevious(const StagedPrevious &) = delete;
    StagedPrevious &operator=(const StagedPrevious &) = delete;

    bool linked() const { return m_linked; }
    void drop()
    {
        if (m_linked)
            ::unlink(m_staged.constData());
        m_linked = false;
    }
    QString stagedPath() const { return QFile::decodeName(m_staged); }

    // Makes `old` the previous copy: the link when it holds them, a written copy otherwise.
    void keep(const std::string &old)
    {
        if (m_linked && ::rename(m_staged.constData(), m_previous.constData()) == 0) {
            m_linked = false;
            return;
        }
        writeAtomically(QFile::decodeName(m_previous), old);
    }

private:
    QByteArray m_previous;
    QByteArray m_staged;
    bool m_linked = false;
};

// The valid library bytes last written per file, so that finding them there again needs no
// decoding. Only the few most recently written files are remembered.
class KnownContent {
public:
    bool holds(const QString &path, std::string_view bytes)
    {
        std::lock_guard lock(m_mutex);
        for (const Entry &entry : m_entries)
            if (entry.path == path)
                return *entry.bytes == bytes;
        return false;
    }
    void remember(const QString &path, std::string_view bytes)
    {
        auto copy = std::make_shared<const std::string>(bytes);
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Entry &entry) { return entry.path == path; });
        if (m_entries.size() >= kept)
            m_entries.erase(m_entries.begin());
        m_entries.push_back({path, std::move(copy)});
    }
    void forget(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Entry &entry) { return entry.path == path; });
    }

private:
    static constexpr std::size_t kept = 4;
    struct Entry {
        QString path;
        std::shared_ptr<const std::string> bytes;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_entries; // oldest first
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
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        // Missing; a dangling symbolic link is there but unreadable.
        if (error == ENOENT && ::lstat(name.constData(), &link) != 0)
            return std::nullopt;
        throw SyncStoreError::database(("cannot read " + path + ": ").toStdString() + std::strerror(error));
    }
    const auto fail = [&](int error) {
        ::close(fd);
        throw SyncStoreError::database(("cannot read " + path + ": ").toStdString() + std::strerror(error));
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        fail(errno);
    if (S_ISDIR(info.st_mode))
        fail(EISDIR);
    // Read straight into the result; a file that grows meanwhile is read to its end.
    std::string out;
    out.resize(S_ISREG(info.st_mode) && info.st_size > 0 ? std::size_t(info.st_size) : 0);
    std::size_t filled = 0;
    for (;;) {
        if (filled == out.size())
            out.resize(std::max<std::size_t>(out.size() * 2, 65536));
        const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            break;
        filled += std::size_t(n);
    }
    ::close(fd);
    out.resize(filled);
    return out;
}

bool write(const Library &library, const QString &path)
{
    return write(library, path, Codec::encode(library));
}

bool write(const Library &library, const QString &path, std::string_view bytes)
{
    // A large library is validated on another thread while the old bytes are read; nothing is
    // changed before it passed.
    const std::launch aside = Codec::parallel::records(library) >= Codec::parallel::minimumRecords
        ? std::launch::async
        : std::launch::deferred;
    std::future<void> validated = std::async(aside, [&library] { library.validate(); });
    if (aside == std::launch::deferred)
        validated.get();
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    // The old bytes are read through the link that may become the previous copy, so that copy
    // holds exactly the bytes checked here.
    StagedPrevious previous(path);
    std::optional<std::string> old;
    std::exception_ptr unreadable;
    try {
        if (previous.linked()) {
            try {
                old = readBytes(previous.stagedPath());
            } catch (const SyncStoreError &) {
                previous.drop();
            }
        }
        if (!previous.linked())
            old = readBytes(path);
    } catch (...) {
        unreadable = std::current_exception();
    }
    if (validated.valid())
        validated.get();
    if (unreadable)
        std::rethrow_exception(unreadable);
    if (!QDir().mkpath(info.absolutePath()))
        throw SyncStoreError::database(("cannot create " + info.absolutePath()).toStdString());
    if (old) {
        // Same bytes: the same library (the encoding is canonical), already valid.
        if (*old == bytes)
            return false;
        if (!known().holds(absolute, *old) && decodeValid(*old) == library)
            return false;
        previous.keep(*old);
    }
    known().forget(absolute);
    writeAtomically(path, bytes);
    known().remember(absolute, bytes);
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

#include "sync/DiskStore.h"

#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/CodecParallel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvo::DiskStore {

namespace {

thread_local std::function<void(Step)> stepHook;

// Temporary names are the final name + ".tmp-" + 8 lower-case hex digits: names no one else
// uses, so that an open can tell the stale ones of a stopped writer from anyone's files.
constexpr std::string_view temporaryMark = ".tmp-";
constexpr std::size_t temporaryDigits = 8;

bool isTemporaryOf(std::string_view name, std::string_view file)
{
    if (name.size() != file.size() + temporaryMark.size() + temporaryDigits || !name.starts_with(file))
        return false;
    name.remove_prefix(file.size());
    if (!name.starts_with(temporaryMark))
        return false;
    name.remove_prefix(temporaryMark.size());
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string temporaryName(const std::string &target)
{
    static thread_local std::mt19937 random(std::random_device{}());
    char digits[temporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(random()));
    return target + std::string(temporaryMark) + digits;
}

// Where writing path lands: a symbolic link's target.
std::string writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return QFile::encodeName(path).toStdString();
    const QString canonical = info.canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? info.symLinkTarget() : canonical).toStdString();
}

[[noreturn]] void failWriting(const std::string &name, int error)
{
    throw SyncStoreError::database("cannot write " + name + ": " + std::strerror(error));
}

FileStamp stampFrom(const struct stat &info)
{
    return FileStamp{static_cast<long long>(info.st_size), static_cast<long long>(info.st_ino),
                     static_cast<long long>(info.st_dev),
                     static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
                     static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec};
}

// A new file holding bytes, flushed to the disk, with the given permission bits. Gives its stamp
// once flushed.
FileStamp writeNew(const std::string &name, std::string_view bytes, std::optional<mode_t> mode)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        failWriting(name, errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(name.c_str());
        failWriting(name, error);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
    struct stat written { };
    if ((mode && ::fchmod(fd, *mode) != 0) || ::fsync(fd) != 0 || ::fstat(fd, &written) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        failWriting(name, error);
    }
    return stampFrom(written);
}

// The bytes replace path (a symbolic link's target) whole or not at all: written to a temporary
// file beside it, flushed, renamed over it, and the rename flushed with the folder. The file keeps
// its permissions. Gives the stamp of the file in place when it shows that nothing wrote to it
// since: the same file, last written in an earlier tick of the file clock than the rename, so
// that any later write moves its modification time.
std::optional<FileStamp> writeAtomically(const QString &path, std::string_view bytes)
{
    const std::string target = writeTarget(path);
    struct stat existing { };
    std::optional<mode_t> mode;
    if (::stat(target.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    std::string temporary = temporaryName(target);
    for (int attempt = 0; attempt < 8 && ::access(temporary.c_str(), F_OK) == 0; ++attempt)
        temporary = temporaryName(target);
    const FileStamp written = writeNew(temporary, bytes, mode);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        failWriting(target, error);
    }
    const std::string folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target.c_str())).absolutePath()).toStdString();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    struct stat now { };
    if (::stat(target.c_str(), &now) != 0)
        return std::nullopt;
    const FileStamp placed = stampFrom(now);
    if (placed.inode != written.inode || placed.device != written.device || placed.size != written.size
        || placed.modified != written.modified || placed.modified >= placed.changed)
        return std::nullopt;
    return placed;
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

    // Whether the link is still the file `stamp` describes, unwritten since (linking changed
    // only its change time).
    bool holds(const FileStamp &stamp) const
    {
        struct stat info { };
        if (!m_linked || ::stat(m_staged.constData(), &info) != 0)
            return false;
        const FileStamp staged = stampFrom(info);
        return staged.inode == stamp.inode && staged.device == stamp.device && staged.size == stamp.size
            && staged.modified == stamp.modified;
    }

    // Makes the old bytes the previous copy: the link when it holds them, a written copy of
    // old() otherwise.
    template <class Old>
    void keep(Old &&old)
    {
        if (m_linked && ::rename(m_staged.constData(), m_previous.constData()) == 0) {
            m_linked = false;
            return;
        }
        writeAtomically(QFile::decodeName(m_previous), old());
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

void setStepHook(std::function<void(Step)> hook) { stepHook = std::move(hook); }

void reached(Step step)
{
    if (stepHook)
        stepHook(step);
}

FolderLock::FolderLock(const QString &folder, bool wait)
{
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    if (wait)
        reached(Step::locking);
    int result;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0 && errno == EWOULDBLOCK && wait) {
        reached(Step::waiting);
        do
            result = ::flock(m_fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
    }
    m_held = result == 0;
    if (m_held)
        reached(Step::locked);
}

FolderLock::~FolderLock()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    if (m_held)
        reached(Step::unlocked);
}

std::optional<std::string> readBytes(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link { };
        // Missing; a dangling symbolic link is there but unreadable.
        if (error == ENOENT && ::lstat(name.constData(), &link) != 0)
            return std::nullopt;
        throw SyncStoreError::database(("cannot read " + path + ": ").toStdString() + std::strerror(error));
    }
    const auto fail = [&](int error) {
        ::close(fd);
        throw SyncStoreError::database(("cannot read " + path + ": ").toStdString() + std::strerror(error));
    };
    struct stat info { };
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

bool write(const Library &library, const QString &path) { return write(library, path, Codec::encode(library)); }

bool write(const Library &library, const QString &path, std::string_view bytes)
{
    return write(library, path, bytes, nullptr).wrote;
}

namespace {

// A large library is validated on another thread meanwhile; nothing is changed before it passed.
class Validation {
public:
    explicit Validation(const Library &library)
        : m_aside(Codec::parallel::records(library) >= Codec::parallel::minimumRecords),
          m_done(std::async(m_aside ? std::launch::async : std::launch::deferred, [&library] { library.validate(); }))
    {
        if (!m_aside)
            m_done.get();
    }
    void wait()
    {
        if (m_done.valid())
            m_done.get();
    }

private:
    bool m_aside;
    std::future<void> m_done;
};

// The old bytes, read through the link that may become the previous copy, so that copy holds
// exactly the bytes checked; nothing when there is no file.
std::optional<std::string> readOld(StagedPrevious &previous, const QString &path)
{
    if (previous.linked()) {
        try {
            return readBytes(previous.stagedPath());
        } catch (const SyncStoreError &) {
            previous.drop();
        }
    }
    return readBytes(path);
}

} // namespace

Written write(const Library &library, const QString &path, std::string_view bytes, const Held *held,
              const FolderLock *locked)
{
    Validation validation(library);
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    std::optional<FolderLock> lock;
    if (!locked && info.absoluteDir().exists())
        lock.emplace(info.absolutePath());
    StagedPrevious previous(path);
    // A file the caller checked and nothing wrote since is not read again.
    const bool unchanged = held && previous.holds(held->stamp);
    std::optional<std::string> old;
    std::exception_ptr unreadable;
    try {
        if (!unchanged)
            old = readOld(previous, path);
    } catch (...) {
        unreadable = std::current_exception();
    }
    validation.wait();
    if (unreadable)
        std::rethrow_exception(unreadable);
    if (!QDir().mkpath(info.absolutePath()))
        throw SyncStoreError::database(("cannot create " + info.absolutePath()).toStdString());
    if (!locked && !lock)
        lock.emplace(info.absolutePath());
    if (unchanged) {
        if (held->hash == held->bytesHash)
            return {};
        previous.keep([&] { return readOld(previous, path).value_or(std::string()); });
    } else if (old) {
        // Same bytes: the same library (the encoding is canonical), already valid.
        if (*old == bytes)
            return {};
        if (!known().holds(absolute, *old) && decodeValid(*old) == library)
            return {};
        previous.keep([&] { return *old; });
    }
    reached(Step::previousKept);
    known().forget(absolute);
    Written written{true, writeAtomically(path, bytes)};
    reached(Step::placed);
    known().remember(absolute, bytes);
    return written;
}

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stampFrom(info);
}

void removeStale(const QString &path)
{
    const QFileInfo info(path);
    const FolderLock lock(info.absolutePath(), false);
    if (!lock.held())
        return; // a write is running: its files are not stale, later ones go at a later open
    const std::string file = QFile::encodeName(info.fileName()).toStdString();
    const std::string previous = file + ".previous";
    const std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    DIR *entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent *entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (!isTemporaryOf(name, file) && !isTemporaryOf(name, previous) && name != previous + ".link")
            continue;
        const std::string full = folder + '/' + std::string(name);
        struct stat kind { };
        if (::lstat(full.c_str(), &kind) == 0 && S_ISREG(kind.st_mode))
            ::unlink(full.c_str());
    }
    ::closedir(entries);
}

Library read(const QString &path)
{
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes)
        return Library();
    return decodeValid(*bytes);
}

} // namespace halvo::DiskStore

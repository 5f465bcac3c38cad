#include "RelatedFileAccess.h"

#include "FoldSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace halvo::pages::RelatedFileAccess {

namespace {

// Version 2 adds the item's birth time; version 1 bookmarks (device and inode only) are still read.
constexpr std::string_view header1 = "halvo-bookmark 1\n", header2 = "halvo-bookmark 2\n";

struct Identity {
    unsigned long long device = 0, inode = 0;
    // Seconds and nanoseconds, when the file system keeps a birth time. A deleted file's inode
    // number goes to the next file made, so only with its birth time does it name one item.
    std::optional<std::pair<long long, unsigned>> birth;
};

std::optional<Identity> identityOf(const QString &path)
{
    struct statx info { };
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    Identity id{static_cast<unsigned long long>(makedev(info.stx_dev_major, info.stx_dev_minor)),
                static_cast<unsigned long long>(info.stx_ino), std::nullopt};
    if (info.stx_mask & STATX_BTIME)
        id.birth = std::pair{static_cast<long long>(info.stx_btime.tv_sec), info.stx_btime.tv_nsec};
    return id;
}

struct Bookmark {
    Identity identity;
    QString path;
};

// The identity line: "<device> <inode>" (version 1) or "<device> <inode> <birth>" (version 2),
// the birth "<seconds>.<nanoseconds>" or "-" where the file system keeps none.
std::optional<Identity> parseIdentity(const QStringList &fields, bool version2)
{
    if (fields.size() != (version2 ? 3 : 2))
        return std::nullopt;
    bool deviceOk = false, inodeOk = false;
    Identity id{fields[0].toULongLong(&deviceOk), fields[1].toULongLong(&inodeOk), std::nullopt};
    if (!deviceOk || !inodeOk)
        return std::nullopt;
    if (version2 && fields[2] != QLatin1String("-")) {
        const QStringList parts = fields[2].split(QLatin1Char('.'));
        bool secondsOk = false, nanosOk = false;
        if (parts.size() != 2)
            return std::nullopt;
        id.birth = std::pair{parts[0].toLongLong(&secondsOk), parts[1].toUInt(&nanosOk)};
        if (!secondsOk || !nanosOk)
            return std::nullopt;
    }
    return id;
}

std::optional<Bookmark> parse(const std::string &data)
{
    const bool version2 = data.starts_with(header2);
    if (!version2 && !data.starts_with(header1))
        return std::nullopt;
    const QString body = QString::fromStdString(data.substr((version2 ? header2 : header1).size()));
    const qsizetype line = body.indexOf(QLatin1Char('\n'));
    if (line < 0)
        return std::nullopt;
    const std::optional<Identity> id = parseIdentity(body.left(line).split(QLatin1Char(' ')), version2);
    const QString path = body.mid(line + 1);
    if (!id || path.isEmpty())
        return std::nullopt;
    return Bookmark{*id, path};
}

// True when the item at `path` is the bookmarked one: the same device and inode, and the same
// birth time when the bookmark has one.
bool isBookmarked(const QString &path, const Identity &bookmarked)
{
    const std::optional<Identity> id = identityOf(path);
    return id && id->device == bookmarked.device && id->inode == bookmarked.inode
        && (!bookmarked.birth || id->birth == bookmarked.birth);
}

// The bookmarked item: at its path, or renamed within its folder. Never mounts or asks. Without
// a birth time (a version 1 bookmark, a file system that keeps none) an inode number cannot tell
// the item from a later file that reused it, so only the stored path is looked at.
std::optional<QString> locate(const Bookmark &b)
{
    if (isBookmarked(b.path, b.identity))
        return b.path;
    const QDir folder = QFileInfo(b.path).dir();
    if (!b.identity.birth || !folder.exists())
        return std::nullopt;
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        if (isBookmarked(folder.filePath(name), b.identity))
            return folder.filePath(name);
    return std::nullopt;
}

// A name cut into runs of digits and of other characters, as a file manager orders names: runs
// of digits by value, the rest without case. Cut once per entry, not once per comparison.
struct NameKey {
    struct Run {
        bool digits;
        qulonglong value;
        QString folded;
    };
    std::vector<Run> runs;

    explicit NameKey(const QString &name)
    {
        static const QRegularExpression pattern(QStringLiteral("\\d+|\\D+"));
        for (auto it = pattern.globalMatch(name); it.hasNext();) {
            const QString run = it.next().captured();
            const bool digits = run.front().isDigit();
            runs.push_back({digits, digits ? run.toULongLong() : 0, fold(run)});
        }
    }
    int compare(const NameKey &other) const
    {
        for (std::size_t i = 0; i < runs.size() && i < other.runs.size(); ++i) {
            const Run &x = runs[i], &y = other.runs[i];
            if (x.digits && y.digits) {
                if (x.value != y.value)
                    return x.value < y.value ? -1 : 1;
                continue;
            }
            if (const int c = x.folded.compare(y.folded); c != 0)
                return c;
        }
        return runs.size() > other.runs.size() ? 1 : (runs.size() < other.runs.size() ? -1 : 0);
    }
};

// Folders first, then by name; equal names keep the listing's order.
std::vector<Entry> inDisplayOrder(std::vector<Entry> entries)
{
    std::vector<std::pair<NameKey, std::size_t>> keyed;
    keyed.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keyed.emplace_back(NameKey(entries[i].name), i);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        const bool fa = entries[a.second].folder, fb = entries[b.second].folder;
        if (fa != fb)
            return fa;
        return a.first.compare(b.first) < 0;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto &[key, index] : keyed)
        sorted.push_back(std::move(entries[index]));
    return sorted;
}

} // namespace

std::optional<std::string> bookmark(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const std::optional<Identity> id = identityOf(absolute);
    if (!id)
        return std::nullopt;
    char birth[48] = "-";
    if (id->birth)
        std::snprintf(birth, sizeof birth, "%lld.%09u", id->birth->first, id->birth->second);
    return std::string(header2) + std::to_string(id->device) + ' ' + std::to_string(id->inode) + ' ' + birth + '\n'
        + absolute.toStdString();
}

QUrl resolve(const RelatedFile &file)
{
    if (file.kind != RelatedFileKind::link && file.bookmark)
        if (const std::optional<Bookmark> b = parse(*file.bookmark))
            if (const std::optional<QString> path = locate(*b))
                return QUrl::fromLocalFile(*path);
    const std::string url = file.url();
    return url.empty() ? QUrl() : QUrl(QString::fromStdString(url));
}

std::vector<Entry> children(const QString &folder)
{
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    const QDir dir(folder);
    std::error_code error;
    fs::directory_iterator it(fs::path(QFile::encodeName(folder).toStdString()), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const QByteArray bytes = QByteArray::fromStdString(it->path().filename().native());
        const QString name = QFile::decodeName(bytes);
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // The type the listing read (a link is followed to what it names).
        std::error_code ignored;
        entries.push_back({dir.filePath(name), name, it->is_directory(ignored), QFile::encodeName(name) == bytes});
    }
    if (error)
        throw std::runtime_error(error.message());
    return inDisplayOrder(std::move(entries));
}

bool isFolder(const QString &path) { return QFileInfo(path).isDir(); }

bool linkable(const QString &path)
{
    struct stat info { };
    return !path.contains(QChar::ReplacementCharacter) || ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool exists(const QString &path) { return QFileInfo::exists(path); }

} // namespace halvo::pages::RelatedFileAccess

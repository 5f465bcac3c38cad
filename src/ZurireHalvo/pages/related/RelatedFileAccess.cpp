#include "RelatedFileAccess.h"

#include "FoldSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace halvo::pages::RelatedFileAccess {

namespace {

constexpr std::string_view header = "halvo-bookmark 1\n";

struct Identity {
    unsigned long long device = 0, inode = 0;
    bool operator==(const Identity &) const = default;
};

std::optional<Identity> identityOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Identity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

struct Bookmark {
    Identity identity;
    QString path;
};

std::optional<Bookmark> parse(const std::string &data)
{
    if (!data.starts_with(header))
        return std::nullopt;
    const QString body = QString::fromStdString(data.substr(header.size()));
    const qsizetype line = body.indexOf(QLatin1Char('\n'));
    const QStringList numbers = body.left(line).split(QLatin1Char(' '));
    if (line < 0 || numbers.size() != 2)
        return std::nullopt;
    bool deviceOk = false, inodeOk = false;
    Bookmark b{{numbers[0].toULongLong(&deviceOk), numbers[1].toULongLong(&inodeOk)}, body.mid(line + 1)};
    if (!deviceOk || !inodeOk || b.path.isEmpty())
        return std::nullopt;
    return b;
}

// The bookmarked item: at its path, or renamed within its folder. Never mounts or asks.
std::optional<QString> locate(const Bookmark &b)
{
    if (identityOf(b.path) == b.identity)
        return b.path;
    const QDir folder = QFileInfo(b.path).dir();
    if (!folder.exists())
        return std::nullopt;
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        if (identityOf(folder.filePath(name)) == b.identity)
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
    return std::string(header) + std::to_string(id->device) + ' ' + std::to_string(id->inode) + '\n'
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
    struct stat info {};
    return !path.contains(QChar::ReplacementCharacter) || ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool exists(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

} // namespace halvo::pages::RelatedFileAccess

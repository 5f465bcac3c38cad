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

// Names as a file manager orders them: runs of digits by value, the rest without case.
int compareNames(const QString &a, const QString &b)
{
    static const QRegularExpression runs(QStringLiteral("\\d+|\\D+"));
    auto i = runs.globalMatch(a), j = runs.globalMatch(b);
    while (i.hasNext() && j.hasNext()) {
        const QString x = i.next().captured(), y = j.next().captured();
        const bool digits = x.front().isDigit() && y.front().isDigit();
        if (digits && x.toULongLong() != y.toULongLong())
            return x.toULongLong() < y.toULongLong() ? -1 : 1;
        if (const int c = digits ? 0 : fold(x).compare(fold(y)); c != 0)
            return c;
    }
    return i.hasNext() ? 1 : (j.hasNext() ? -1 : 0);
}

// Folders first, then by name; equal names keep the listing's order.
QStringList inDisplayOrder(const QStringList &entries)
{
    std::vector<std::pair<bool, QString>> keyed;
    for (const QString &e : entries)
        keyed.emplace_back(!isFolder(e), e);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return !a.first;
        return compareNames(QFileInfo(a.second).fileName(), QFileInfo(b.second).fileName()) < 0;
    });
    QStringList sorted;
    for (const auto &[file, path] : keyed)
        sorted.append(path);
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

QStringList children(const QString &folder)
{
    namespace fs = std::filesystem;
    QStringList entries;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder.toStdString()), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const QString name = QString::fromStdString(it->path().filename().string());
        if (!name.startsWith(QLatin1Char('.')))
            entries.append(QDir(folder).filePath(name));
    }
    if (error)
        throw std::runtime_error(error.message());
    return inDisplayOrder(entries);
}

bool isFolder(const QString &path) { return QFileInfo(path).isDir(); }

bool exists(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

} // namespace halvo::pages::RelatedFileAccess

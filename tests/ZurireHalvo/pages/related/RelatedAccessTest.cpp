#include "RelatedFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace halvo::test {
namespace {

using pages::RelatedFileAccess::children;
using pages::RelatedFileAccess::isFolder;
using pages::RelatedFileAccess::resolve;

class RelatedAccess : public RelatedTest {};

TEST_F(RelatedAccess, ResolvesThroughTheBookmarkElseTheStoredLocation)
{
    struct Case {
        const char *name;
        std::function<std::pair<RelatedFile, QString>()> make; // the reference, the path expected
    };
    const std::vector<Case> cases = {
        {"renamed in its folder: found by its bookmark",
         [&] {
             const QString old = file("a/Draft.pdf");
             RelatedFile f = link(RelatedFileKind::file, old);
             QFile::rename(old, dir.filePath("files/a/Final.pdf"));
             return std::pair{f, dir.filePath("files/a/Final.pdf")};
         }},
        {"folder renamed: found by its bookmark",
         [&] {
             const QString old = folder("b/Stills");
             RelatedFile f = link(RelatedFileKind::folder, old);
             QDir().rename(old, dir.filePath("files/b/Stills 2"));
             return std::pair{f, dir.filePath("files/b/Stills 2")};
         }},
        {"bookmarked item deleted, the stored location exists",
         [&] {
             const QString stored = file("c/stored.txt");
             RelatedFile f = link(RelatedFileKind::file, stored);
             f.bookmark = pages::RelatedFileAccess::bookmark(file("c/other/elsewhere.txt"));
             QFile::remove(dir.filePath("files/c/other/elsewhere.txt"));
             return std::pair{f, stored};
         }},
        {"deleted: the stored path although nothing is there",
         [&] {
             RelatedFile f = link(RelatedFileKind::file, file("d/gone.mov"));
             QFile::remove(dir.filePath("files/d/gone.mov"));
             return std::pair{f, dir.filePath("files/d/gone.mov")};
         }},
        {"no bookmark", [&] {
             RelatedFile f{Uuid::random(), RelatedFileKind::file, "x", dir.filePath("files/e/none.txt").toStdString(), std::nullopt, {}};
             return std::pair{f, dir.filePath("files/e/none.txt")};
         }},
        {"unreadable bookmark", [&] {
             RelatedFile f{Uuid::random(), RelatedFileKind::file, "x", file("f/kept.txt").toStdString(), std::string("\x01garbage"), {}};
             return std::pair{f, dir.filePath("files/f/kept.txt")};
         }},
    };
    for (const Case &c : cases) {
        const auto [f, expected] = c.make();
        const QUrl url = resolve(f);
        EXPECT_TRUE(url.isLocalFile()) << c.name;
        EXPECT_EQ(url.toLocalFile(), expected) << c.name;
    }
    // The stored location is left as it was.
    EXPECT_EQ(files().front().location, dir.filePath("files/a/Draft.pdf").toStdString());
}

TEST_F(RelatedAccess, ADeletedFileIsNeverFoundInALaterFileThatReusedItsInode)
{
    const auto identity = [](const QString &path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino);
    };
    const QString sheet = file("g/a-call-sheet.pdf");
    const RelatedFile linked = link(RelatedFileKind::file, sheet);
    ASSERT_TRUE(linked.bookmark);
    EXPECT_TRUE(linked.bookmark->starts_with("halvo-bookmark 2\n")) << *linked.bookmark;
    const std::string deleted = identity(sheet);
    ASSERT_TRUE(QFile::remove(sheet));
    // ext4 gives a freed inode to the next file made: make files until one has the sheet's.
    QString reused;
    for (int i = 0; i < 64 && reused.isEmpty(); ++i) {
        const QString other = file(QStringLiteral("g/other-%1.txt").arg(i));
        if (identity(other) == deleted)
            reused = other;
    }
    EXPECT_EQ(resolve(linked).toLocalFile().toStdString(), sheet.toStdString()) << "not " << reused.toStdString();

    // Bookmarks that name a later file's device and inode: one of version 2 with another birth
    // time, one of version 1, which has none. Both fall back to the stored location.
    const QString later = file("h/later.txt"), gone = dir.filePath("files/h/gone.pdf");
    const std::string bookmarks[] = {"halvo-bookmark 2\n" + identity(later) + " 1.000000000\n" + gone.toStdString(),
                                     "halvo-bookmark 1\n" + identity(later) + '\n' + gone.toStdString()};
    for (const std::string &b : bookmarks) {
        const RelatedFile f{Uuid::random(), RelatedFileKind::file, "gone.pdf", gone.toStdString(), b, {}};
        EXPECT_EQ(resolve(f).toLocalFile().toStdString(), gone.toStdString()) << b;
    }

    // Version 1 is still read: its item at its own path is found there.
    const QString kept = file("h/kept.txt");
    const RelatedFile old{Uuid::random(), RelatedFileKind::file, "kept.txt", dir.filePath("files/h/moved.txt").toStdString(),
                          "halvo-bookmark 1\n" + identity(kept) + '\n' + kept.toStdString(), {}};
    EXPECT_EQ(resolve(old).toLocalFile(), kept);
}

TEST_F(RelatedAccess, WebLinksResolveToTheirLinkWithoutLookingAtABookmark)
{
    RelatedFile web{Uuid::random(), RelatedFileKind::link, "w", "example.com/a", pages::RelatedFileAccess::bookmark(file("w.txt")), {}};
    EXPECT_EQ(resolve(web).toString(), "https://example.com/a");
    web.location = "javascript:alert(1)";
    EXPECT_TRUE(resolve(web).isEmpty());
}

TEST_F(RelatedAccess, ListsVisibleEntriesFoldersFirstThenByName)
{
    file("set/b notes.txt");
    file("set/A board.png");
    folder("set/Take 10");
    folder("set/take 2");
    file("set/.DS_Store");
    folder("set/.cache");
    file("set/Take 10/inner.txt");
    QFile::link(dir.filePath("files/set/take 2"), dir.filePath("files/set/link"));
    QStringList names;
    QStringList folders;
    for (const auto &entry : children(dir.filePath("files/set"))) {
        names << entry.name;
        EXPECT_EQ(entry.path, dir.filePath("files/set/" + entry.name));
        if (entry.folder)
            folders << entry.name;
    }
    EXPECT_EQ(names, QStringList({"link", "take 2", "Take 10", "A board.png", "b notes.txt"}));
    EXPECT_EQ(folders, QStringList({"link", "take 2", "Take 10"})) << "a link to a folder is a folder";
    EXPECT_TRUE(children(folder("empty")).empty());
}

TEST_F(RelatedAccess, ListingAFileOrAMissingOrUnreadableFolderThrows)
{
    QStringList paths = {file("plain.txt"), dir.filePath("files/missing")};
    const QString locked = folder("locked");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (::geteuid() != 0) // root reads every folder
        paths << locked;
    for (const QString &path : paths)
        EXPECT_THROW(children(path), std::runtime_error) << path.toStdString();
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(RelatedAccess, TellsFoldersFromFiles)
{
    const QString target = folder("real");
    QFile::link(target, dir.filePath("files/alias"));
    EXPECT_TRUE(isFolder(target));
    EXPECT_TRUE(isFolder(dir.filePath("files/alias")));
    EXPECT_FALSE(isFolder(file("f.txt")));
    EXPECT_FALSE(isFolder(dir.filePath("files/none")));
}

} // namespace
} // namespace halvo::test

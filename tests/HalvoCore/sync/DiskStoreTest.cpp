#include "sync/DiskStore.h"
#include "sync/SyncStoreError.h"

#include "SyncTestLibrary.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace halvo;

namespace {

class DiskStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("nested/folder/library.json"); }
    QString previous() const { return path() + ".previous"; }

    static std::string bytes(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }
    static void put(const QString &file, const std::string &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), qint64(content.size()));
    }
    static timespec modified(const QString &file)
    {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_mtim;
    }
};

} // namespace

TEST_F(DiskStoreTest, MissingFileReadsAsTheEmptyLibrary)
{
    EXPECT_EQ(DiskStore::read(path()), Library());
}

TEST_F(DiskStoreTest, WritesCreateTheFolderAndKeepThePreviousBytes)
{
    const Library first = synctest::sampleLibrary(1, 1);
    ASSERT_TRUE(DiskStore::write(first, path()));
    EXPECT_EQ(bytes(path()), Codec::encode(first));
    EXPECT_FALSE(QFileInfo::exists(previous()));
    EXPECT_EQ(DiskStore::read(path()), first);

    Library second = first;
    second.projects[0].title = "second";
    ASSERT_TRUE(DiskStore::write(second, path()));
    EXPECT_EQ(bytes(previous()), Codec::encode(first));
    EXPECT_EQ(DiskStore::read(path()), second);
}

TEST_F(DiskStoreTest, AnEqualLibraryIsNotWrittenAgain)
{
    const Library first = synctest::sampleLibrary(2, 1);
    Library second = first;
    second.projects[0].notes = "changed";
    DiskStore::write(first, path());
    DiskStore::write(second, path());
    const std::string previousBytes = bytes(previous());
    const timespec before = modified(path());
    const timespec previousBefore = modified(previous());
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(DiskStore::write(second, path()));
    const timespec after = modified(path());
    EXPECT_EQ(after.tv_sec, before.tv_sec);
    EXPECT_EQ(after.tv_nsec, before.tv_nsec);
    EXPECT_EQ(modified(previous()).tv_nsec, previousBefore.tv_nsec);
    EXPECT_EQ(bytes(previous()), previousBytes);
    // A deleted file is written again.
    QFile::remove(path());
    EXPECT_TRUE(DiskStore::write(second, path()));
    EXPECT_EQ(DiskStore::read(path()), second);
}

TEST_F(DiskStoreTest, AnUnreadableOrInvalidFileIsNeverOverwritten)
{
    const Library library = synctest::sampleLibrary(3, 1);
    QDir().mkpath(QFileInfo(path()).absolutePath());
    Library invalid = library;
    invalid.version = 9;
    for (const std::string &content : {std::string("{broken"), std::string("\xff\xfe"), Codec::encode(invalid)}) {
        put(path(), content);
        EXPECT_ANY_THROW(DiskStore::write(library, path()));
        EXPECT_EQ(bytes(path()), content);
        EXPECT_FALSE(QFileInfo::exists(previous()));
        EXPECT_ANY_THROW(DiskStore::read(path()));
    }
    // A folder in the file's place cannot be read: the write fails.
    QFile::remove(path());
    QDir().mkpath(path());
    EXPECT_THROW(DiskStore::write(library, path()), SyncStoreError);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(DiskStoreTest, AnInvalidLibraryIsRefusedBeforeAnythingIsWritten)
{
    const Library library = synctest::sampleLibrary(4, 1);
    DiskStore::write(library, path());
    Library invalid = library;
    invalid.projects[0].acts[0].shots[0].imageKey = "../escape";
    try {
        DiskStore::write(invalid, path());
        ADD_FAILURE() << "an invalid library was written";
    } catch (const HalvoError &error) {
        EXPECT_EQ(error.errorCase(), HalvoError::Case::invalidBackup);
    }
    EXPECT_EQ(DiskStore::read(path()), library);
    EXPECT_FALSE(QFileInfo::exists(previous()));
}

TEST_F(DiskStoreTest, BytesAtHandAreWrittenUnderTheSameRules)
{
    const Library first = synctest::sampleLibrary(2, 1);
    Library second = first;
    second.projects[0].notes = "changed";
    ASSERT_TRUE(DiskStore::write(first, path(), Codec::encode(first)));
    EXPECT_EQ(bytes(path()), Codec::encode(first));
    EXPECT_FALSE(DiskStore::write(first, path(), Codec::encode(first)));
    ASSERT_TRUE(DiskStore::write(second, path(), Codec::encode(second)));
    EXPECT_EQ(bytes(previous()), Codec::encode(first));
    EXPECT_EQ(DiskStore::read(path()), second);
    // An invalid library is refused whatever bytes come with it, and the file stays.
    Library invalid = second;
    invalid.projects[0].acts[0].shots[0].imageKey = "../escape";
    EXPECT_ANY_THROW(DiskStore::write(invalid, path(), Codec::encode(invalid)));
    EXPECT_EQ(bytes(path()), Codec::encode(second));
    // A damaged file is never replaced.
    put(path(), "{broken");
    EXPECT_ANY_THROW(DiskStore::write(first, path(), Codec::encode(first)));
    EXPECT_EQ(bytes(path()), "{broken");
}

TEST_F(DiskStoreTest, ThePreviousCopyKeepsItsBytesWhateverHappensToTheFileLater)
{
    const Library first = synctest::sampleLibrary(5, 1);
    Library second = first;
    second.projects[0].notes = "second";
    Library third = first;
    third.projects[0].notes = "third";
    ASSERT_TRUE(DiskStore::write(first, path()));
    ASSERT_TRUE(DiskStore::write(second, path()));
    EXPECT_EQ(bytes(previous()), Codec::encode(first));
    // An editor that rewrites the file in place leaves the previous copy alone.
    put(path(), Codec::encode(third));
    EXPECT_EQ(bytes(previous()), Codec::encode(first));
    ASSERT_TRUE(DiskStore::write(second, path()));
    EXPECT_EQ(bytes(previous()), Codec::encode(third));
    EXPECT_EQ(bytes(path()), Codec::encode(second));
    EXPECT_FALSE(QFileInfo::exists(previous() + ".link"));

    // Through a symbolic link: the target gets the new bytes, the previous copy the old ones.
    const QString target = dir.filePath("target.json");
    const QString linked = dir.filePath("linked/library.json");
    QDir().mkpath(dir.filePath("linked"));
    ASSERT_TRUE(DiskStore::write(first, target));
    ASSERT_TRUE(QFile::link(target, linked));
    ASSERT_TRUE(DiskStore::write(second, linked));
    EXPECT_EQ(bytes(linked + ".previous"), Codec::encode(first));
    EXPECT_EQ(bytes(linked), Codec::encode(second));
    put(linked, Codec::encode(third));
    EXPECT_EQ(bytes(linked + ".previous"), Codec::encode(first));
}

TEST_F(DiskStoreTest, ReadBytesGivesExactlyTheFileOrNothing)
{
    EXPECT_EQ(DiskStore::readBytes(dir.filePath("missing.json")), std::nullopt);
    put(dir.filePath("empty.json"), "");
    EXPECT_EQ(DiskStore::readBytes(dir.filePath("empty.json")), std::string());
    std::string large(3'000'000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    put(dir.filePath("large.json"), large);
    EXPECT_EQ(DiskStore::readBytes(dir.filePath("large.json")), large);
    // A file whose size is not known beforehand is read to its end.
    const std::optional<std::string> status = DiskStore::readBytes("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Pid:"), std::string::npos);
    // There but unreadable: a folder, a dangling symbolic link.
    QDir().mkpath(dir.filePath("folder.json"));
    EXPECT_THROW(DiskStore::readBytes(dir.filePath("folder.json")), SyncStoreError);
    ASSERT_TRUE(QFile::link(dir.filePath("gone.json"), dir.filePath("dangling.json")));
    EXPECT_THROW(DiskStore::readBytes(dir.filePath("dangling.json")), SyncStoreError);
}

// A file changed after the last write, in place, is read and checked again: damaged bytes are
// refused and nothing moves, and no staged link is left beside it.
TEST_F(DiskStoreTest, AFileChangedSinceTheLastWriteIsCheckedAgain)
{
    const Library first = synctest::sampleLibrary(6, 1);
    Library second = first;
    second.projects[0].notes = "second";
    Library third = first;
    third.projects[0].notes = "third";
    ASSERT_TRUE(DiskStore::write(first, path()));
    ASSERT_TRUE(DiskStore::write(second, path()));
    Library damaged = second;
    damaged.version = 2;
    for (const std::string &content : {std::string("{broken"), Codec::encode(damaged), std::string()}) {
        put(path(), content);
        EXPECT_ANY_THROW(DiskStore::write(third, path()));
        EXPECT_EQ(bytes(path()), content);
        EXPECT_EQ(bytes(previous()), Codec::encode(first));
        EXPECT_FALSE(QFileInfo::exists(previous() + ".link"));
    }
    // An outside edit holding the very library being written is left as it is.
    put(path(), Codec::encode(third));
    EXPECT_FALSE(DiskStore::write(third, path()));
    EXPECT_FALSE(QFileInfo::exists(previous() + ".link"));
    // Another valid library there becomes the previous copy.
    put(path(), Codec::encode(first));
    EXPECT_TRUE(DiskStore::write(second, path()));
    EXPECT_EQ(bytes(previous()), Codec::encode(first));
    EXPECT_FALSE(QFileInfo::exists(previous() + ".link"));
}

// Many files written in turn each keep their own previous copy.
TEST_F(DiskStoreTest, ManyFilesWrittenInTurnKeepTheirOwnPreviousCopies)
{
    std::vector<Library> libraries;
    for (int i = 0; i < 7; ++i) {
        Library library = synctest::sampleLibrary(20 + std::uint64_t(i), 1);
        ASSERT_TRUE(DiskStore::write(library, dir.filePath(QString("f%1/library.json").arg(i))));
        libraries.push_back(library);
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 7; ++i) {
            const QString file = dir.filePath(QString("f%1/library.json").arg(i));
            Library next = libraries[std::size_t(i)];
            next.projects[0].notes = "round " + std::to_string(round);
            ASSERT_TRUE(DiskStore::write(next, file));
            EXPECT_EQ(bytes(file + ".previous"), Codec::encode(libraries[std::size_t(i)]));
            EXPECT_EQ(bytes(file), Codec::encode(next));
            libraries[std::size_t(i)] = next;
        }
    }
}

TEST_F(DiskStoreTest, AFileKnownToTheCallerIsReadAgainOnlyWhenWrittenSince)
{
    const Library first = synctest::sampleLibrary(6, 1);
    Library second = first;
    second.projects[0].notes = "second";
    const std::string one = Codec::encode(first), two = Codec::encode(second);
    // The write tells what it placed: a stamp the file keeps until written again.
    std::optional<DiskStore::FileStamp> placed;
    for (int attempt = 0; attempt < 20 && !placed; ++attempt) {
        QFile::remove(path());
        placed = DiskStore::write(first, path(), one, nullptr).stamp;
    }
    ASSERT_TRUE(placed) << "no write showed a stamp";
    EXPECT_EQ(DiskStore::stampOf(path()), placed);
    const DiskStore::Held held{*placed, Codec::hash(one), Codec::hash(two)};
    const DiskStore::Held same{*placed, Codec::hash(one), Codec::hash(one)};
    EXPECT_FALSE(DiskStore::write(first, path(), one, &same).wrote);

    // Unchanged: kept as the previous copy as it is.
    EXPECT_TRUE(DiskStore::write(second, path(), two, &held).wrote);
    EXPECT_EQ(bytes(previous()), one);
    EXPECT_EQ(bytes(path()), two);
    EXPECT_FALSE(QFileInfo::exists(previous() + ".link"));

    // Written since (in place or replaced): read and checked again, an invalid file left alone.
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        QFile::remove(path());
        QFile::remove(previous());
        placed = std::nullopt;
        for (int attempt = 0; attempt < 20 && !placed; ++attempt) {
            QFile::remove(path());
            placed = DiskStore::write(first, path(), one, nullptr).stamp;
        }
        ASSERT_TRUE(placed);
        ::usleep(20000); // a later tick of the file clock
        std::string broken = one;
        broken[0] = '[';
        if (inPlace) {
            put(path(), broken);
        } else {
            put(path() + ".new", broken);
            ASSERT_EQ(::rename(QFile::encodeName(path() + ".new").constData(), QFile::encodeName(path()).constData()), 0);
        }
        const DiskStore::Held stale{*placed, Codec::hash(one), Codec::hash(two)};
        EXPECT_ANY_THROW(DiskStore::write(second, path(), two, &stale));
        EXPECT_EQ(bytes(path()), broken);
        EXPECT_FALSE(QFileInfo::exists(previous()));
    }
}

#include "StoreFixture.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/Backup.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTimeZone>

namespace halvo::test {

namespace {

std::string pngBytes(QColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

class BackupTest : public StoreTest {
protected:
    void build()
    {
        store = open();
        store->preferences().setLanguage("en");
        project = store->addProject("Film", "");
        act = store->addAct(project);
        shot = store->addShot(project, act, std::nullopt);
        image = pngBytes(Qt::red);
        key = Codec::hash(image);
        writeMedia(key, image);
        store->updateShot(project, act, shot, [&](Shot &s) { s.imageKey = key; });
        ASSERT_TRUE(store->flush());
    }
    QString mediaFile(const std::string &name) const
    {
        return QDir(store->root()).filePath("Media/" + QString::fromStdString(name));
    }
    void writeMedia(const std::string &name, std::string_view bytes)
    {
        QDir().mkpath(QDir(store->root()).filePath("Media"));
        writeFile(mediaFile(name), bytes);
    }

    std::unique_ptr<HalvoStore> store;
    Uuid project, act, shot;
    std::string image;
    std::string key;
};

TEST_F(BackupTest, ExportThroughThePanelWritesAReadableBackup)
{
    build();
    panels->saveAnswer = dir.filePath("out.plovo");
    store->backups().exportBackup(false);
    EXPECT_EQ(panels->proposed, StoreBackups::backupFileName(QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(*store->notices().notice(), "Backup exported, including storyboard images.");
    const HalvoBackup backup = HalvoBackup::decode(readFile(*panels->saveAnswer));
    EXPECT_EQ(backup.library, store->library());
    EXPECT_EQ(backup.media.at(key), image);

    store->notices().setNotice(std::nullopt);
    panels->saveAnswer.reset();
    store->backups().exportBackup(true);
    EXPECT_FALSE(store->notices().notice());
    EXPECT_FALSE(store->notices().error());
}

TEST_F(BackupTest, FileNameUsesTheUtcDate)
{
    const QDateTime tokyo(QDate(2025, 3, 8), QTime(0, 30), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(StoreBackups::backupFileName(tokyo), "ZurireHalvo-2025-03-07.plovo");
}

TEST_F(BackupTest, ExportWithAFailedSaveShowsNoPanel)
{
    writeFile(folder(), "blocking");
    store = open();
    store->addProject("P", "");
    store->backups().exportBackup(false);
    EXPECT_EQ(panels->saved, 0);
}

TEST_F(BackupTest, MissingOrAlteredImagesFailTheExport)
{
    build();
    writeFile(mediaFile(key), "altered");
    try {
        store->backups().makeBackupData(false);
        FAIL();
    } catch (const HalvoError &e) {
        EXPECT_EQ(e.errorCase(), HalvoError::Case::missingMedia);
    }
    QFile::remove(mediaFile(key));
    EXPECT_THROW(store->backups().makeBackupData(false), std::exception);
}

TEST_F(BackupTest, FullBackupScansLowerCaseMediaNamesOnly)
{
    build();
    const std::string leftover = pngBytes(Qt::blue);
    const std::string leftoverKey = Codec::hash(leftover);
    writeMedia(leftoverKey, leftover);
    // Names that are no media key, a subfolder and a truncated stray file are left out.
    const std::string other = pngBytes(Qt::green);
    const std::string otherKey = Codec::hash(other);
    writeMedia(QString::fromStdString(otherKey).toUpper().toStdString(), other);
    writeMedia(std::string(64, 'a'), "truncated");
    QDir().mkpath(mediaFile(std::string(64, 'b')));
    writeMedia("notes.txt", "x");

    const SyncFullBackup full = SyncFullBackup::decode(store->backups().makeBackupData(true));
    EXPECT_EQ(full.media.size(), 2u);
    EXPECT_TRUE(full.media.contains(key));
    EXPECT_TRUE(full.media.contains(leftoverKey));
    const HalvoBackup compatible = HalvoBackup::decode(store->backups().makeBackupData(false));
    EXPECT_EQ(compatible.media.size(), 1u);
}

TEST_F(BackupTest, MergeCountsAndNotices)
{
    build();
    const std::string same = store->backups().makeBackupData(false);
    panels->openAnswer = dir.filePath("in.plovo");
    writeFile(*panels->openAnswer, same);
    store->backups().importBackup();
    EXPECT_EQ(*store->notices().notice(), "Merged: 0 added, 1 identical, 0 versions retained.");
    EXPECT_EQ(store->library().projects.size(), 1u);

    // A differing version is kept beside the current one.
    Library changed = store->library();
    changed.projects[0].acts[0].shots[0].title = "their title";
    MediaMap media{{key, image}};
    const std::string theirs = HalvoBackup::make(changed, media).encode();
    const std::size_t entries = store->undoHistory().count();
    const MergeReport report = store->backups().mergeBackupData(theirs);
    EXPECT_EQ(report.conflicts, 1);
    EXPECT_EQ(store->library().projects[0].acts[0].shots.size(), 2u);
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(store->undoHistory().count(), entries + 1);
    store->undo();
    EXPECT_EQ(store->library().projects[0].acts[0].shots.size(), 1u);

    store->preferences().setLanguage("zh");
    writeFile(*panels->openAnswer, theirs);
    store->backups().importBackup();
    EXPECT_EQ(*store->notices().notice(), "合并完成：新增 0，相同保留 0，不同版本保留 1。");
}

TEST_F(BackupTest, FullBackupMergeRemembersSharedProjects)
{
    build();
    const Uuid sharedElsewhere = Uuid::random();
    Library other;
    other.projects.push_back(Project::make("Other"));
    const std::string bytes =
        SyncFullBackup::make(other, {}, {}, {}, {}, std::vector<Uuid>{sharedElsewhere}).encode();
    const MergeReport report = store->backups().mergeBackupData(bytes);
    EXPECT_EQ(report.added, 1);
    EXPECT_TRUE(store->sharing().hints().contains(sharedElsewhere));
    EXPECT_EQ(store->database()->read(), store->library());
    EXPECT_EQ(store->savedLibrary(), store->library());
    // The store's saved state is in step with the local store: later saves work.
    store->updateProject(project, [](Project &p) { p.notes = "after merge"; });
    EXPECT_TRUE(store->flush());
}

TEST_F(BackupTest, MediaAlreadyPresentWithOtherBytesFailsTheImport)
{
    build();
    const std::string other = pngBytes(Qt::yellow);
    const std::string otherKey = Codec::hash(other);
    Library library = store->library();
    library.projects[0].acts[0].shots[0].imageKey = otherKey;
    const std::string bytes = HalvoBackup::make(library, {{otherKey, other}}).encode();
    writeMedia(otherKey, "different bytes");
    const Library before = store->library();
    try {
        store->backups().mergeBackupData(bytes);
        FAIL();
    } catch (const HalvoError &e) {
        EXPECT_EQ(e.errorCase(), HalvoError::Case::missingMedia);
    }
    EXPECT_EQ(store->library(), before);
}

TEST_F(BackupTest, ImportRefusesOversizedFilesAndBrokenBackups)
{
    build();
    panels->openAnswer = dir.filePath("huge.plovo");
    {
        QFile f(*panels->openAnswer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(200'000'001));
    }
    store->backups().importBackup();
    EXPECT_EQ(*store->notices().error(), HalvoError::description(HalvoError::Case::tooLarge));

    store->notices().setError(std::nullopt);
    writeFile(*panels->openAnswer, "{\"format\":\"nope\"}");
    store->backups().importBackup();
    EXPECT_EQ(*store->notices().error(), HalvoError::description(HalvoError::Case::invalidBackup));
}

TEST_F(BackupTest, MergeIntoAReadOnlyProjectKeepsADraft)
{
    build();
    Library changed = store->library();
    changed.projects[0].title = "theirs";
    const std::string bytes = HalvoBackup::make(changed, {{key, image}}).encode();
    store->sharing().updateAccess({accessFor(project, "viewer")});
    // A differing project is added as a copy: a new project, which the hints do not block; a
    // change inside the shared project itself is refused.
    changed = store->library();
    changed.projects[0].acts.push_back(Act::make("theirs"));
    const std::string inside = HalvoBackup::make(changed, {{key, image}}).encode();
    try {
        store->backups().mergeBackupData(inside);
        FAIL();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }
    ASSERT_EQ(drafts(*store).size(), 1u);
    EXPECT_EQ(store->library().projects[0].acts.size(), 1u);
    (void)bytes;
}

} // namespace halvo::test

#include "StoreFixture.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>

namespace halvo::test {

namespace {

QByteArray encodedImage(const char *format, QColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An 8 × 6 picture as HEIC, made by heif-enc.
QByteArray heifEncoded(const QTemporaryDir &dir)
{
    const QString png = dir.filePath("source.png"), heic = dir.filePath("source.heic");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(png);
    if (QProcess::execute("heif-enc", {"-o", heic, png}) != 0)
        return {};
    QFile file(heic);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class ImageTest : public StoreTest {
protected:
    void build()
    {
        store = open();
        project = store->addProject("P", "");
        act = store->addAct(project);
        shot = store->addShot(project, act, std::nullopt);
        second = store->addShot(project, act, std::nullopt);
    }
    QString pick(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        panels->openAnswer = path;
        return path;
    }
    std::unique_ptr<HalvoStore> store;
    Uuid project, act, shot, second;
};

TEST_F(ImageTest, ImportedFormatsAreStoredUnderTheirHash)
{
    build();
    for (const char *format : {"PNG", "JPEG", "TIFF", "WEBP"}) {
        const QByteArray bytes = encodedImage(format, Qt::darkGreen);
        ASSERT_FALSE(bytes.isEmpty()) << format;
        pick(QString("picture.") + format, bytes);
        store->notices().setError(std::nullopt);
        store->media().importImage(project, act, shot);
        EXPECT_FALSE(store->notices().error()) << format << ": " << store->notices().error().value_or("");
        const auto key = store->shot(project, act, shot)->imageKey;
        ASSERT_TRUE(key) << format;
        EXPECT_EQ(*key, Codec::hash(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        EXPECT_FALSE(store->media().image(key).isNull()) << format;
    }
}

TEST_F(ImageTest, HeicFromAnotherProgramImportsAndShows)
{
    build();
    const QByteArray heic = heifEncoded(dir);
    ASSERT_FALSE(heic.isEmpty());
    pick("IMG_0001.HEIC", heic);
    store->media().importImage(project, act, shot);
    EXPECT_FALSE(store->notices().error()) << store->notices().error().value_or("");
    const auto key = store->shot(project, act, shot)->imageKey;
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, Codec::hash(std::string_view(heic.constData(), static_cast<std::size_t>(heic.size()))));
    const QImage shown = store->media().image(key);
    EXPECT_EQ(shown.size(), QSize(8, 6));
    EXPECT_EQ(shown.pixelColor(4, 3).green() > 80 && shown.pixelColor(4, 3).red() < 60, true);
}

TEST_F(ImageTest, SamePictureIsStoredOnceAndUndoKeepsTheFile)
{
    build();
    pick("a.png", encodedImage("PNG", Qt::red));
    store->media().importImage(project, act, shot);
    store->media().importImage(project, act, second);
    const auto key = store->shot(project, act, shot)->imageKey;
    EXPECT_EQ(store->shot(project, act, second)->imageKey, key);
    EXPECT_EQ(QDir(QDir(store->root()).filePath("Media")).entryList(QDir::Files).size(), 1);
    store->undo();
    EXPECT_FALSE(store->shot(project, act, second)->imageKey);
    EXPECT_TRUE(QFileInfo::exists(*store->media().mediaPath(*key)));
    QFile::remove(*store->media().mediaPath(*key));
    EXPECT_TRUE(store->media().image(key).isNull());
}

TEST_F(ImageTest, RefusedFilesSetTheirTexts)
{
    build();
    panels->openAnswer.reset();
    store->media().importImage(project, act, shot); // cancelled
    EXPECT_FALSE(store->notices().error());

    pick("fake.png", "this is text, not a picture");
    store->media().importImage(project, act, shot);
    EXPECT_EQ(*store->notices().error(), HalvoError::description(HalvoError::Case::invalidBackup));

    QByteArray heic(64, '\0'); // a HEIC header and nothing more
    heic.replace(4, 8, "ftypheic");
    pick("photo.heic", heic);
    store->media().importImage(project, act, shot);
    EXPECT_EQ(*store->notices().error(), HalvoError::description(HalvoError::Case::invalidBackup));

    QByteArray big = encodedImage("PNG", Qt::blue);
    big.append(QByteArray(StoreMedia::maxImageBytes + 1 - big.size(), '\0'));
    pick("big.png", big);
    store->media().importImage(project, act, shot);
    EXPECT_EQ(*store->notices().error(), HalvoError::description(HalvoError::Case::tooLarge));
    EXPECT_FALSE(store->shot(project, act, shot)->imageKey);
    EXPECT_FALSE(QFileInfo::exists(QDir(store->root()).filePath("Media")));
}

TEST_F(ImageTest, MediaKeysAreCheckedBeforeAnyPath)
{
    build();
    for (const std::string &key : {std::string("../../etc/passwd"), std::string(64, 'A'),
                                  std::string(63, 'a'), std::string(64, 'g')}) {
        EXPECT_FALSE(store->media().mediaPath(key)) << key;
        EXPECT_TRUE(store->media().image(key).isNull());
    }
    EXPECT_TRUE(store->media().mediaPath(std::string(64, 'a')));
}

TEST_F(StoreTest, ScriptCommitIsOneUndoStep)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    ProjectScript script;
    script.title = "Draft";
    script.text = "INT. ROOM";
    store->documents().commitScript(script, project);
    EXPECT_EQ(store->project(project)->scriptDocument, script);
    EXPECT_EQ(store->database()->read(), store->library());
    store->undo();
    EXPECT_FALSE(store->project(project)->scriptDocument);

    store->sharing().updateAccess({accessFor(project, "viewer")});
    try {
        store->documents().commitScript(script, project);
        FAIL();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::concurrentEdit);
    }
    EXPECT_FALSE(store->project(project)->scriptDocument);
}

TEST_F(StoreTest, CallSheetPeopleSync)
{
    auto store = open();
    store->preferences().setLanguage("en");
    const Uuid project = store->addProject("P", "Dir Ector");
    CallSheet sheet = CallSheet::make(Date::now());
    store->updateProject(project, [&](Project &p) {
        p.setHalvo({HalvoMember::make(HalvoRole::producer, "Lee")});
        p.setCallSheets({sheet});
    });
    const std::size_t entries = store->undoHistory().count();
    const auto result = store->documents().syncCallSheet(project, sheet.id);
    ASSERT_TRUE(result);
    EXPECT_GT(result->added, 0);
    EXPECT_FALSE(store->project(project)->callSheets()[0].people.empty());
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(store->undoHistory().count(), entries + 1);

    const auto again = store->documents().syncCallSheet(project, sheet.id);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->changed());
    EXPECT_EQ(store->undoHistory().count(), entries + 1);
    EXPECT_FALSE(store->documents().syncCallSheet(project, Uuid::random()));
}

} // namespace halvo::test

// The review sheet's model over two real stores of one account that edited the same fields,
// synced through the development backend the test starts.

#include "VersionPreviewModel.h"
#include "VersionReviewModel.h"
#include "LineDiff.h"

#include "CloudBackendTest.h"

#include "cloud/StoreCloudBridge.h"
#include "model/Codec.h"
#include "store/HalvoStore.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace halvo;
using namespace halvo::pages;
using namespace halvo::test;

namespace {

struct ReviewSpace {
    explicit ReviewSpace(DevBackend &backend)
    {
        writeConfiguration(dir.path(), backend.configurationJson());
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("defaults.ini")),
                                                        QSettings::IniFormat);
        platform.cloudFactory = makeCloudClientFactory(
            folderEnvironment(dir.path(), std::make_shared<MemorySessionVault>(), backend.ssl()));
        store = std::make_unique<HalvoStore>(dir.path(), platform);
        store->setLanguage("en");
        store->startCloudIfNeeded();
    }

    HalvoCloudSync &sync() { return *syncClientOf(*store); }

    void join(const QString &email, bool signup)
    {
        sync().login(email, password, signup);
        ASSERT_TRUE(sync().session().has_value()) << store->syncDetail();
        sync().enable();
        run();
    }

    void run()
    {
        ASSERT_TRUE(store->flush());
        sync().syncNow(std::nullopt, true);
        waitUntil([&] { return !store->syncing(); });
    }

    // A one-colour PNG written into the media folder under its content key.
    std::string addImage(QColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const std::string key = Codec::hash(bytes.toStdString());
        QDir(store->root()).mkpath(QStringLiteral("Media"));
        QSaveFile file(QDir(store->root()).filePath(QStringLiteral("Media/") + QString::fromStdString(key)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
        return key;
    }

    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
};

struct ShotPlace {
    Uuid project, act, shot;
};

const QVariantMap *rowWithPath(const KeyedRowsModel &rows, const char *path)
{
    for (const QVariantMap &row : rows.rows())
        if (row.value("id").toString().endsWith(QLatin1String(path)))
            return &row;
    return nullptr;
}

QVariantList versionsOf(const QVariantMap &row)
{
    return row.value("versions").toList();
}

} // namespace

using ReviewBackend = BackendTest;

TEST_F(ReviewBackend, DifferencesOfTwoStoresArePreviewedFilteredAndSettledOnBoth)
{
    const QString email = uniqueEmail("review");
    ReviewSpace a(backend), b(backend);
    a.join(email, true);
    ShotPlace at;
    at.project = a.store->addProject("Harbour Dawn", "Lin");
    at.act = a.store->addAct(at.project);
    at.shot = a.store->addShot(at.project, at.act, std::nullopt);
    a.store->updateShot(at.project, at.act, at.shot, [](Shot &s) {
        s.title = "Gulls";
        s.description = "Wide\nGulls lift\nPan left";
    });
    a.run();
    b.join(email, false);
    ASSERT_TRUE(b.store->project(at.project).has_value()) << b.store->syncDetail();

    // Both change the description, the drawing and the image without seeing each other.
    const std::string imageA = a.addImage(Qt::red), imageB = b.addImage(Qt::blue);
    a.store->updateShot(at.project, at.act, at.shot, [&](Shot &s) {
        s.description = "Wide\nGulls dive\nPan left";
        s.strokes = {Stroke::make({{0.1, 0.1}, {0.9, 0.9}})};
        s.imageKey = imageA;
    });
    b.store->updateShot(at.project, at.act, at.shot, [&](Shot &s) {
        s.description = "Wide\nGulls settle\nPan left";
        s.strokes = {Stroke::make({{0.1, 0.9}, {0.9, 0.1}}), Stroke::make({{0.5, 0.1}, {0.5, 0.9}})};
        s.imageKey = imageB;
    });
    a.run();
    b.run();
    a.run();
    ASSERT_EQ(b.store->syncConflicts().size(), 3u) << b.store->syncDetail();
    ASSERT_EQ(a.store->syncConflicts().size(), 3u) << a.store->syncDetail();

    VersionReviewModel sheet;
    sheet.setStore(b.store.get());
    EXPECT_EQ(sheet.countText(), QStringLiteral("Showing 3 / 3 differences"));
    EXPECT_FALSE(sheet.showAllReviewed());
    const QVariantMap *text = rowWithPath(*sheet.conflicts(), "/description");
    const QVariantMap *drawing = rowWithPath(*sheet.conflicts(), "/strokes");
    const QVariantMap *image = rowWithPath(*sheet.conflicts(), "/imageKey");
    ASSERT_TRUE(text && drawing && image);
    EXPECT_EQ(text->value("context").toString(), QStringLiteral("Library › Harbour Dawn › Act 1 › 01 Gulls"));
    // The projection shows one version of each field; the review says which.
    const Shot shownShot = *b.store->shot(at.project, at.act, at.shot);
    EXPECT_EQ(text->value("currentText").toString(), QString::fromStdString(shownShot.description));
    ASSERT_EQ(versionsOf(*text).size(), 2);
    int shown = 0;
    for (const QVariant &v : versionsOf(*text)) {
        const QVariantMap version = v.toMap();
        shown += version.value("currentlyShown").toBool();
        EXPECT_TRUE(version.value("previewName").toString().startsWith(QStringLiteral("sync-preview-shot-/description-")));
        EXPECT_TRUE(version.value("device").toString().startsWith(QStringLiteral("Device ")));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(drawing->value("currentText").toString().startsWith(QStringLiteral("Drawing: %1 strokes").arg(shownShot.strokes.size())));

    // Each version previews in its record: the text's lines, the drawings, the image.
    const QString textID = text->value("id").toString();
    for (const QVariant &v : versionsOf(*text)) {
        sheet.openPreview(textID, v.toMap().value("id").toString());
        ASSERT_TRUE(sheet.previewOpen());
        const VersionPreview &p = sheet.preview()->content();
        ASSERT_EQ(p.comparisons.size(), 2u);
        const bool mine = v.toMap().value("currentlyShown").toBool();
        EXPECT_EQ(p.comparisons[1].lines.at(1).changed, !mine);
        EXPECT_EQ(p.comparisons[1].lines.at(1).text, textLines(v.toMap().value("value").toString()).at(1));
        EXPECT_EQ(p.comparisons[0].lines.at(1).changed, !mine);
        EXPECT_FALSE(p.comparisons[1].lines.at(0).changed);
    }
    const QVariantList drawingVersions = versionsOf(*drawing);
    sheet.openPreview(drawing->value("id").toString(), drawingVersions.at(0).toMap().value("id").toString());
    EXPECT_EQ(sheet.preview()->content().mode, VersionPreview::Mode::drawings);
    EXPECT_EQ(sheet.preview()->content().drawings.at(0).title, QStringLiteral("Current drawing · %1").arg(shownShot.strokes.size()));
    for (const QVariant &v : versionsOf(*image)) {
        sheet.openPreview(image->value("id").toString(), v.toMap().value("id").toString());
        const std::optional<QString> key = sheet.preview()->content().imageKey;
        ASSERT_TRUE(key.has_value());
        EXPECT_TRUE(*key == QString::fromStdString(imageA) || *key == QString::fromStdString(imageB));
        EXPECT_FALSE(b.store->image(key->toStdString()).isNull()) << "the other store's image arrived";
    }
    sheet.closePreview();

    // The filter: a version's text in another letter case finds only that difference.
    sheet.setQuery(QStringLiteral("gulls DIVE "));
    EXPECT_EQ(sheet.countText(), QStringLiteral("Showing 1 / 3 differences"));
    sheet.setQuery(QStringLiteral("no such words"));
    EXPECT_TRUE(sheet.showNoMatch());
    sheet.setQuery(QString());

    text = rowWithPath(*sheet.conflicts(), "/description");
    ASSERT_TRUE(text);
    QString versionA, chosenText; // the version not shown now
    for (const QVariant &v : versionsOf(*text))
        if (!v.toMap().value("currentlyShown").toBool()) {
            versionA = v.toMap().value("id").toString();
            chosenText = v.toMap().value("value").toString();
        }
    ASSERT_FALSE(versionA.isEmpty());
    // Cancel changes nothing; confirming settles that field alone, and both stores converge.
    sheet.askVersion(textID, versionA);
    EXPECT_TRUE(sheet.confirming());
    EXPECT_EQ(sheet.confirmButton(), QStringLiteral("Apply this value"));
    EXPECT_TRUE(sheet.confirmMessage().endsWith(QStringLiteral("Only this difference is resolved. Other versions remain in history.")));
    sheet.cancel();
    EXPECT_EQ(b.store->syncConflicts().size(), 3u);
    sheet.askVersion(textID, versionA);
    EXPECT_FALSE(sheet.expected().empty());
    sheet.confirm();
    EXPECT_EQ(b.store->errorText().toStdString(), "");
    EXPECT_EQ(b.store->syncConflicts().size(), 2u);
    EXPECT_EQ(sheet.countText().toStdString(), "Showing 2 / 2 differences");
    EXPECT_EQ(b.store->shot(at.project, at.act, at.shot)->description, chosenText.toStdString());
    b.run();
    EXPECT_EQ(b.store->syncState(), "conflict") << b.store->syncDetail(); // two are left
    a.run();
    EXPECT_EQ(a.store->syncState(), "conflict") << a.store->syncDetail();
    EXPECT_EQ(a.store->shot(at.project, at.act, at.shot)->description, chosenText.toStdString());
    EXPECT_EQ(a.store->syncConflicts().size(), 2u);
    for (const SyncConflict &c : a.store->syncConflicts())
        EXPECT_NE(c.path, "/description");

    // A viewer of the shared project may preview but not settle what is left.
    const SharedProjectAccess viewer{Uuid::random(), at.project, Uuid::random(), "viewer", true, 1};
    b.store->updateSharedAccess({viewer});
    ASSERT_EQ(sheet.conflicts()->count(), 2);
    const QVariantMap left = sheet.conflicts()->rows().at(0);
    EXPECT_FALSE(left.value("canEdit").toBool());
    EXPECT_FALSE(left.value("canDeleteRecord").toBool());
    const QString leftVersion = versionsOf(left).at(0).toMap().value("id").toString();
    sheet.openPreview(left.value("id").toString(), leftVersion);
    EXPECT_TRUE(sheet.previewOpen());
    sheet.askVersion(left.value("id").toString(), leftVersion);
    sheet.confirm();
    EXPECT_EQ(b.store->errorText(), QStringLiteral("Current permissions do not allow resolving shared revisions."));
    EXPECT_EQ(b.store->syncConflicts().size(), 2u);
}

TEST_F(ReviewBackend, AChoiceMadeBeforeTheProjectLogChangedIsRefused)
{
    const QString email = uniqueEmail("stale");
    ReviewSpace a(backend), b(backend);
    a.join(email, true);
    const Uuid project = a.store->addProject("Harbour Dawn", "Lin");
    a.run();
    b.join(email, false);
    a.store->updateProject(project, [](Project &p) { p.title = "North"; });
    b.store->updateProject(project, [](Project &p) { p.title = "South"; });
    a.run();
    b.run();
    ASSERT_EQ(b.store->syncConflicts().size(), 1u);

    VersionReviewModel sheet;
    sheet.setStore(b.store.get());
    const QVariantMap row = sheet.conflicts()->rows().at(0);
    sheet.askVersion(row.value("id").toString(), versionsOf(row).at(0).toMap().value("id").toString());
    b.store->updateProject(project, [](Project &p) { p.director = "Mei"; });
    ASSERT_TRUE(b.store->flush());
    sheet.confirm();
    EXPECT_TRUE(b.store->errorText().startsWith(QStringLiteral("Sync versions have changed.")));
    EXPECT_EQ(b.store->syncConflicts().size(), 1u);
}

// The version review over two stores of one account that edit the same fields of one shot
// (its title, its drawing and its image) through the development backend.

#include "CloudBackendTest.h"

#include "StoreFixture.h"
#include "SyncReviewModel.h"
#include "cloud/AccountSync.h"
#include "cloud/StoreCloudBridge.h"
#include "model/Codec.h"
#include "store/HalvoStore.h"
#include "sync/RecordRemoval.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QBuffer>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using pages::SyncReviewModel;

struct StoreSpace {
    StoreSpace(DevBackend &backend)
    {
        writeConfiguration(dir.path(), backend.configurationJson());
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
        platform.cloudFactory = makeCloudClientFactory(
            folderEnvironment(dir.path(), std::make_shared<MemorySessionVault>(), backend.ssl(), {}, "sync.ini"));
        store = std::make_unique<HalvoStore>(dir.path(), platform);
        store->cloudLink().start();
    }
    HalvoCloudSync &sync() { return *AccountSync(*store).client(); }
    void run()
    {
        ASSERT_TRUE(store->flush());
        sync().syncNow(std::nullopt, true);
    }
    // A small image of one colour in the media folder; its key.
    std::string image(Qt::GlobalColor colour)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const std::string key = Codec::hash(bytes.toStdString());
        QDir().mkpath(store->root() + "/Media");
        QFile file(store->root() + "/Media/" + QString::fromStdString(key));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return key;
    }
    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
};

Stroke line(double y) { return Stroke::make({{0.1, y}, {0.9, y}}); }

class ReviewBackend : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        a = std::make_unique<StoreSpace>(backend);
        b = std::make_unique<StoreSpace>(backend);
        const QString email = uniqueEmail("review");
        a->sync().login(email, password, true);
        ASSERT_TRUE(a->sync().session()) << a->store->syncStatus().detail();
        a->sync().enable();
        project = a->store->addProject("Harbour Night", "Lin");
        act = a->store->addAct(project);
        a->store->addShot(project, act, std::nullopt);
        shot = a->store->act(project, act)->shots.at(0).id;
        a->run();
        b->sync().login(email, password, false);
        ASSERT_TRUE(b->sync().session()) << b->store->syncStatus().detail();
        b->sync().enable();
        b->run();
        ASSERT_TRUE(b->store->shot(project, act, shot));

        // The same three fields edited on both sides before either sees the other.
        editShot(*a, "Dawn\nwide\nharbour", {line(0.2)}, a->image(Qt::red));
        editShot(*b, "Dawn\nclose\nharbour", {line(0.5), line(0.7), line(0.9)}, b->image(Qt::blue));
        a->run();
        b->run();
        a->run();
    }
    void editShot(StoreSpace &s, const std::string &title, std::vector<Stroke> strokes, std::string image)
    {
        s.store->updateShot(project, act, shot, [&](Shot &sh) {
            sh.title = title;
            sh.strokes = std::move(strokes);
            sh.imageKey = std::move(image);
        });
    }
    QVariantMap row(SyncReviewModel &m, const std::string &path)
    {
        for (const QVariantMap &r : m.conflictRows().rows())
            if (r.value("id").toString().endsWith(QString::fromStdString(path)))
                return r;
        return {};
    }

    std::unique_ptr<StoreSpace> a, b;
    Uuid project, act, shot;
};

TEST_F(ReviewBackend, ListsPreviewsFiltersAndSettles)
{
    SyncReviewModel review;
    review.setStore(b->store.get());
    ASSERT_GE(review.conflictRows().count(), 3) << review.countText().toStdString();
    const int total = review.conflictRows().count();

    // The title: both versions with their devices, the one shown now marked.
    const QVariantMap title = row(review, "/title");
    ASSERT_FALSE(title.isEmpty());
    const QVariantList versions = title.value("versions").toList();
    ASSERT_EQ(versions.size(), 2);
    int shown = -1;
    for (int i = 0; i < 2; ++i) {
        const QVariantMap v = versions[i].toMap();
        if (v.value("shown").toBool()) {
            EXPECT_EQ(shown, -1) << "one version is the one shown";
            shown = i;
        }
        EXPECT_EQ(v.value("previewName").toString(), "sync-preview-shot-/title-" + v.value("id").toString());
        EXPECT_TRUE(v.value("device").toString().startsWith("设备 "));
    }
    ASSERT_GE(shown, 0);
    const QString current = versions[shown].toMap().value("value").toString();
    EXPECT_EQ(title.value("current").toString(), current);
    EXPECT_EQ(QString::fromStdString(b->store->shot(project, act, shot)->title), current);
    const int theirs = 1 - shown;
    const QString other = versions[theirs].toMap().value("value").toString();
    const QString otherWord = other.section('\n', 1, 1); // "wide" or "close"
    const QVariantMap textPreview = review.preview(title.value("id").toString(), versions[theirs].toMap().value("id").toString());
    const QVariantList boxes = textPreview.value("comparisons").toList();
    ASSERT_EQ(boxes.size(), 2);
    const auto markers = [](const QVariant &box) {
        QString m;
        for (const QVariant &r : box.toMap().value("rows").toList())
            m += r.toMap().value("marker").toString();
        return m;
    };
    EXPECT_EQ(markers(boxes[0]), QString(" ") + QChar(0x2212) + " ");
    EXPECT_EQ(markers(boxes[1]), " + ");
    int highlighted = 0;
    for (const QVariant &f : textPreview.value("fields").toList())
        highlighted += f.toMap().value("highlighted").toBool() && f.toMap().value("path") == "/title";
    EXPECT_EQ(highlighted, 1);

    // The drawing: a count in the card, two drawings in the preview.
    const QVariantMap drawing = row(review, "/strokes");
    ASSERT_FALSE(drawing.isEmpty());
    const auto strokes = QString::number(b->store->shot(project, act, shot)->strokes.size());
    EXPECT_EQ(drawing.value("current").toString(), "手绘分镜：" + strokes + " 笔；打开预览查看。");
    const QVariantList drawingVersions = drawing.value("versions").toList();
    const QVariantMap strokesPreview = review.preview(drawing.value("id").toString(), drawingVersions[0].toMap().value("id").toString());
    const QVariantList drawings = strokesPreview.value("drawings").toList();
    ASSERT_EQ(drawings.size(), 2);
    EXPECT_EQ(drawings[0].toMap().value("title").toString(), "当前手绘分镜 · " + strokes);
    EXPECT_TRUE(strokesPreview.value("hasDrawing").toBool());
    EXPECT_FALSE(strokesPreview.contains("comparisons"));

    // The image: the record's picture as each version leaves it.
    const QVariantMap image = row(review, "/imageKey");
    ASSERT_FALSE(image.isEmpty());
    bool anImage = false;
    for (const QVariant &v : image.value("versions").toList()) {
        const QString url = review.preview(image.value("id").toString(), v.toMap().value("id").toString()).value("image").toString();
        if (!url.isEmpty()) {
            EXPECT_FALSE(QImage(QUrl(url).toLocalFile()).isNull());
            anImage = true;
        }
    }
    EXPECT_TRUE(anImage);

    // The filter: breadcrumb, field name and version texts; spaces only show all.
    review.setQuery(otherWord.toUpper()); // only in the other version of the title
    EXPECT_EQ(review.conflictRows().count(), 1);
    EXPECT_EQ(review.countText(), QString("显示 1 / %1 处差异").arg(total));
    review.setQuery("nothing like this");
    EXPECT_TRUE(review.noMatch());
    review.setQuery("   ");
    EXPECT_EQ(review.conflictRows().count(), total);
    EXPECT_TRUE(review.clearVisible());
    review.setQuery("");

    // Settling the title: cancel changes nothing; confirm settles it and both stores converge.
    review.ask(title.value("id").toString(), "use", theirs);
    ASSERT_TRUE(review.confirming());
    EXPECT_EQ(review.confirmation().value("confirm").toString(), "确认使用此值");
    review.cancel();
    EXPECT_EQ(QString::fromStdString(b->store->shot(project, act, shot)->title), current);
    review.ask(title.value("id").toString(), "use", theirs);
    review.confirm();
    EXPECT_EQ(b->store->notices().errorText(), "");
    EXPECT_EQ(QString::fromStdString(b->store->shot(project, act, shot)->title), other);
    EXPECT_EQ(review.conflictRows().count(), total - 1);
    EXPECT_TRUE(row(review, "/title").isEmpty());
    b->run();
    a->run();
    EXPECT_EQ(QString::fromStdString(a->store->shot(project, act, shot)->title), other);
    a->store->syncStatus().refreshConflicts();
    for (const SyncConflict &c : a->store->syncStatus().conflicts())
        EXPECT_NE(c.path, "/title") << "the other store has it settled too";
}

TEST_F(ReviewBackend, AViewerCannotSettle)
{
    SyncReviewModel review;
    review.setStore(b->store.get());
    b->store->sharing().updateAccess({accessFor(project, "viewer")});
    const QVariantMap title = row(review, "/title");
    ASSERT_FALSE(title.isEmpty());
    EXPECT_FALSE(title.value("canEdit").toBool());
    EXPECT_FALSE(title.value("canDelete").toBool());
    const std::string before = b->store->shot(project, act, shot)->title;
    review.ask(title.value("id").toString(), "use", 0);
    review.confirm();
    EXPECT_EQ(b->store->notices().errorText(), "当前权限不允许确认共享项目版本。");
    EXPECT_EQ(b->store->shot(project, act, shot)->title, before);
    EXPECT_FALSE(row(review, "/title").isEmpty());
    EXPECT_FALSE(review.preview(title.value("id").toString(),
                                title.value("versions").toList()[0].toMap().value("id").toString()).isEmpty())
        << "previews still open";
}

// One store deletes the shot while the other edits it: the card offers keeping or deleting the
// record, never one version's value; keeping it settles the difference with false.
TEST_F(ReviewBackend, DeletionWhileEdited)
{
    const auto plan = RecordRemoval::plan(a->store->library(), shot, false);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(a->store->deletions().deleteRecord(*plan, std::nullopt)) << a->store->notices().errorText().toStdString();
    b->store->updateShot(project, act, shot, [](Shot &sh) { sh.description = "kept on this side"; });
    a->run();
    b->run();
    SyncReviewModel review;
    review.setStore(b->store.get());
    QVariantMap deletion;
    for (const QVariantMap &r : review.conflictRows().rows())
        if (r.value("deletion").toBool())
            deletion = r;
    ASSERT_FALSE(deletion.isEmpty()) << review.countText().toStdString();
    const QString id = deletion.value("id").toString();
    bool notice = false;
    for (const QVariant &v : deletion.value("versions").toList()) {
        EXPECT_FALSE(v.toMap().value("shown").toBool()) << "no version of a deletion is the one shown";
        const QVariantMap p = review.preview(id, v.toMap().value("id").toString());
        EXPECT_EQ(p.value("mode").toString(), "none") << "no comparison for a deletion";
        if (!p.value("deletionNotice").toBool())
            continue;
        notice = true;
        for (const QVariant &f : p.value("fields").toList())
            EXPECT_FALSE(f.toMap().value("highlighted").toBool()) << "the deletion substitutes no field";
    }
    EXPECT_TRUE(notice) << "the deleting version carries the notice";
    review.ask(id, "use", 0);
    EXPECT_FALSE(review.confirming()) << "a deletion offers no version's value";
    review.ask(id, "delete");
    EXPECT_EQ(review.confirmation().value("confirm").toString(), "确认删除");
    EXPECT_TRUE(review.confirmation().value("destructive").toBool());
    EXPECT_TRUE(review.confirmation().value("message").toString().endsWith("已保留的历史不会被清除。"));
    review.cancel();
    review.ask(id, "keep");
    EXPECT_EQ(review.confirmation().value("confirm").toString(), "确认使用此值");
    review.confirm();
    EXPECT_EQ(b->store->notices().errorText(), "");
    ASSERT_TRUE(b->store->shot(project, act, shot)) << "kept";
    for (const QVariantMap &r : review.conflictRows().rows())
        EXPECT_NE(r.value("id").toString(), id);
    b->run();
    a->run();
    ASSERT_TRUE(a->store->shot(project, act, shot)) << "the kept shot comes back on the deleting store";
    EXPECT_EQ(a->store->shot(project, act, shot)->description, "kept on this side");
}

// Operations of the project reaching the log between the choice and its confirmation make the
// choice stale: the store refuses it and the difference stays; asked again, it goes through.
TEST_F(ReviewBackend, AChoiceMadeBeforeTheProjectLogMovedOnIsRefused)
{
    SyncReviewModel review;
    review.setStore(b->store.get());
    const QVariantMap title = row(review, "/title");
    ASSERT_FALSE(title.isEmpty());
    const int total = review.conflictRows().count();
    review.ask(title.value("id").toString(), "use", 0);
    ASSERT_TRUE(review.confirming());
    b->store->updateProject(project, [](Project &p) { p.director = "Mei"; });
    ASSERT_TRUE(b->store->flush());
    review.confirm();
    EXPECT_TRUE(b->store->notices().errorText().startsWith("同步版本已有新改动")) << b->store->notices().errorText().toStdString();
    EXPECT_EQ(review.conflictRows().count(), total);

    b->store->notices().setError(std::nullopt);
    review.ask(title.value("id").toString(), "use", 0);
    review.confirm();
    EXPECT_EQ(b->store->notices().errorText(), "");
    EXPECT_EQ(review.conflictRows().count(), total - 1);
}

} // namespace
} // namespace halvo::test

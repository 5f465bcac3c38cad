#include "ShotFixture.h"
#include "AccessibleTree.h"
#include "FieldCheck.h"
#include "TestWindow.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;

namespace {

struct OnePanel : FilePanels {
    QString answer;
    std::optional<QString> open(Kind) override { return answer; }
    std::optional<QString> save(Kind, const QString &) override { return std::nullopt; }
};

// A window over a real store holding the shot fixture, with an image the import panel offers.
struct ShotWindow {
    QTemporaryDir folder;
    std::shared_ptr<OnePanel> panel = std::make_shared<OnePanel>();
    std::unique_ptr<test::TestWindow> w;
    std::unique_ptr<test::ShotFixture> f;

    explicit ShotWindow(const QString &root = {})
    {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        panel->answer = folder.filePath(QStringLiteral("frame.png"));
        image.save(panel->answer);
        test::TestWindow::Options options;
        options.platform = [this](StorePlatform &p) { p.panels = panel; };
        w = std::make_unique<test::TestWindow>(root.isEmpty() ? folder.filePath(QStringLiteral("data")) : root, options);
        if (w->firstFrame())
            f = std::make_unique<test::ShotFixture>(w->store());
    }
    HalvoStore &store() const { return w->store(); }
    Shot shot(const Uuid &act, const Uuid &id) const { return store().shot(f->project, act, id).value_or(Shot()); }
    void go(const QString &route)
    {
        w->shell()->go(route);
        w->settle();
    }
    QQuickItem *find(const QString &name) const { return w->find(name); }
    // The input of a LabeledInput.
    QQuickItem *field(const QString &name) const
    {
        QQuickItem *row = find(name);
        return row ? row->property("field").value<QQuickItem *>() : nullptr;
    }
    // Scrolls the page so that the item is in view, as a user would before clicking it.
    void reveal(QQuickItem *item)
    {
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            const QPointF at = item->mapToItem(p, QPointF(0, 0));
            const double y = p->property("contentY").toDouble();
            if (at.y() < 0 || at.y() + item->height() > p->height())
                p->setProperty("contentY", std::max(0.0, y + at.y() - p->height() / 3));
            w->settle();
            return;
        }
    }
    void click(QQuickItem *item, QPointF at = {-1, -1})
    {
        ASSERT_TRUE(item);
        reveal(item);
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(w->window, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
        w->settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(w->window, k, m);
        w->settle();
    }
    void compose(QQuickItem *item, const QString &preedit)
    {
        QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
        QCoreApplication::sendEvent(item, &event);
        w->settle();
    }
    void commit(QQuickItem *item, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(item, &event);
        w->settle();
    }
    void drag(QQuickItem *item, QPointF from, QPointF to)
    {
        const QPoint a = item->mapToScene(from).toPoint(), b = item->mapToScene(to).toPoint();
        QTest::mousePress(w->window, Qt::LeftButton, {}, a);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(w->window, a + (b - a) * i / 4);
        QTest::mouseRelease(w->window, Qt::LeftButton, {}, b);
        w->settle();
    }
};

// A phone picture (HEIC, made by heif-enc) imports through the shot page and shows in its frame.
TEST(ShotWindowTest, AHeicPictureImportsAndShowsInTheFrame)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    const QString heic = s.folder.filePath(QStringLiteral("IMG_0003.HEIC"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("95"), QStringLiteral("-o"), heic, s.panel->answer}), 0);
    s.panel->answer = heic;
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    s.click(s.find(QStringLiteral("shot-import-image")));
    ASSERT_TRUE(s.shot(s.f->act1, s.f->shot1).imageKey) << s.store().notices().errorText().toStdString();
    s.w->settle();
    s.w->grab(QStringLiteral("shot-with-heic"));

    QQuickItem *frame = s.find(QStringLiteral("storyboard-preview"));
    ASSERT_TRUE(frame);
    const QPointF centre = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2));
    const QColor shown = s.w->window->grabWindow().pixelColor(centre.toPoint() * s.w->window->devicePixelRatio());
    EXPECT_LE(std::abs(shown.red() - 40) + std::abs(shown.green() - 90) + std::abs(shown.blue() - 160), 60)
        << shown.name().toStdString();
}

TEST(ShotWindowTest, TitleImageDrawingAndNewTake)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    ASSERT_TRUE(s.find(QStringLiteral("page-shot")));

    QQuickItem *title = s.field(QStringLiteral("shot-title"));
    ASSERT_TRUE(title);
    s.click(title);
    s.key(Qt::Key_End);
    s.w->type(QStringLiteral(" 2"));
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).title, "Harbour at dawn 2") << "every keystroke reaches the store";
    s.compose(title, QString::fromUtf8("gang"));
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).title, "Harbour at dawn 2") << "nothing is written mid-composition";
    EXPECT_EQ(title->property("preeditText").toString(), QStringLiteral("gang"));
    s.commit(title, QString::fromUtf8("港口"));
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).title, "Harbour at dawn 2港口");
    EXPECT_EQ(title->property("text").toString(), QString::fromUtf8("Harbour at dawn 2港口"));

    EXPECT_FALSE(s.find(QStringLiteral("shot-remove-image"))->isVisible());
    s.click(s.find(QStringLiteral("shot-import-image")));
    EXPECT_TRUE(s.shot(s.f->act1, s.f->shot1).imageKey) << s.store().notices().errorText().toStdString();
    EXPECT_TRUE(s.find(QStringLiteral("shot-remove-image"))->isVisible());
    EXPECT_TRUE(s.find(QStringLiteral("storyboard-preview"))->isEnabled());
    s.w->grab(QStringLiteral("shot-with-image"));

    s.click(s.find(QStringLiteral("shot-draw")));
    QQuickItem *canvas = s.find(QStringLiteral("drawing-canvas"));
    ASSERT_TRUE(canvas && canvas->isVisible());
    EXPECT_FALSE(s.find(QStringLiteral("drawing-undo"))->isEnabled()) << "nothing to undo on opening";
    s.drag(canvas, {20, 20}, {canvas->width() / 2, canvas->height() / 2});
    s.drag(canvas, {canvas->width() - 10, 10}, {canvas->width() + 40, canvas->height() + 40});
    s.w->grab(QStringLiteral("drawing-sheet"));
    s.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(s.shot(s.f->act1, s.f->shot1).strokes.empty()) << "nothing is stored before Save";
    s.click(s.find(QStringLiteral("drawing-save")));
    const Shot drawn = s.shot(s.f->act1, s.f->shot1);
    ASSERT_EQ(drawn.strokes.size(), 1u) << "two strokes, one undone";
    EXPECT_GE(drawn.strokes[0].points.size(), 2u);
    EXPECT_FALSE(s.find(QStringLiteral("drawing-canvas"))) << "the sheet closed";

    s.click(s.find(QStringLiteral("storyboard-preview")));
    QQuickItem *zoomIn = s.find(QStringLiteral("viewer-zoom-in"));
    ASSERT_TRUE(zoomIn && zoomIn->isVisible());
    EXPECT_TRUE(s.w->text(QStringLiteral("viewer-heading"))
                    .endsWith(QString::fromStdString(" · " + s.shot(s.f->act1, s.f->shot1).title)));
    for (int i = 0; i < 3; ++i)
        s.click(zoomIn);
    EXPECT_EQ(s.w->text(QStringLiteral("viewer-zoom-text")), QStringLiteral("250%"));
    s.w->grab(QStringLiteral("storyboard-viewer"));
    s.key(Qt::Key_Escape);
    EXPECT_FALSE(zoomIn->isVisible());

    s.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(s.w->shell()->navigation()->routeKind(), QStringLiteral("take"));
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).takes.size(), 1u);
}

// A change the store makes on its own (a sync pull, an undo) reaches the one-line field it
// concerns, and only that one; a composition under way keeps its pre-edit text meanwhile.
TEST(ShotWindowTest, StoredChangesReachTheOneLineFields)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    QQuickItem *title = s.field(QStringLiteral("shot-title"));
    QQuickItem *framing = s.field(QStringLiteral("shot-framing"));
    ASSERT_TRUE(title && framing);
    const QString framingBefore = framing->property("text").toString();
    const auto retitle = [&](const std::string &text) {
        s.store().updateShot(s.f->project, s.f->act1, s.f->shot1, [&](Shot &shot) { shot.title = text; });
        s.w->settle();
    };

    struct Case {
        const char *stored;
        const char *shown;
    };
    for (const Case c : {Case{"Pier at night", "Pier at night"}, Case{"", ""}, Case{"码头 dusk", "码头 dusk"}}) {
        retitle(c.stored);
        EXPECT_EQ(title->property("text").toString(), QString::fromUtf8(c.shown)) << c.stored;
        EXPECT_EQ(framing->property("text").toString(), framingBefore) << "another field is left alone";
    }

    s.click(title);
    s.key(Qt::Key_End);
    s.compose(title, QStringLiteral("gang"));
    retitle("Pulled meanwhile");
    EXPECT_EQ(title->property("preeditText").toString(), QStringLiteral("gang"));
    s.commit(title, QString());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Pulled meanwhile"))
        << "a composition given up shows what came meanwhile";
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).title, "Pulled meanwhile");

    retitle("码头 dusk");
    s.key(Qt::Key_End);
    s.compose(title, QStringLiteral("gang"));
    retitle("Pulled meanwhile");
    EXPECT_EQ(title->property("preeditText").toString(), QStringLiteral("gang")) << "the composition goes on";
    s.commit(title, QString::fromUtf8("港"));
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).title, "码头 dusk港") << "the committed text is what the user saw";
    EXPECT_EQ(title->property("text").toString(), QString::fromUtf8("码头 dusk港"));

    s.store().undo();
    s.w->settle();
    EXPECT_EQ(title->property("text").toString(), QString::fromStdString(s.shot(s.f->act1, s.f->shot1).title))
        << "an undo shows the stored title";
}

// A long text shows from its start in a field without focus: when the page opens, and after
// typing at its end moved on to another field.
TEST(ShotWindowTest, UnfocusedFieldsShowTheirTextFromTheStart)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    s.w->window->resize(1000, 800);
    s.store().updateShot(s.f->project, s.f->act1, s.f->shot1, [](Shot &shot) {
        shot.title = "The wide crane shot over the Bund waterfront at dusk, the lights coming on one by one";
        shot.framing = "Extreme wide to medium close-up on the ferry rail as the crane comes down";
    });
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    QQuickItem *page = s.find(QStringLiteral("page-shot"));
    ASSERT_TRUE(page);
    EXPECT_EQ(test::fieldsNotAtStart(page).join(" | ").toStdString(), "");
    s.w->grab("shot-long-title-unfocused");

    QQuickItem *title = s.field(QStringLiteral("shot-title"));
    ASSERT_TRUE(title);
    s.click(title);
    s.key(Qt::Key_End);
    s.w->type(QStringLiteral(" again"));
    s.key(Qt::Key_Tab);
    EXPECT_FALSE(title->hasActiveFocus());
    EXPECT_EQ(test::fieldsNotAtStart(page).join(" | ").toStdString(), "");
}

TEST(ShotWindowTest, TheDrawingOfADeletedShotStaysInTheSheet)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    s.click(s.find(QStringLiteral("shot-draw")));
    QQuickItem *canvas = s.find(QStringLiteral("drawing-canvas"));
    s.drag(canvas, {20, 20}, {80, 60});
    // A sync pull or an undo removes the shot while the sheet is open.
    s.store().updateAct(s.f->project, s.f->act1, [&](Act &a) { a.shots.erase(a.shots.begin()); });
    s.w->settle();
    s.click(s.find(QStringLiteral("drawing-save")));
    EXPECT_TRUE(canvas->isVisible()) << "the sheet stays open";
    EXPECT_EQ(s.w->text(QStringLiteral("drawing-message")), QString::fromUtf8("镜头已不存在，画稿未保存。"));
    s.key(Qt::Key_Escape);
    EXPECT_FALSE(s.find(QStringLiteral("drawing-canvas"))) << "Esc still cancels";
}

TEST(ShotWindowTest, TakeResultStarsNamesNextShotAndDeletion)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    const Uuid take = s.store().addTake(s.f->project, s.f->act1, s.f->shot1);
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    s.click(s.find(QStringLiteral("take-row-") + QString::fromStdString(take.text())));
    ASSERT_TRUE(s.find(QStringLiteral("page-take")));
    const auto stored = [&] { return s.store().take(s.f->project, s.f->act1, s.f->shot1, take).value_or(HalvoTake()); };

    s.click(s.find(QStringLiteral("take-result-1")));
    EXPECT_EQ(stored().result, TakeResult::good);
    s.click(s.find(QStringLiteral("take-star-3")));
    EXPECT_EQ(stored().stars, 3);
    s.click(s.find(QStringLiteral("take-star-3")));
    EXPECT_EQ(stored().stars, 0) << "the current rating again clears it";

    s.click(s.field(QStringLiteral("take-mixer-file")));
    s.w->type(QStringLiteral("T01.wav"));
    EXPECT_EQ(stored().mixerFile, "T01.wav");
    QQuickItem *camera = s.find(QStringLiteral("take-camera-files"));
    s.click(camera, {camera->width() / 2, camera->height() - 20});
    s.w->type(QStringLiteral("A001"));
    EXPECT_EQ(stored().cameraFile, "A001");
    s.click(s.find(QStringLiteral("sound-mode-1")));
    EXPECT_EQ(stored().soundMode, SoundMode::mos);
    EXPECT_FALSE(s.field(QStringLiteral("take-mixer-file"))->isVisible());
    EXPECT_TRUE(s.find(QStringLiteral("take-names-retained"))->isVisible());
    s.w->grab(QStringLiteral("take-logged"));

    s.click(s.find(QStringLiteral("take-next-shot")));
    EXPECT_EQ(s.w->shell()->navigation()->routeKey(), s.f->shotRoute(s.f->act1, s.f->shot3)) << "over the cancelled shot";

    // Back on the take: a deleted record's page gives way to the page it was opened from.
    s.w->shell()->goBack();
    s.w->settle();
    ASSERT_EQ(s.w->shell()->navigation()->routeKind(), QStringLiteral("take"));
    const QString id = QString::fromStdString(take.text());
    QQuickItem *del = s.find(QStringLiteral("delete-record-") + id);
    s.click(del);
    QObject *alert = s.find(QStringLiteral("root-view"))->findChild<QObject *>(QStringLiteral("deletion-alert"));
    ASSERT_TRUE(alert && alert->property("visible").toBool());
    EXPECT_TRUE(stored().id == take) << "nothing deleted before the confirmation";
    s.click(s.find(QStringLiteral("confirm-delete-record")));
    EXPECT_TRUE(s.shot(s.f->act1, s.f->shot1).takes.empty());
    EXPECT_EQ(s.w->shell()->navigation()->routeKey(), s.f->shotRoute(s.f->act1, s.f->shot1)) << "the shot page after the deletion";
}

TEST(ShotWindowTest, ReadOnlyProjectDisablesWhatItMustAndKeepsTheRest)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    const Uuid take = s.store().addTake(s.f->project, s.f->act1, s.f->shot1);
    SharedProjectAccess access;
    access.sharedID = Uuid::random();
    access.projectID = s.f->project;
    access.ownerID = Uuid::random();
    access.role = "viewer";
    access.active = true;
    ASSERT_TRUE(s.store().flush());
    s.store().sharing().updateAccess({access});
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));

    struct Control { const char *name; bool field; bool enabled; };
    const Control shotControls[] = {
        {"shot-title", true, false}, {"shot-code", true, false}, {"shot-framing", true, false},
        {"shot-new-shot", false, false}, {"shot-priority", false, false}, {"shot-add-action", false, false},
        {"shot-new-take", false, true},   // stopped by the creation gate instead
        {"shot-insert-after", false, true}, {"sound-mode-1", false, true}, {"schedule-toggle", false, true},
        {"shot-import-image", false, true},
    };
    for (const Control &c : shotControls) {
        QQuickItem *item = c.field ? s.field(QString::fromLatin1(c.name)) : s.find(QString::fromLatin1(c.name));
        EXPECT_TRUE(item) << c.name;
        if (item) {
            EXPECT_EQ(item->isEnabled(), c.enabled) << c.name;
        }
    }
    QQuickItem *description = s.find(QStringLiteral("shot-description"))->property("editor").value<QQuickItem *>();
    EXPECT_FALSE(description->property("editable").toBool());
    EXPECT_TRUE(s.find(QStringLiteral("read-only-banner"))->isVisible());
    s.w->grab(QStringLiteral("shot-read-only"));

    s.click(s.find(QStringLiteral("sound-mode-1")));
    EXPECT_EQ(s.shot(s.f->act1, s.f->shot1).soundMode, SoundMode::sync) << "refused by the store";
    EXPECT_TRUE(s.find(QStringLiteral("sound-mode-0"))->property("selected").toBool()) << "the stored mode shows again";

    s.go(pages::takeRoute(s.f->project, s.f->act1, s.f->shot1, take));
    const Control takeControls[] = {
        {"take-result-1", false, false}, {"take-star-1", false, false}, {"take-mixer-file", true, false},
        {"take-new-shot", false, false}, {"take-new-take", false, true}, {"sound-mode-2", false, true},
    };
    for (const Control &c : takeControls) {
        QQuickItem *item = c.field ? s.field(QString::fromLatin1(c.name)) : s.find(QString::fromLatin1(c.name));
        EXPECT_TRUE(item) << c.name;
        if (item) {
            EXPECT_EQ(item->isEnabled(), c.enabled) << c.name;
        }
    }
}

TEST(ShotWindowTest, TypingIntoAStoreThatFailedToLoadSnapsBack)
{
    QTemporaryDir broken;
    QFile file(broken.filePath(QStringLiteral("halvo-store.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    ShotWindow s(broken.path());
    ASSERT_TRUE(s.store().loader().failed());
    Library library;
    Project project = Project::make("Harbour");
    Act act = Act::make("Act 1");
    Shot shot = Shot::make("01", "Harbour at dawn", {});
    const Uuid p = project.id, a = act.id, id = shot.id;
    act.shots.push_back(shot);
    project.acts.push_back(act);
    library.projects.push_back(project);
    s.store().setLibrary(library);
    // The window cannot navigate without saving, so the page is built here over the same store.
    QQmlComponent component(&s.w->engine, QUrl(QStringLiteral("qrc:/Halvo/Pages/ShotPage.qml")));
    QQuickItem *page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("shell"), QVariant::fromValue<QObject *>(s.w->shell())},
         {QStringLiteral("routeKey"), pages::shotRoute(p, a, id)}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    page->setParentItem(s.w->window->contentItem());
    page->setSize(s.w->window->contentItem()->size());
    page->setZ(100);
    s.w->settle();

    QQuickItem *title = s.field(QStringLiteral("shot-title"));
    ASSERT_TRUE(title->isEnabled()) << "inputs stay enabled";
    s.click(title);
    s.key(Qt::Key_End);
    s.w->type(QStringLiteral("x"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Harbour at dawn")) << "the refused text is not kept";
    EXPECT_EQ(s.store().shot(p, a, id)->title, "Harbour at dawn");
}

} // namespace

namespace {
// Grabs to look at: both pages in both appearances and languages, wide and narrow, on a shot
// with 40 takes and long mixed Chinese and Latin texts.
TEST(ShotWindowTest, GrabsOfAFullShot)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    const std::string longTitle = "夜景 Harbour at dawn — 渔船靠岸，镜头缓慢推进到码头尽头的灯塔 with a very long Latin tail";
    s.store().updateShot(s.f->project, s.f->act1, s.f->shot1, [&](Shot &shot) {
        shot.title = longTitle;
        shot.description = "渔船在晨雾中缓缓靠岸。The camera dollies along the pier; 灯塔的光扫过水面。";
        shot.framing = "全景 Wide";
        shot.parameters.set("manufacturer", "ARRI");
        shot.parameters.set("focal", "35mm");
        shot.parameters.set("fps", "24");
        shot.strokes.push_back(Stroke::make({{0.1, 0.8}, {0.5, 0.4}, {0.9, 0.8}}));
        shot.strokes.push_back(Stroke::make({{0.5, 0.2}}));
        shot.setActions({{Uuid::random(), "船头入画"}, {Uuid::random(), "Pan to the lighthouse 推到灯塔"}});
        shot.shootingOrder = 3;
        shot.priorityValue = ShotPriority::must;
        for (int i = 0; i < 40; ++i) {
            shot.newTake();
            HalvoTake &t = shot.takes.back();
            t.result = i % 3 == 0 ? TakeResult::good : i % 3 == 1 ? TakeResult::ng : TakeResult::pending;
            t.stars = i % 6;
            t.notes = i % 4 == 0 ? "" : "第 " + std::to_string(i + 1) + " 条：风大，台词第二句 NG，overall a usable take with a long note";
            if (i == 5)
                t.conflictKey = "merge";
        }
    });
    const Uuid take = s.shot(s.f->act1, s.f->shot1).takes[4].id;
    struct Variant { const char *name; const char *language; const char *appearance; int width; };
    const Variant variants[] = {
        {"zh-light-wide", "zh", "light", 1380}, {"en-dark-wide", "en", "dark", 1380},
        {"zh-dark-narrow", "zh", "dark", 1000}, {"en-light-narrow", "en", "light", 1000},
    };
    for (const Variant &v : variants) {
        s.store().preferences().setLanguage(v.language);
        s.store().preferences().setAppearance(v.appearance);
        s.w->window->resize(v.width, 900);
        s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
        s.w->grab(QStringLiteral("full-shot-") + QString::fromLatin1(v.name));
        QQuickItem *scroll = s.find(QStringLiteral("shot-scroll"));
        scroll->setProperty("contentY", 900);
        s.w->grab(QStringLiteral("full-shot-takes-") + QString::fromLatin1(v.name));
        s.go(pages::takeRoute(s.f->project, s.f->act1, s.f->shot1, take));
        s.w->grab(QStringLiteral("full-take-") + QString::fromLatin1(v.name));
    }
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    s.click(s.find(QStringLiteral("shot-draw")));
    s.w->grab(QStringLiteral("full-drawing-sheet"));
    s.key(Qt::Key_Escape);
    s.click(s.find(QStringLiteral("storyboard-preview")));
    s.w->grab(QStringLiteral("full-viewer"));
    EXPECT_TRUE(s.find(QStringLiteral("viewer-zoom-in")));
}
} // namespace

namespace {
// Every control of both pages has a name, hidden ones are not exposed, and Press works.
TEST(ShotWindowTest, BothPagesReadWellToAScreenReader)
{
    ShotWindow s;
    ASSERT_TRUE(s.f);
    const Uuid take = s.store().addTake(s.f->project, s.f->act1, s.f->shot1);
    s.go(s.f->shotRoute(s.f->act1, s.f->shot1));
    for (const std::string &fault : test::accessibilityFaults(s.w->window))
        ADD_FAILURE() << "shot page: " << fault;
    s.go(pages::takeRoute(s.f->project, s.f->act1, s.f->shot1, take));
    for (const std::string &fault : test::accessibilityFaults(s.w->window))
        ADD_FAILURE() << "take page: " << fault;
    ASSERT_TRUE(test::pressAccessibly(s.find(QStringLiteral("take-star-2"))));
    s.w->settle();
    EXPECT_EQ(s.store().take(s.f->project, s.f->act1, s.f->shot1, take)->stars, 2);
}
} // namespace

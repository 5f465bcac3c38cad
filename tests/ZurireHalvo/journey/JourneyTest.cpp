#include "Screen.h"
#include "TestWindow.h"

#include "DialogFilePanels.h"
#include "HalvoCore/documents/PdfTestSupport.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace halvo;
using Role = QAccessible::Role;

namespace {

// A new user's first session: the program's window on an empty data folder, every step taken
// on screen, and the store read after each step to see that it holds what the step did.
class Journey : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::TestWindow::Options options;
        options.platform = [this](StorePlatform &platform) {
            platform.panels = std::make_shared<pages::DialogFilePanels>();
            platform.openFile = [this](const QString &path) { opened << path; };
            platform.openFolder = [this](const QString &path) { opened << path; return true; };
        };
        w = std::make_unique<test::TestWindow>(dir.filePath(QStringLiteral("data")), options);
        ASSERT_TRUE(w->firstFrame());
        w->window->resize(1400, 900);
        screen = std::make_unique<test::Screen>(w->window);
        test::Screen::settle();
    }

    const Library &library() const { return w->store().library(); }

    static std::string bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // The shown window other than the main one (an editor window), waiting for it.
    QQuickWindow *otherWindow() const
    {
        QQuickWindow *found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QWindow *window : QGuiApplication::topLevelWindows())
                if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick != w->window && quick->isVisible())
                    found = quick;
            return found != nullptr;
        }, 3000);
        return found;
    }

    // A small photo in the scratch folder, as a user keeps storyboard frames.
    QString picture()
    {
        const QString path = dir.filePath(QStringLiteral("frame.png"));
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 160));
        image.save(path);
        return path;
    }

    // A stroke drawn with the pointer (a freehand drawing needs one) on the drawing sheet,
    // which is opened and saved from its own buttons.
    void drawStroke()
    {
        ASSERT_TRUE(screen->press(QStringLiteral("Draw"), Role::Button));
        EXPECT_EQ(screen->faults(), "") << "drawing sheet";
        auto *canvas = w->find(QStringLiteral("drawing-canvas"));
        ASSERT_TRUE(canvas && canvas->isVisible());
        const QPointF from = canvas->mapToScene(QPointF(canvas->width() * 0.2, canvas->height() * 0.3));
        QTest::mousePress(w->window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w->window, (from + QPointF(i * 20, i * 8)).toPoint(), 10);
        QTest::mouseRelease(w->window, Qt::LeftButton, {}, (from + QPointF(200, 80)).toPoint());
        test::Screen::settle();
        ASSERT_TRUE(screen->press(QStringLiteral("Save storyboard"), Role::Button));
    }

    QTemporaryDir dir;
    QStringList opened;
    std::unique_ptr<test::TestWindow> w;
    std::unique_ptr<test::Screen> screen;
};

TEST_F(Journey, FromAnEmptyFolderThroughEveryPage)
{
    // Settings: English and the dark appearance.
    ASSERT_TRUE(screen->press(QStringLiteral("设置")));
    ASSERT_TRUE(screen->press(QStringLiteral("English"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("Dark"), Role::Button));
    EXPECT_EQ(w->store().preferences().language(), "en");
    EXPECT_EQ(w->store().preferences().appearance(), "dark");
    EXPECT_EQ(screen->faults(), "") << "settings";

    // A project, named through an input method, from the library's New project.
    ASSERT_TRUE(screen->press(QStringLiteral("Library")));
    ASSERT_TRUE(screen->press(QStringLiteral("New project"), Role::Button));
    EXPECT_EQ(screen->faults(), "") << "new-project sheet";
    EXPECT_TRUE(screen->state({QStringLiteral("Create"), Role::Button}).disabled) << "Create with an empty name";
    screen->compose(QStringLiteral("haigang"), QStringLiteral("海港"));
    screen->type(QStringLiteral(" Lights"));
    ASSERT_TRUE(screen->fill(QStringLiteral("Director"), QStringLiteral("Mira Sol")));
    ASSERT_TRUE(screen->press(QStringLiteral("Create"), Role::Button));
    ASSERT_EQ(library().projects.size(), 1u);
    const auto project = [this] { return library().projects[0]; };
    EXPECT_EQ(project().title, "海港 Lights");
    EXPECT_EQ(project().director, "Mira Sol");
    EXPECT_EQ(screen->faults(), "") << "project page";

    // Staff and cast, on the People section.
    ASSERT_TRUE(screen->press(QStringLiteral("People")));
    ASSERT_TRUE(screen->press(QStringLiteral("Edit halvo"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("Add halvo member"), Role::Button));
    screen->type(QStringLiteral("Gus Lee")); // the new member's name field has the focus
    ASSERT_TRUE(screen->press(QStringLiteral("Choose multiple roles"), Role::Button));
    EXPECT_EQ(screen->faults(), "") << "role chooser";
    EXPECT_TRUE(screen->press(QStringLiteral("Gaffer"), Role::CheckBox));
    EXPECT_TRUE(screen->press(QStringLiteral("Done"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("Edit cast"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("Add cast member"), Role::Button));
    ASSERT_TRUE(screen->fill(QStringLiteral("Character"), QStringLiteral("Keeper")));
    ASSERT_TRUE(screen->fill(QStringLiteral("Actor name"), QStringLiteral("Ana Ruiz")));
    EXPECT_EQ(screen->faults(), "") << "people section";
    ASSERT_EQ(project().halvo().size(), 1u);
    EXPECT_EQ(project().halvo()[0].name, "Gus Lee");
    EXPECT_EQ(project().halvo()[0].selectedRoles(), std::vector<HalvoRole>{HalvoRole::gaffer});
    ASSERT_EQ(project().cast().size(), 1u);
    EXPECT_EQ(project().cast()[0].character, "Keeper");
    EXPECT_EQ(project().cast()[0].actor, "Ana Ruiz");

    // An act from the overview.
    ASSERT_TRUE(screen->press(QStringLiteral("Overview")));
    ASSERT_TRUE(screen->press(QStringLiteral("Add act"), Role::Button));
    ASSERT_TRUE(screen->fill(QStringLiteral("Act name"), QStringLiteral("Harbour night")));
    EXPECT_EQ(screen->faults(), "") << "act page";
    ASSERT_EQ(project().acts.size(), 1u);
    EXPECT_EQ(project().acts[0].title, "Harbour night");

    // Two shots: titles, an imported image, a stroke.
    ASSERT_TRUE(screen->press(QStringLiteral("Add shot"), Role::Button));
    const auto shot = [&](std::size_t i) { return project().acts[0].shots.at(i); };
    ASSERT_TRUE(screen->fill(QStringLiteral("Title"), QStringLiteral("Harbour wide")));
    std::string failure;
    test::answerNextFileDialog(picture(), failure);
    ASSERT_TRUE(screen->press(QStringLiteral("Import"), Role::Button));
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shot(0).imageKey.has_value(); }, 5000));
    drawStroke();
    EXPECT_EQ(screen->faults(), "") << "shot page";
    EXPECT_EQ(shot(0).title, "Harbour wide");
    EXPECT_EQ(shot(0).strokes.size(), 1u);

    ASSERT_TRUE(screen->press(QStringLiteral("New shot"), Role::Button));
    ASSERT_TRUE(screen->fill(QStringLiteral("Title"), QStringLiteral("Keeper close")));
    ASSERT_EQ(project().acts[0].shots.size(), 2u);
    EXPECT_EQ(shot(1).title, "Keeper close");
    EXPECT_TRUE(screen->state({QStringLiteral("Enlarge storyboard · ") + QString::fromStdString(shot(1).code), Role::Button}).disabled)
        << "a shot without a storyboard has nothing to enlarge";

    // A take of the second shot: its result, stars, camera and sound file names.
    ASSERT_TRUE(screen->press(QStringLiteral("New take"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("Good"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("4 stars"), Role::Button));
    ASSERT_TRUE(screen->fill(QStringLiteral("Camera media names"), QStringLiteral("A001C003")));
    ASSERT_TRUE(screen->fill(QStringLiteral("Mixer media name"), QStringLiteral("T03.wav")));
    EXPECT_EQ(screen->faults(), "") << "take page";
    ASSERT_EQ(shot(1).takes.size(), 1u);
    {
        const HalvoTake take = shot(1).takes[0];
        EXPECT_EQ(take.result, TakeResult::good);
        EXPECT_EQ(take.stars, 4);
        EXPECT_EQ(take.cameraFile, "A001C003");
        EXPECT_EQ(take.mixerFile, "T03.wav");
    }

    // The act board: the second shot moved up, cancelled and restored from its actions menu.
    ASSERT_TRUE(screen->press({QStringLiteral("Harbour night"), Role::Button, false, 1}));
    ASSERT_TRUE(screen->find(QStringLiteral("Add shot"), Role::Button));
    const Uuid second = shot(1).id;
    // Each tile's menu, found after the tile's title; its entries pressed by name.
    const test::Screen::Query keeperActions{QStringLiteral("Shot actions"), Role::Button, false, 0,
                                            QStringLiteral("Keeper close")};
    ASSERT_TRUE(screen->press(keeperActions));
    EXPECT_EQ(screen->faults(), "") << "shot actions menu";
    ASSERT_TRUE(screen->press(QStringLiteral("Move up"), Role::MenuItem));
    ASSERT_EQ(shot(0).id, second) << "moved up";
    ASSERT_TRUE(screen->press(keeperActions));
    ASSERT_TRUE(screen->press(QStringLiteral("Cancel shot (keep records)"), Role::MenuItem));
    EXPECT_TRUE(shot(0).cancelled);
    EXPECT_EQ(screen->faults(), "") << "act board";
    // A cancelled shot takes no new take.
    ASSERT_TRUE(screen->press(QStringLiteral("Keeper close"), Role::Button));
    EXPECT_TRUE(screen->state({QStringLiteral("New take"), Role::Button}).disabled) << "New take on a cancelled shot";
    ASSERT_TRUE(screen->press({QStringLiteral("Harbour night"), Role::Button, false, 1}));
    ASSERT_TRUE(screen->press(keeperActions));
    ASSERT_TRUE(screen->press(QStringLiteral("Restore shot"), Role::MenuItem));
    EXPECT_FALSE(shot(0).cancelled) << "restored";

    // A call sheet, from "Manage call sheets" on the project's overview: created for today,
    // filled on three tabs of its editor window.
    ASSERT_TRUE(screen->press({QStringLiteral("海港 Lights"), Role::Button, false, 1}));
    ASSERT_TRUE(screen->press(QStringLiteral("Manage call sheets"), Role::Button));
    EXPECT_EQ(screen->faults(), "") << "call sheet section, empty";
    ASSERT_TRUE(screen->press(QStringLiteral("New call sheet"), Role::Button));
    ASSERT_EQ(project().callSheets().size(), 1u);
    const QPointer<QQuickWindow> editor = otherWindow(); // Done deletes it
    ASSERT_TRUE(editor);
    screen->useWindow(editor);
    editor->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    const auto sheet = [&] { return project().callSheets().at(0); };
    ASSERT_TRUE(screen->fill(QStringLiteral("Production company"), QStringLiteral("Lantern Films")));
    ASSERT_TRUE(screen->fill(QStringLiteral("General call"), QStringLiteral("07:30")));
    EXPECT_EQ(screen->faults(), "") << "call sheet editor, shoot day";
    EXPECT_EQ(sheet()["company"], "Lantern Films");
    EXPECT_EQ(sheet()["generalCall"], "07:30");
    ASSERT_TRUE(screen->press(QStringLiteral("Locations & weather")));
    ASSERT_TRUE(screen->fill(QStringLiteral("Location name"), QStringLiteral("North pier")));
    EXPECT_EQ(screen->faults(), "") << "call sheet editor, locations";
    EXPECT_EQ(sheet()["location"], "North pier");
    ASSERT_TRUE(screen->press(QStringLiteral("Notes")));
    ASSERT_TRUE(screen->fill(QStringLiteral("Additional instructions"), QStringLiteral("Rain covers on set")));
    EXPECT_EQ(screen->faults(), "") << "call sheet editor, notes";
    EXPECT_EQ(sheet()["notes"], "Rain covers on set");
    ASSERT_TRUE(screen->press(QStringLiteral("Done"), Role::Button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 5000));
    screen->useWindow(nullptr);

    // Its PDF, from the list's row, through the save panel.
    EXPECT_EQ(screen->faults(), "") << "call sheet section, one sheet";
    const QString pdf = dir.filePath(QStringLiteral("day-one.pdf"));
    test::answerNextFileDialog(pdf, failure);
    // by the keyboard: the focused button, Return
    ASSERT_TRUE(screen->focus({QStringLiteral("Export PDF"), Role::Button, false, 0, QStringLiteral("New call sheet")}));
    screen->key(Qt::Key_Return);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(screen->focusedName(), QStringLiteral("Export PDF")) << "the focus is back on the opener of the save panel";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(opened, QStringList{pdf});
    {
        const std::string text = test::pdfText(bytesOf(pdf));
        EXPECT_NE(text.find("Lantern Films"), std::string::npos) << text;
        EXPECT_NE(text.find("North pier"), std::string::npos) << text;
        EXPECT_NE(text.find("07:30"), std::string::npos) << text;
    }

    // A shot scheduled on the calendar, then found by search.
    ASSERT_TRUE(screen->press(QStringLiteral("Calendar")));
    EXPECT_EQ(screen->faults(), "") << "calendar";
    ASSERT_TRUE(screen->press(QStringLiteral("Schedule a shot"), Role::Button));
    EXPECT_EQ(screen->faults(), "") << "schedule sheet";
    EXPECT_EQ(screen->sheetName(), QStringLiteral("Shoot schedule"));
    EXPECT_TRUE(screen->focusedName().startsWith(QStringLiteral("Shot"))) << screen->focusedName().toStdString();
    ASSERT_TRUE(screen->fill(QStringLiteral("Planned duration in minutes"), QStringLiteral("45")));
    ASSERT_TRUE(screen->press(QStringLiteral("Save schedule"), Role::Button));
    EXPECT_EQ(screen->sheetName(), QString());
    EXPECT_EQ(screen->focusedName(), QStringLiteral("Schedule a shot")) << "the focus is back on the sheet's opener";
    std::optional<Shot> scheduled;
    const Project afterSchedule = project(); // the loop below would outlive a temporary
    for (const Shot &s : afterSchedule.acts[0].shots)
        if (s.scheduledAt)
            scheduled = s;
    ASSERT_TRUE(scheduled) << "a shot is scheduled";
    EXPECT_EQ(scheduled->durationMinutes, 45);

    ASSERT_TRUE(screen->press(QStringLiteral("Search")));
    ASSERT_TRUE(screen->fill(QStringLiteral("Search all production records"), QString::fromStdString(scheduled->title)));
    EXPECT_EQ(screen->faults(), "") << "search";
    ASSERT_TRUE(screen->press(QStringLiteral("海港 Lights / Harbour night, %1 · %2")
                                  .arg(QString::fromStdString(scheduled->code), QString::fromStdString(scheduled->title))));
    ASSERT_TRUE(screen->find(QStringLiteral("Shot brief")));

    // A script file imported on the project's Script section.
    ASSERT_TRUE(screen->press({QStringLiteral("海港 Lights"), Role::Button, false, 1}));
    ASSERT_TRUE(screen->press(QStringLiteral("Script")));
    EXPECT_EQ(screen->faults(), "") << "script section";
    const QString scriptFile = dir.filePath(QStringLiteral("harbour.txt"));
    {
        QFile file(scriptFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("EXT. NORTH PIER - NIGHT\n\nThe keeper lights the lamp.\n");
    }
    test::answerNextFileDialog(scriptFile, failure);
    ASSERT_TRUE(screen->press(QStringLiteral("Import PDF / Word…"), Role::Button));
    ASSERT_EQ(failure, "");
    EXPECT_EQ(screen->faults(), "") << "script import sheet";
    ASSERT_TRUE(screen->press(QStringLiteral("Confirm import"), Role::Button));
    ASSERT_TRUE(project().script());
    EXPECT_NE(project().script()->text.find("The keeper lights the lamp."), std::string::npos);

    // A linked file and a web link on the Related files section.
    ASSERT_TRUE(screen->press(QStringLiteral("Related files")));
    EXPECT_EQ(screen->faults(), "") << "related files section";
    ASSERT_TRUE(screen->press(QStringLiteral("Add reference"), Role::Button));
    EXPECT_EQ(screen->faults(), "") << "add reference menu";
    test::answerNextFileDialog(picture(), failure);
    ASSERT_TRUE(screen->press(QStringLiteral("Link files…"), Role::MenuItem));
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return project().relatedFiles().size() == 1; }, 3000));
    EXPECT_EQ(project().relatedFiles()[0].kind, RelatedFileKind::file);
    EXPECT_EQ(project().relatedFiles()[0].location, picture().toStdString());
    ASSERT_TRUE(screen->focus(QStringLiteral("Add reference"), Role::Button)); // by the keyboard
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->press(QStringLiteral("Add link…"), Role::MenuItem));
    EXPECT_EQ(screen->faults(), "") << "add-link sheet";
    EXPECT_EQ(screen->sheetName(), QStringLiteral("Add link"));
    EXPECT_EQ(screen->focusedName(), QStringLiteral("Name")) << "the add-link sheet's first field";
    ASSERT_TRUE(screen->fill(QStringLiteral("Name"), QStringLiteral("Pier scout")));
    ASSERT_TRUE(screen->fill(QStringLiteral("URL / link"), QStringLiteral("http://127.0.0.1:9/pier")));
    ASSERT_TRUE(screen->press({QStringLiteral("Save"), Role::Button, false, -1}));
    EXPECT_EQ(screen->focusedName(), QStringLiteral("Add reference")) << "the focus is back on the menu's opener";
    ASSERT_EQ(project().relatedFiles().size(), 2u);
    EXPECT_EQ(project().relatedFiles()[1].kind, RelatedFileKind::link);
    EXPECT_EQ(project().relatedFiles()[1].name, "Pier scout");
    EXPECT_EQ(project().relatedFiles()[1].url(), "http://127.0.0.1:9/pier");

    // The sharing sheet from the project's heading.
    ASSERT_TRUE(screen->focus(QStringLiteral("Sharing & members"), Role::Button));
    screen->key(Qt::Key_Return);
    EXPECT_EQ(screen->faults(), "") << "sharing sheet";
    EXPECT_EQ(screen->sheetName(), QStringLiteral("Sharing & members"));
    ASSERT_TRUE(screen->find(QStringLiteral("Enable sharing for this project…"), Role::Button));
    ASSERT_TRUE(screen->press({QStringLiteral("Done"), Role::Button, false, -1}));
    EXPECT_EQ(screen->focusedName(), QStringLiteral("Sharing & members")) << "the focus is back on the sheet's opener";
    EXPECT_FALSE(screen->has({QStringLiteral("Enable sharing for this project…"), Role::Button}));
    EXPECT_EQ(library().projects.size(), 1u) << "nothing shared without an account";

    // The sync panel on Settings, an address typed into it; nobody is signed in.
    ASSERT_TRUE(screen->press(QStringLiteral("Settings")));
    ASSERT_TRUE(screen->fill(QStringLiteral("Sync email or username"), QStringLiteral("mira@example.org")));
    EXPECT_EQ(screen->faults(), "") << "sync panel";
    EXPECT_EQ(w->store().syncStatus().account(), "") << "typing signs nobody in";

    // Back to Chinese and the light appearance; the project's call sheets in Chinese.
    ASSERT_TRUE(screen->press(QStringLiteral("简体中文"), Role::Button));
    ASSERT_TRUE(screen->press(QStringLiteral("浅色"), Role::Button));
    EXPECT_EQ(w->store().preferences().language(), "zh");
    EXPECT_EQ(w->store().preferences().appearance(), "light");
    EXPECT_EQ(screen->faults(), "") << "settings in Chinese";
    ASSERT_TRUE(screen->press({QStringLiteral("海港 Lights"), Role::Button}));
    ASSERT_TRUE(screen->press(QStringLiteral("Call Sheet")));
    ASSERT_TRUE(screen->find(QStringLiteral("新建 Call Sheet"), Role::Button));
    EXPECT_EQ(screen->faults(), "") << "call sheet section in Chinese";

    // The sheet deleted after its question; the shot's schedule stays.
    ASSERT_TRUE(screen->press(QStringLiteral("删除通告单"), Role::Button));
    ASSERT_TRUE(screen->find(QStringLiteral("删除这份通告单？镜头排期和项目人员仍保留。")));
    EXPECT_EQ(screen->faults(), "") << "call sheet deletion question";
    ASSERT_TRUE(screen->press({QStringLiteral("删除通告单"), Role::Button, false, -1}));
    EXPECT_TRUE(project().callSheets().empty());
    const std::vector<Shot> shots = project().shots();
    EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), [](const Shot &s) { return s.scheduledAt.has_value(); }));
}

} // namespace

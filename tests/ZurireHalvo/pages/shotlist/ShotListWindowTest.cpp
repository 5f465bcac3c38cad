#include "ShotListFixture.h"
#include "TestWindow.h"

#include "HalvoCore/documents/PdfTestSupport.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The shot-list export sheet opened from a project's overview in the program's window.
class ShotListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("TMPDIR", dir.path().toUtf8());
        TestWindow::Options options;
        options.platform = [this](StorePlatform &p) { p.panels = panels; };
        w = std::make_unique<TestWindow>(dir.filePath("data"), options);
        ASSERT_TRUE(w->firstFrame());
        HalvoStore &store = w->store();
        project = store.addProject("港口夜戏 / Harbour Night", "林导演 Lin");
        const Uuid act = store.addAct(project);
        store.updateAct(project, act, [](Act &a) { a.title = "第一场 码头"; });
        const Uuid shot = store.addShot(project, act, std::nullopt);
        store.updateShot(project, act, shot, [](Shot &s) {
            s.title = "船靠岸";
            s.description = "The boat comes in at dusk.";
        });
        store.flush();
        w->settle();
    }
    void TearDown() override
    {
        pages::Translator::install(nullptr);
        qunsetenv("TMPDIR");
    }
    QString pid() const { return QString::fromStdString(project.text()); }
    void openOverview()
    {
        w->shell()->pageMemory()->setChoice("project/" + pid(), "project-section", 0);
        ASSERT_TRUE(w->shell()->go("project/" + pid()));
        w->settle();
    }
    void click(const QString &name)
    {
        QQuickItem *item = w->find(name);
        ASSERT_TRUE(item && item->isEnabled()) << name.toStdString();
        ASSERT_TRUE(w->click(name)) << name.toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    std::unique_ptr<TestWindow> w;
    Uuid project;
};

TEST_F(ShotListWindow, TheOverviewButtonOpensTheSheetAndSaves)
{
    openOverview();
    click("overview-shot-list");
    ASSERT_TRUE(w->find("overview-shot-list-sheet-preview-pdf"));
    EXPECT_EQ(w->text("overview-shot-list-sheet-project"), "港口夜戏 / Harbour Night");
    EXPECT_TRUE(w->find("overview-shot-list-sheet-translation-unavailable")->isVisible());
    EXPECT_EQ(w->text("overview-shot-list-sheet-translation-unavailable"),
              "自动翻译需要本机翻译引擎，本系统未提供。原文 PDF 导出仍可使用。");
    EXPECT_FALSE(w->find("overview-shot-list-sheet-translate")->isEnabled());
    w->grab("shotlist-sheet-zh");

    click("overview-shot-list-sheet-preview-pdf");
    ASSERT_TRUE(w->find("overview-shot-list-sheet-preview-save"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->find("overview-shot-list-sheet-preview-save")->isVisible(); }, 5000));
    w->grab("shotlist-preview-zh");
    panels->saveAnswer = dir.filePath("saved.pdf");
    click("overview-shot-list-sheet-preview-save");
    EXPECT_EQ(panels->proposed, "港口夜戏 - Harbour Night-Shot-List.pdf");
    const std::string text = pdfRawText(readFile(dir.filePath("saved.pdf")));
    EXPECT_NE(text.find("拍摄镜头表"), std::string::npos);
    EXPECT_NE(text.find("SHOT LIST"), std::string::npos) << "bilingual by default";
    EXPECT_NE(text.find("船靠岸"), std::string::npos);

    click("overview-shot-list-sheet-preview-back");
    EXPECT_TRUE(w->find("overview-shot-list-sheet-preview-pdf")->isVisible());
    click("overview-shot-list-sheet-close");
    const QQuickItem *preview = w->find("overview-shot-list-sheet-preview-pdf");
    EXPECT_TRUE(!preview || !preview->isVisible()) << "the sheet closed";
}

TEST_F(ShotListWindow, TheExportMenuOpensTheSameSheetOnAFreshCopy)
{
    openOverview();
    w->store().updateProject(project, [](Project &p) { p.title = "Renamed/Again"; });
    click("export-menu");
    click("export-shot-list");
    EXPECT_FALSE(w->store().hasUnsavedChanges()) << "saved before the snapshot";
    EXPECT_EQ(w->text("export-shot-list-sheet-project"), "Renamed/Again");
    click("export-shot-list-sheet-preview-pdf");
    panels->saveAnswer = dir.filePath("menu.pdf");
    click("export-shot-list-sheet-preview-save");
    EXPECT_EQ(panels->proposed, "Renamed-Again-Shot-List.pdf");
    EXPECT_NE(pdfRawText(readFile(dir.filePath("menu.pdf"))).find("Renamed/Again"), std::string::npos);
}

TEST_F(ShotListWindow, TranslationControlsInBothLanguagesAndAppearances)
{
    auto fake = std::make_shared<FakeTranslator>();
    fake->answersItself = true;
    fake->languages = {{"港口夜戏 / Harbour Night", "zh-Hans"}, {"第一场 码头", "zh"}, {"船靠岸", "zh"},
                       {"The boat comes in at dusk.", "en"}};
    pages::Translator::install(fake);
    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    openOverview();
    click("overview-shot-list");
    click("overview-shot-list-sheet-translate");
    EXPECT_FALSE(w->find("overview-shot-list-sheet-preview-pdf")->isEnabled());
    w->grab("shotlist-translation-en-dark");
    click("overview-shot-list-sheet-start");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->find("overview-shot-list-sheet-preview-pdf")->isEnabled(); }, 5000));
    w->settle();
    w->grab("shotlist-translated-en-dark");

    w->store().preferences().setLanguage("zh");
    w->store().preferences().setAppearance("light");
    w->settle();
    QQuickItem *scroll = w->find("overview-shot-list-sheet-scroll");
    ASSERT_TRUE(scroll);
    scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
    w->settle();
    w->grab("shotlist-translated-zh-light");
    click("overview-shot-list-sheet-close");
}

} // namespace
} // namespace halvo::test

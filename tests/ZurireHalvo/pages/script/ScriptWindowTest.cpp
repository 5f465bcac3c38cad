#include "PageFixture.h"
#include "TestWindow.h"

#include "ScriptWorkspaceModel.h"
#include "documents/ScriptImport.h"

#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The Script section of a project page in the program's window over a real store.
class ScriptWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestWindow::Options options;
        options.platform = [this](StorePlatform &p) { p.panels = panels; };
        w = std::make_unique<TestWindow>(dir.filePath("data"), options);
        ASSERT_TRUE(w->firstFrame());
        project = w->store().addProject("港口夜戏 / Harbour Night", "林导演 Lin");
        w->store().flush();
        w->settle();
    }
    QString pid() const { return QString::fromStdString(project.text()); }
    void openScript()
    {
        w->shell()->pageMemory()->setChoice("project/" + pid(), "project-section", 5);
        ASSERT_TRUE(w->shell()->go("project/" + pid()));
        w->settle();
        ASSERT_TRUE(w->find("script-workspace"));
    }
    void click(const QString &name) { ASSERT_TRUE(w->click(name)) << name.toStdString(); }
    pages::ScriptWorkspaceModel *model() const
    {
        QQuickItem *page = w->find("script-workspace");
        return page ? qobject_cast<pages::ScriptWorkspaceModel *>(page->property("model").value<QObject *>()) : nullptr;
    }
    // Scrolls the section's scroll area to its end, or back to its top.
    void scrollSection(bool toEnd)
    {
        QQuickItem *item = w->find("script-workspace");
        while (item && item->metaObject()->indexOfProperty("contentY") < 0)
            item = item->parentItem();
        ASSERT_TRUE(item);
        item->setProperty("contentY", toEnd ? item->property("contentHeight").toReal() - item->height() : 0.0);
        w->settle();
    }
    // A kept PDF and a kept text file, the text taken from the PDF.
    void importSamples()
    {
        const QString text = dir.filePath("scene.txt");
        writeFile(text, "第一场 日 内 港口\n\nINT. HARBOUR – NIGHT\n\n老周：船几点到？\nZHOU: When does the boat come in?\n");
        const QString pdf = dir.filePath("Harbour draft.pdf");
        ASSERT_EQ(QProcess::execute("pango-view", {"--no-display", "--font=Noto Sans CJK SC 14", "--output=" + pdf, text}), 0);
        w->store().media().installScriptImport(ScriptImport::read(pdf), project, 1);
        writeFile(dir.filePath("notes.txt"), "Notes\n");
        w->store().media().installScriptImport(ScriptImport::read(dir.filePath("notes.txt")), project, 0);
        w->settle();
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    std::unique_ptr<TestWindow> w;
    Uuid project;
};

TEST_F(ScriptWindow, TypingIntoTheEditorIsSaved)
{
    openScript();
    w->grab("script-empty-zh");
    EXPECT_TRUE(w->find("script-no-body")->isVisible());
    EXPECT_FALSE(w->find("script-export-pdf")->isEnabled());
    const std::size_t undoSteps = w->store().undoHistory().count();
    click("paragraph-text");
    w->type("INT. 港口");
    EXPECT_EQ(w->store().project(project)->scriptDocument->text, "INT. 港口");
    EXPECT_FALSE(w->find("script-no-body")->isVisible());
    EXPECT_TRUE(w->find("script-export-pdf")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->store().hasUnsavedChanges() && !w->store().saving().running(); }, 10000));
    w->settle();
    EXPECT_EQ(w->text("script-save-state"), "已保存在本机 · 联网后按原同步设置同步");
    EXPECT_EQ(w->store().undoHistory().count(), undoSteps) << "typing takes no undo step";

    click("script-title");
    w->type("Draft");
    EXPECT_EQ(w->store().project(project)->scriptDocument->title, "Draft");
    EXPECT_EQ(w->store().project(project)->scriptDocument->text, "INT. 港口");
}

// The action row's buttons and its heading-language menu are of one height, each label with
// its full padding around it, in either language.
TEST_F(ScriptWindow, TheActionRowIsOfOneHeight)
{
    importSamples();
    openScript();
    for (const char *language : {"zh", "en"}) {
        w->store().preferences().setLanguage(language);
        w->settle();
        QQuickItem *save = w->find("script-save");
        ASSERT_TRUE(save) << language;
        for (const char *name : {"script-import", "script-save", "script-heading-language", "script-export-pdf"}) {
            QQuickItem *control = w->find(name);
            ASSERT_TRUE(control) << name;
            EXPECT_DOUBLE_EQ(control->height(), save->height()) << language << " " << name;
        }
        for (const char *name : {"script-import", "script-save", "script-export-pdf"}) {
            QQuickItem *button = w->find(name);
            const qreal room = button->width() - button->property("implicitContentWidth").toReal();
            EXPECT_GE(room, 28) << language << " " << name << ": the label is cramped";
        }
        w->grab(QStringLiteral("script-actions-") + language);
    }
}

TEST_F(ScriptWindow, ReadOnlyProjectDisablesEditingButNotExport)
{
    w->store().updateProject(project, [](Project &p) { p.scriptDocument = ProjectScript{"", "Body", std::nullopt, {}}; });
    w->store().flush();
    w->store().sharing().updateAccess({accessFor(project, "viewer")});
    openScript();
    EXPECT_TRUE(w->find("script-read-only")->isVisible());
    for (const char *name : {"script-title", "script-import", "script-save"})
        EXPECT_FALSE(w->find(name)->isEnabled()) << name;
    EXPECT_TRUE(w->find("script-export-pdf")->isEnabled());
    w->grab("script-read-only-zh");
}

TEST_F(ScriptWindow, SectionGrabs)
{
    importSamples();
    openScript();
    w->grab("script-full-zh");
    EXPECT_EQ(w->unnamedControls(w->find("script-workspace")).join(", ").toStdString(), "");
    scrollSection(true);
    w->grab("script-originals-zh");
    scrollSection(false);
    ASSERT_TRUE(model());
    const auto originals = w->store().project(project)->scriptDocument->originals;
    // The rows stand below the window's height: their buttons' actions directly.
    model()->originals()->open(QString::fromStdString(originals[0].key));
    w->settle();
    ASSERT_TRUE(model()->originals()->viewing());
    w->grab("script-viewer-pdf-zh");
    click("script-viewer-done");
    EXPECT_FALSE(model()->originals()->viewing());

    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    w->settle();
    w->grab("script-full-en-dark");
    model()->originals()->open(QString::fromStdString(originals[1].key));
    w->settle();
    ASSERT_TRUE(w->find("script-viewer-note")->isVisible());
    w->grab("script-viewer-text-en-dark");
    click("script-viewer-done");

    panels->openAnswer = dir.filePath("notes.txt");
    click("script-import");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model()->importFlow()->pending(); }, 20000));
    w->settle();
    w->grab("script-import-preview-en-dark");
    click("script-import-cancel");
    EXPECT_FALSE(model()->importFlow()->pending());

    w->store().preferences().setLanguage("zh");
    w->store().preferences().setAppearance("light");
    w->window->resize(700, 800);
    w->settle();
    w->grab("script-narrow-zh");
    EXPECT_TRUE(w->find("script-import-stacked")->isVisible());
}

TEST_F(ScriptWindow, ImportSheetEscapeCancelsAndConfirmImports)
{
    w->store().updateProject(project, [](Project &p) { p.scriptDocument = ProjectScript{"", "A", std::nullopt, {}}; });
    openScript();
    writeFile(dir.filePath("b.txt"), "B");
    panels->openAnswer = dir.filePath("b.txt");
    const auto importFile = [&] {
        click("script-import");
        EXPECT_TRUE(QTest::qWaitFor([&] { return model()->importFlow()->pending(); }, 20000));
        w->settle();
    };
    importFile();
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();
    EXPECT_FALSE(model()->importFlow()->pending());
    EXPECT_TRUE(w->store().project(project)->scriptDocument->originals.empty());

    importFile();
    model()->importFlow()->setMode(1);
    click("script-import-confirm");
    EXPECT_FALSE(model()->importFlow()->pending());
    EXPECT_EQ(w->store().project(project)->scriptDocument->text, "A\n\nB");
    EXPECT_EQ(w->store().project(project)->scriptDocument->originals.size(), 1u);
    EXPECT_TRUE(w->find("script-source")->isVisible());
}

TEST_F(ScriptWindow, OverviewButtonSavesTheScriptPdf)
{
    ASSERT_TRUE(w->shell()->go("project/" + pid()));
    w->settle();
    EXPECT_FALSE(w->find("overview-script-pdf")->isEnabled()) << "no script yet";
    w->store().updateProject(project, [](Project &p) { p.scriptDocument = ProjectScript{"", "第一场 日 内", std::nullopt, {}}; });
    w->settle();
    click("overview-script-pdf");
    QObject *options = w->find("overview-script-pdf")->findChild<QObject *>("overview-script-pdf-options");
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->property("opened").toBool());
    w->grab("script-pdf-options-zh");
    panels->saveAnswer = dir.filePath("script.pdf");
    click("overview-script-pdf-continue");
    EXPECT_EQ(panels->proposed, "港口夜戏 - Harbour Night-Script.pdf");
    EXPECT_TRUE(QFileInfo(dir.filePath("script.pdf")).size() > 0);
    EXPECT_FALSE(options->property("visible").toBool());
}

} // namespace
} // namespace halvo::test

#include "ScriptFixture.h"

#include "HalvoCore/documents/PdfTestSupport.h"
#include "ScriptPdfButtonModel.h"
#include "documents/ScriptImport.h"

namespace halvo::test {
namespace {

using pages::ScriptPdfButtonModel;

// The script PDF from the workspace's action row and from the overview's button.
class ScriptPdf : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        button.setStore(store.get());
        button.setProjectText(QString::fromStdString(project.text()));
        pdf->saveAnswer = dir.filePath("out.pdf");
    }
    std::string written() const { return readFile(dir.filePath("out.pdf")); }
    void retitle(const std::string &title)
    {
        store->updateProject(project, [&](Project &p) { p.title = title; });
    }

    ScriptPdfButtonModel button;
};

TEST_F(ScriptPdf, WorkspaceExportsTheTextAsTypedWithTheChosenHeadings)
{
    setScript({"Night draft", "第一场 日 内\n\nINT. HARBOUR – NIGHT\nZHOU: Boat's late.", std::nullopt, {}});
    model.setHeadingLanguage(1);
    ASSERT_TRUE(model.exportScript());
    EXPECT_EQ(pdf->proposed, "Harbour - Night-Script.pdf");
    const std::string text = pdfRawText(written());
    EXPECT_NE(text.find("第一场 日 内"), std::string::npos) << text;
    EXPECT_NE(text.find("INT. HARBOUR – NIGHT"), std::string::npos) << text;
    EXPECT_NE(text.find("ZHOU: Boat's late."), std::string::npos) << text;
    EXPECT_NE(text.find("SCRIPT"), std::string::npos) << "English heading";
    renderForInspection(written(), "script-draft-en");
    EXPECT_EQ(script().text, "第一场 日 内\n\nINT. HARBOUR – NIGHT\nZHOU: Boat's late.") << "the export changes nothing";

    // The same text with Chinese headings: only the document's own texts differ.
    const std::string english = text;
    model.setHeadingLanguage(0);
    ASSERT_TRUE(model.exportScript());
    const std::string chinese = pdfRawText(written());
    EXPECT_EQ(chinese.find("SCRIPT"), std::string::npos);
    EXPECT_NE(chinese.find("剧本"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("ZHOU: Boat's late."), std::string::npos);
}

TEST_F(ScriptPdf, ProposedNames)
{
    setScript({"", "Body", std::nullopt, {}});
    const struct {
        const char *title;
        const char *name;
    } rows[] = {{"Harbour", "Harbour-Script.pdf"}, {"A/B/C", "A-B-C-Script.pdf"}, {"", "-Script.pdf"}, {"港口/夜", "港口-夜-Script.pdf"}};
    for (const auto &row : rows) {
        retitle(row.title);
        ASSERT_TRUE(model.exportScript()) << row.title;
        EXPECT_EQ(pdf->proposed, QString::fromUtf8(row.name)) << "workspace";
        button.press();
        ASSERT_TRUE(button.continueExport()) << row.title;
        EXPECT_EQ(pdf->proposed, QString::fromUtf8(row.name)) << "overview button";
    }
}

TEST_F(ScriptPdf, NothingIsRenderedWhenTheSaveFailsOrTheBodyIsBlank)
{
    setScript({"", "   \n", std::nullopt, {}});
    EXPECT_FALSE(model.exportScript());
    EXPECT_EQ(error(), ScriptImportError::description(ScriptImportError::Case::emptyDraft));
    EXPECT_EQ(pdf->saved, 0);

    store->notices().setError(std::nullopt);
    model.setText("Body");
    breakSaving();
    EXPECT_FALSE(model.exportScript());
    button.press();
    EXPECT_FALSE(button.continueExport());
    EXPECT_TRUE(button.options()) << "the options stay open";
    EXPECT_EQ(pdf->saved, 0);
    EXPECT_TRUE(store->saving().failed());
}

TEST_F(ScriptPdf, FailedWriteBecomesTheStoreError)
{
    setScript({"", "Body", std::nullopt, {}});
    pdf->saveAnswer = dir.filePath("missing-folder/out.pdf");
    EXPECT_FALSE(model.exportScript());
    EXPECT_FALSE(error().empty());
    EXPECT_FALSE(QFileInfo::exists(*pdf->saveAnswer));
}

TEST_F(ScriptPdf, ButtonIsAvailableOnlyForABody)
{
    const struct {
        const char *name;
        std::optional<ProjectScript> script;
        bool available;
    } rows[] = {
        {"no script", std::nullopt, false},
        {"empty text", ProjectScript{"Title", "", std::nullopt, {}}, false},
        {"spaces and newlines", ProjectScript{"", " \n \u3000", std::nullopt, {}}, false},
        {"text", ProjectScript{"", " a", std::nullopt, {}}, true},
    };
    for (const auto &row : rows) {
        store->updateProject(project, [&](Project &p) { p.scriptDocument = row.script; });
        EXPECT_EQ(button.available(), row.available) << row.name;
    }
    button.setProjectText(QString::fromStdString(Uuid::random().text()));
    EXPECT_FALSE(button.available()) << "missing project";
}

TEST_F(ScriptPdf, ButtonTakesTheInterfaceLanguageOnEveryPressAndEnglishHeadingsOnRequest)
{
    setScript({"", "老周：船几点到？", std::nullopt, {}});
    english();
    button.press();
    EXPECT_TRUE(button.options());
    EXPECT_EQ(button.headingLanguage(), 1);
    button.setHeadingLanguage(0);
    button.cancel();
    EXPECT_FALSE(button.options());
    button.press();
    EXPECT_EQ(button.headingLanguage(), 1) << "reset on every press";

    store->preferences().setLanguage("zh");
    button.press();
    EXPECT_EQ(button.headingLanguage(), 0);
    ASSERT_TRUE(button.continueExport());
    const std::string chinese = pdfRawText(written());
    button.press();
    button.setHeadingLanguage(1);
    ASSERT_TRUE(button.continueExport());
    EXPECT_FALSE(button.options());
    const std::string englishText = pdfRawText(written());
    EXPECT_EQ(chinese.find("SCRIPT"), std::string::npos);
    EXPECT_NE(englishText.find("SCRIPT"), std::string::npos) << "headings follow the choice, not the interface";
    EXPECT_NE(englishText.find("老周：船几点到？"), std::string::npos) << englishText;
    EXPECT_EQ(script().text, "老周：船几点到？");
}

} // namespace
} // namespace halvo::test

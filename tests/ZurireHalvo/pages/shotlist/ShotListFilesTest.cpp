#include "ShotListFiles.h"
#include "ShotListFixture.h"

#include "HalvoCore/documents/PdfTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using pages::ShotListFiles::proposedName;

TEST(ShotListFiles, ProposedNameTurnsSlashesIntoHyphens)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Day 1/Unit B", "Day 1-Unit B-Shot-List.pdf"},
        {"", "-Shot-List.pdf"},
        {"/港口//夜/", "-港口--夜--Shot-List.pdf"},
        {"  Spaces kept ", "  Spaces kept -Shot-List.pdf"},
    };
    for (const auto &[title, name] : cases)
        EXPECT_EQ(proposedName(QString::fromUtf8(title)).toStdString(), name) << title;
}

class ShotListPreview : public ShotListTest {
protected:
    std::string previewed() const { return model.preview()->data; }
    QString previewFile() const
    {
        return pages::ShotListFiles::previewFolder(model.preview()->id) + "/Shot-List.pdf";
    }
};

TEST_F(ShotListPreview, EachRenderLeavesItsOwnTemporaryCopy)
{
    ASSERT_TRUE(model.present(pid()));
    model.makePreview();
    ASSERT_TRUE(model.previewing());
    const QUuid first = model.preview()->id;
    EXPECT_EQ(model.preview()->title, "Day 1/Unit B");
    EXPECT_EQ(model.previewError(), "");
    EXPECT_TRUE(previewFile().startsWith(folder("tmp") + "/Tesmo-ShotList-" + first.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_EQ(readFile(previewFile()), previewed());
    EXPECT_EQ(model.previewData().toStdString(), previewed());

    model.closePreview();
    EXPECT_FALSE(model.previewing());
    EXPECT_EQ(model.images(), true) << "options as they were";
    model.makePreview();
    ASSERT_TRUE(model.previewing());
    EXPECT_NE(model.preview()->id, first);
    EXPECT_EQ(QDir(folder("tmp")).entryList({"Tesmo-ShotList-*"}, QDir::Dirs).size(), 2);
    EXPECT_TRUE(QFile::exists(pages::ShotListFiles::previewFolder(first) + "/Shot-List.pdf")) << "never removed";
}

TEST_F(ShotListPreview, SavingWritesThePreviewedBytes)
{
    ASSERT_TRUE(model.present(pid()));
    model.makePreview();
    pdf->saveAnswer = std::nullopt;
    EXPECT_FALSE(model.savePreview()) << "cancelled panel";
    EXPECT_EQ(pdf->proposed, "Day 1-Unit B-Shot-List.pdf");

    pdf->saveAnswer = folder("missing/folder/out.pdf");
    EXPECT_FALSE(model.savePreview());
    const QString failure = model.previewError();
    EXPECT_FALSE(failure.isEmpty());

    const QString target = folder("out.pdf");
    writeFile(target, "an older, longer file that must be replaced whole ........................................");
    pdf->saveAnswer = target;
    EXPECT_TRUE(model.savePreview());
    EXPECT_EQ(readFile(target), previewed());
    EXPECT_EQ(model.previewError(), failure) << "a later success leaves the first failure's text";
    EXPECT_TRUE(model.previewing()) << "the preview stays open";
    EXPECT_TRUE(opened.isEmpty()) << "the saved file is not opened";
}

TEST_F(ShotListPreview, AnUnwritableTemporaryFolderStillPreviewsAndSaves)
{
    writeFile(folder("blocked"), "a file, not a folder");
    qputenv("TMPDIR", folder("blocked").toUtf8());
    ASSERT_TRUE(model.present(pid()));
    model.makePreview();
    ASSERT_TRUE(model.previewing());
    EXPECT_FALSE(model.previewError().isEmpty());
    pdf->saveAnswer = folder("saved.pdf");
    EXPECT_TRUE(model.savePreview());
    EXPECT_EQ(readFile(folder("saved.pdf")), previewed());
}

TEST_F(ShotListPreview, TheSavedPdfSpeaksTheChosenLanguage)
{
    struct Case {
        ShotListLanguage::Case language;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {ShotListLanguage::english, {"SHOT LIST", "Day 1/Unit B", "码头", "Boat arrives"}, {"拍摄镜头表"}},
        {ShotListLanguage::chinese, {"拍摄镜头表", "码头"}, {"SHOT LIST"}},
        {ShotListLanguage::bilingual, {"拍摄镜头表", "SHOT LIST"}, {}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(model.present(pid()));
        model.setLanguage(c.language);
        model.makePreview();
        pdf->saveAnswer = folder("out.pdf");
        ASSERT_TRUE(model.savePreview());
        const std::string text = pdfRawText(readFile(folder("out.pdf")));
        for (const std::string &s : c.present)
            EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
        for (const std::string &s : c.absent)
            EXPECT_EQ(text.find(s), std::string::npos) << s << " in\n" << text;
        model.close();
    }
}

TEST_F(ShotListPreview, TranslatedTextsArePrintedOnlyWhileTranslationIsOn)
{
    auto fake = openTranslating();
    model.setLanguage(ShotListLanguage::english);
    model.setSource("zh");
    model.startTranslation();
    auto batch = fake->current();
    ASSERT_TRUE(batch);
    for (const auto &request : batch->requests)
        batch->answer(request.clientIdentifier, request.sourceText == "码头" ? "Harbour pier" : request.sourceText);
    batch->end();
    ASSERT_TRUE(model.ready());
    model.makePreview();
    EXPECT_NE(pdfRawText(previewed()).find("Harbour pier"), std::string::npos);
    model.closePreview();
    model.setTranslate(false);
    model.makePreview();
    const std::string original = pdfRawText(previewed());
    EXPECT_EQ(original.find("Harbour pier"), std::string::npos);
    EXPECT_NE(original.find("码头"), std::string::npos);
}

} // namespace
} // namespace halvo::test

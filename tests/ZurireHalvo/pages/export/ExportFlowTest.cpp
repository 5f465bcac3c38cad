#include "PageFixture.h"

#include "DialogFilePanels.h"
#include "ExportMenuModel.h"
#include "HalvoCore/documents/PdfTestSupport.h"
#include "PdfSaveFlow.h"
#include "model/HalvoError.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>

namespace halvo::test {
namespace {

using pages::PdfExport::Renderer;

class ExportTest : public PageTest {
protected:
    Project sample(const std::string &title)
    {
        const auto [p, a] = projectWithShots(title, 2);
        (void)a;
        return *store->project(p);
    }
    QString target(const QString &name = "out.pdf") const { return dir.filePath(name); }
};

CallSheet sheetOn(double unixSeconds, const std::string &zone, const std::string &version = {})
{
    CallSheet sheet = CallSheet::make(Date::fromUnixSeconds(unixSeconds));
    sheet.timeZoneID = zone;
    if (!version.empty())
        sheet.set("version", version);
    return sheet;
}

TEST(ExportNames, ProposedFileNames)
{
    Project p = Project::make("A/B");
    EXPECT_EQ(pages::PdfExport::reportFileName(p, false), "A-B-Storyboard.pdf");
    EXPECT_EQ(pages::PdfExport::reportFileName(p, true), "A-B-Report.pdf");
    p.title = "";
    EXPECT_EQ(pages::PdfExport::reportFileName(p, true), "-Report.pdf");
    p.title = "Day/One: 1";
    // 2026-03-01 23:30 UTC is already 2 March in Shanghai.
    EXPECT_EQ(pages::PdfExport::callSheetFileName(p, sheetOn(1772407800, "Asia/Shanghai")),
              "Day-One: 1-2026-03-02-CallSheet.pdf");
    EXPECT_EQ(pages::PdfExport::callSheetFileName(p, sheetOn(1772407800, "UTC")),
              "Day-One: 1-2026-03-01-CallSheet.pdf");
}

TEST_F(ExportTest, StoryboardInEnglishFromTheChineseInterface)
{
    const Project project = sample("Harbour/Night");
    pdf->pdfAnswer = PdfTarget{target(), PDFLanguage::english};
    ASSERT_EQ(store->preferences().language(), "zh");
    EXPECT_TRUE(pages::PdfExport::saveReport(*store, project, false));
    EXPECT_EQ(pdf->pdfProposed, "Harbour-Night-Storyboard.pdf");
    EXPECT_EQ(pdf->pdfInterface, "zh");
    const std::string text = pdfText(readFile(target()));
    EXPECT_NE(text.find("Independent shooting order"), std::string::npos) << text;
    EXPECT_EQ(text.find("分镜计划"), std::string::npos);
    EXPECT_EQ(opened, QStringList{target()});
    EXPECT_EQ(store->preferences().language(), "zh");
    EXPECT_FALSE(store->notices().error());
}

TEST_F(ExportTest, ReportAndCallSheetInTheChosenLanguage)
{
    Project project = sample("Report");
    pdf->pdfAnswer = PdfTarget{target(), PDFLanguage::chinese};
    store->preferences().setLanguage("en");
    EXPECT_TRUE(pages::PdfExport::saveReport(*store, project, true));
    EXPECT_EQ(pdf->pdfInterface, "en");
    EXPECT_NE(pdfText(readFile(target())).find("拍摄报告"), std::string::npos);

    const CallSheet sheet = sheetOn(1772407800, "UTC", "Draft");
    pdf->pdfAnswer = PdfTarget{target("sheet.pdf"), PDFLanguage::english};
    EXPECT_TRUE(pages::PdfExport::saveCallSheet(*store, project, sheet));
    EXPECT_EQ(pdf->pdfProposed, "Report-2026-03-01-CallSheet.pdf");
    EXPECT_NE(pdfText(readFile(target("sheet.pdf"))).find("2026"), std::string::npos);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ExportTest, CancelledPanelWritesAndOpensNothing)
{
    const Project project = sample("P");
    pdf->pdfAnswer.reset();
    EXPECT_FALSE(pages::PdfExport::saveReport(*store, project, false));
    EXPECT_EQ(pdf->pdfAsked, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(store->notices().error());
}

TEST_F(ExportTest, FailedSaveShowsNoPanel)
{
    const Project project = sample("P");
    store->updateProject(project.id, [](Project &p) { p.notes = "pending"; });
    breakSaving();
    pdf->pdfAnswer = PdfTarget{target(), PDFLanguage::chinese};
    EXPECT_FALSE(pages::PdfExport::saveReport(*store, project, false));
    EXPECT_EQ(pdf->pdfAsked, 0);
    EXPECT_TRUE(opened.isEmpty());
}

// A library that failed to load has nothing pending; what the page shows is exported all the same.
TEST_F(ExportTest, LoadFailedLibraryStillExports)
{
    const Project project = sample("Shown");
    store.reset();
    QFile::remove(QDir(folder()).filePath("halvo-store.sqlite"));
    writeFile(QDir(folder()).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
    store = openPages();
    ASSERT_TRUE(store->loader().failed());
    pdf->pdfAnswer = PdfTarget{target(), PDFLanguage::english};
    EXPECT_TRUE(pages::PdfExport::saveReport(*store, project, false));
    EXPECT_NE(pdfText(readFile(target())).find("Independent shooting order"), std::string::npos);
    EXPECT_EQ(opened.size(), 1);
}

struct FailureCase {
    const char *name;
    bool renderThrows;
    bool missingFolder;
};

class ExportFailure : public ExportTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed render or write becomes the store's error, opens nothing and leaves an existing file whole.
TEST_P(ExportFailure, SetsTheErrorAndKeepsTheOldFile)
{
    const FailureCase c = GetParam();
    const QString path = c.missingFolder ? dir.filePath("no-such-folder/out.pdf") : target();
    if (!c.missingFolder)
        writeFile(path, "old bytes");
    pdf->pdfAnswer = PdfTarget{path, PDFLanguage::chinese};
    const Renderer render = [&](PDFLanguage) -> std::string {
        if (c.renderThrows)
            throw HalvoError::invalidBackup();
        return "%PDF-1.4 new";
    };
    EXPECT_FALSE(pages::PdfExport::save(*store, "x.pdf", render));
    ASSERT_TRUE(store->notices().error());
    EXPECT_FALSE(store->notices().error()->empty());
    EXPECT_TRUE(opened.isEmpty());
    if (!c.missingFolder) {
        EXPECT_EQ(readFile(path), "old bytes");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf.*", "*~"}, QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportFailure,
                         ::testing::Values(FailureCase{"renderFails", true, false},
                                           FailureCase{"folderMissing", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExportTest, ExistingFileIsReplacedWhole)
{
    writeFile(target(), std::string(200000, 'o'));
    pdf->pdfAnswer = PdfTarget{target(), PDFLanguage::chinese};
    EXPECT_TRUE(pages::PdfExport::save(*store, "x.pdf", [](PDFLanguage) { return std::string("%PDF new"); }));
    EXPECT_EQ(readFile(target()), "%PDF new");
}

TEST_F(ExportTest, CallSheetEntriesByDateWithTheirVersion)
{
    const Project project = sample("Sheets");
    pages::ExportMenuModel menu;
    menu.setStore(store.get());
    menu.setProjectText(QString::fromStdString(project.id.text()));
    EXPECT_TRUE(menu.callSheets().isEmpty());
    EXPECT_EQ(menu.texts().value("noSheets").toString(), "请先新建通告单");

    const CallSheet late = sheetOn(1772500000, "UTC", "Draft");
    const CallSheet early = sheetOn(1772300000, "UTC", "v2");
    const CallSheet sameDay = sheetOn(1772300000, "UTC");
    store->updateProject(project.id, [&](Project &p) { p.setCallSheets({late, early, sameDay}); });
    QStringList titles, ids;
    for (const QVariant &v : menu.callSheets()) {
        titles.append(v.toMap().value("title").toString());
        ids.append(v.toMap().value("id").toString());
    }
    EXPECT_EQ(titles, (QStringList{"2026-02-28 · v2", "2026-02-28 · ", "2026-03-03 · Draft"}));
    EXPECT_EQ(ids.first(), QString::fromStdString(early.id.text()));
    store->preferences().setLanguage("en");
    EXPECT_EQ(menu.texts().value("storyboard").toString(), "Storyboard PDF · for DP");
    EXPECT_EQ(menu.texts().value("callSheet").toString(), "Call Sheet PDF");
}

TEST(SavePanel, LanguageChoicePreselectedFromTheInterface)
{
    for (const auto &[interface, index] : {std::pair{"zh", 0}, std::pair{"en", 1}, std::pair{"fr", 0}}) {
        const auto dialog = pages::makePdfDialog("A-Report.pdf", interface);
        QComboBox *box = pages::pdfLanguageBox(*dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), "简体中文");
        EXPECT_EQ(box->itemText(1), "English");
        EXPECT_EQ(box->currentIndex(), index) << interface;
        EXPECT_EQ(box->accessibleName(), std::string(interface) == "en" ? "Export language" : "导出语言");
        EXPECT_EQ(pages::chosenLanguage(*dialog), index == 1 ? PDFLanguage::english : PDFLanguage::chinese);
        box->setCurrentIndex(1 - index);
        EXPECT_EQ(pages::chosenLanguage(*dialog), index == 1 ? PDFLanguage::chinese : PDFLanguage::english);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontUseNativeDialog) == false);
    }
}

TEST(ReferencePanel, OffersFilesOrFoldersAsAsked)
{
    struct Case {
        bool folders, single;
        QFileDialog::FileMode mode;
    } cases[] = {{false, false, QFileDialog::ExistingFiles}, {false, true, QFileDialog::ExistingFile},
                 {true, false, QFileDialog::Directory}, {true, true, QFileDialog::Directory}};
    for (const Case &c : cases) {
        const auto dialog = pages::makeReferenceDialog(c.folders, c.single, "Link the original");
        EXPECT_EQ(dialog->fileMode(), c.mode) << c.folders << c.single;
        EXPECT_EQ(dialog->testOption(QFileDialog::ShowDirsOnly), c.folders);
        EXPECT_EQ(dialog->windowTitle(), "Link the original");
    }
}

TEST(SavePanel, GrabForInspection)
{
    const QString grabs = qEnvironmentVariable("HALVO_GRAB_DIR");
    if (grabs.isEmpty())
        GTEST_SKIP() << "HALVO_GRAB_DIR not set";
    QDir().mkpath(grabs);
    for (const char *language : {"zh", "en"}) {
        const auto dialog = pages::makePdfDialog("Harbour-Night-Storyboard.pdf", language);
        dialog->resize(760, 480);
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(grabs + "/save-panel-" + language + ".png"));
    }
}

} // namespace
} // namespace halvo::test

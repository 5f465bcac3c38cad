#include "ExportLanguageVerification.h"

#include "RunSupport.h"
#include "Verification.h"

#include "DialogFilePanels.h"
#include "documents/CallSheetDocument.h"
#include "documents/DocumentImage.h"
#include "store/HalvoStore.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include <cstdio>

namespace halvo::verify {

namespace {

struct Fixture {
    Project project;
    CallSheet sheet;
    Uuid takeID;
};

Fixture fixture()
{
    Fixture f{Project::make("Original title 原文"), CallSheet::make(Date::now()), {}};
    f.project.director = "Original director 导演";
    Act act = Act::make("ACT 原幕");
    Shot shot = Shot::make("L01", "Original shot 原镜", Parameters{});
    shot.description = "Original description 原描述";
    shot.parameters.set("manufacturer", "Original lens 原镜头");
    f.takeID = shot.newTake();
    shot.takes[0].notes = "Original note 原始笔记";
    shot.takes[0].cameraFile = "A001_original.mov";
    act.shots.push_back(shot);
    f.project.acts.push_back(act);
    f.sheet.set("generalCall", "07:00");
    f.sheet.set("address", "Original address 原地址");
    return f;
}

// The language a choice names: English by its own index, everything else Chinese.
std::string codeAt(int index)
{
    const bool inRange = index >= 0 && index < int(PDFLanguage::allCases.size());
    return inRange ? PDFLanguage(PDFLanguage::allCases[std::size_t(index)]).rawValue() : "zh";
}

bool contains(const QString &text, const char *expected) { return text.contains(QString::fromUtf8(expected)); }

QString fileName(const std::string &ui, const std::string &exported, const char *kind)
{
    return QString::fromStdString("ui-" + ui + "-export-" + exported + "-" + kind + ".pdf");
}

struct Pass {
    const ExportLanguageVerification::Exporters &exporters;
    const Fixture &fixture;
    const QDir output;
    const std::string ui;
    const PDFLanguage exported;

    void production(ProductionDocument::Role role, PDFLanguage chosen) const;
    void callSheet(PDFLanguage chosen, const HalvoStore &store) const;
};

void Pass::production(ProductionDocument::Role role, PDFLanguage chosen) const
{
    const bool dp = role == ProductionDocument::Role::dp;
    const std::string pdf = exporters.production(fixture.project, role, chosen);
    const QString text = PdfReadBack::of(pdf).text;
    const char *heading = dp   ? exported.isEnglish() ? "Storyboard plan · DP" : "分镜计划 · 给 DP"
        : exported.isEnglish() ? "Shoot report · Director"
                               : "拍摄报告 · 给导演";
    check(text.contains(QString::fromUtf8(heading).toUpper()), "PDF heading or role ignores selected export language");
    check(contains(text, exported.isEnglish() ? "Manufacturer" : "厂商"),
          "PDF field label language or user content lost");
    check(contains(text, "Original lens 原镜头"), "PDF field label language or user content lost");
    if (!dp)
        check(contains(text, "Original note 原始笔记"), "Export translated or lost original note");
    writeArtifact(output.filePath(fileName(ui, exported.rawValue(), dp ? "storyboard" : "report")), pdf);
}

void Pass::callSheet(PDFLanguage chosen, const HalvoStore &store) const
{
    const std::string pdf = exporters.callSheet(fixture.project, fixture.sheet, chosen.isEnglish());
    QString text = PdfReadBack::of(pdf).text;
    check(contains(text, exported.isEnglish() ? "Halvo Call" : "剧组集合"),
          "Call sheet ignores language or rewrites original content");
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    check(contains(text, "Originaladdress原地址"), "Call sheet ignores language or rewrites original content");
    writeArtifact(output.filePath(fileName(ui, exported.rawValue(), "callsheet")), pdf);
    const Act &act = fixture.project.acts.at(0);
    check(store.preferences().language() == ui && act.shots.at(0).takes.at(0).id == fixture.takeID,
          "Export changed UI preference or records");
}

// One interface language: the panel's preselection, then both export languages.
void interfacePass(HalvoStore &store, const std::string &ui, const Fixture &f, const QString &output,
                   const ExportLanguageVerification::Exporters &exporters)
{
    store.preferences().setLanguage(ui);
    const std::unique_ptr<QFileDialog> panel = exporters.panel(store);
    QComboBox *box = panel ? pages::pdfLanguageBox(*panel) : nullptr;
    check(box && box->count() == 2 && codeAt(box->currentIndex()) == ui,
          "Export picker must default to current UI without changing it");
    for (std::size_t i = 0; i < PDFLanguage::allCases.size(); ++i) {
        box->setCurrentIndex(int(i));
        const PDFLanguage chosen = *PDFLanguage::fromRawValue(codeAt(box->currentIndex()));
        const Pass pass{exporters, f, QDir(output), ui, PDFLanguage::allCases[i]};
        pass.production(ProductionDocument::Role::dp, chosen);
        pass.production(ProductionDocument::Role::director, chosen);
        pass.callSheet(chosen, store);
    }
}

} // namespace

ExportLanguageVerification::Exporters ExportLanguageVerification::Exporters::of(const HalvoStore &store)
{
    Exporters exporters;
    exporters.panel = [](const HalvoStore &s) {
        return pages::makePdfDialog(QStringLiteral("Original title 原文.pdf"), s.preferences().language());
    };
    exporters.production = [media = mediaFolderReader(store.root())](
                               const Project &project, ProductionDocument::Role role, PDFLanguage language) {
        return ProductionDocument::render(project, role, language, media);
    };
    exporters.callSheet = CallSheetDocument::render;
    return exporters;
}

void ExportLanguageVerification::verify(HalvoStore &store, const QString &output, const Exporters &exporters)
{
    const RestoredLanguage restored(store);
    const Fixture f = fixture();
    makeArtifactFolder(output);
    for (const std::string ui : {"zh", "en"})
        interfacePass(store, ui, f, output, exporters);
    std::printf("PASS: both UI languages x both export languages x3 PDF kinds; native save accessory; original "
                "content and UI language retained\n");
    std::fflush(stdout);
}

void ExportLanguageVerification::run()
{
    const ScratchFolder scratch{QDir::tempPath() + QStringLiteral("/PDFLanguage-")
                                + QString::fromStdString(Uuid::random().text())};
    HalvoStore store(scratch.path);
    const QString named = qEnvironmentVariable("ZURIRE_HALVO_VERIFY_DIR");
    verify(store, named.isEmpty() ? scratch.path : QDir(named).absolutePath(), Exporters::of(store));
}

} // namespace halvo::verify

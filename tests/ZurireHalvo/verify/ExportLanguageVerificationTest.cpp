#include "ExportLanguageVerification.h"
#include "Verification.h"

#include "OwnTemporaryFolder.h"
#include "RunOutcome.h"
#include "TestWindow.h"

#include "DialogFilePanels.h"
#include "store/HalvoStore.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::verify;
using Exporters = ExportLanguageVerification::Exporters;

namespace {

QStringList leftScratchFolders()
{
    return QDir::temp().entryList({QStringLiteral("PDFLanguage-*")}, QDir::Dirs);
}

// The interface language a store opened on a fresh folder reads from the user's preference.
std::string preferredLanguage()
{
    QTemporaryDir folder;
    return HalvoStore(folder.path()).preferences().language();
}

class ExportLanguageRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QTemporaryDir folder;
        HalvoStore(folder.path()).preferences().setLanguage("en");
    }
    void TearDown() override { qunsetenv("ZURIRE_HALVO_VERIFY_DIR"); }

    test::OwnTemporaryFolder temp; // first: what the run leaves there is the run's
    test::TestSettings settings;
    QTemporaryDir dir;
};

TEST_F(ExportLanguageRun, PassesWithoutLeavingPdfsAndKeepsThePreference)
{
    const QStringList before = leftScratchFolders();
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(ExportLanguageVerification::run());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PASS: both UI languages x both export languages x3 PDF kinds; native save accessory; original "
              "content and UI language retained\n");
    EXPECT_EQ(leftScratchFolders(), before);
    EXPECT_EQ(preferredLanguage(), "en");
}

TEST_F(ExportLanguageRun, KeepsEveryPdfInTheNamedFolder)
{
    const QString artifacts = dir.filePath("artifacts/nested");
    qputenv("ZURIRE_HALVO_VERIFY_DIR", artifacts.toLocal8Bit());
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(ExportLanguageVerification::run());
    testing::internal::GetCapturedStdout();
    QStringList expected;
    for (const QString ui : {"zh", "en"})
        for (const QString exported : {"zh", "en"})
            for (const QString kind : {"storyboard", "report", "callsheet"})
                expected << "ui-" + ui + "-export-" + exported + "-" + kind + ".pdf";
    expected.sort();
    EXPECT_EQ(QDir(artifacts).entryList(QDir::Files, QDir::Name), expected);
    for (const QString &name : expected)
        EXPECT_TRUE(QFile(QDir(artifacts).filePath(name)).size() > 1000) << name.toStdString();
}

TEST_F(ExportLanguageRun, UnwritableArtifactFolderFailsAsTheSmokeRunDoes)
{
    qputenv("ZURIRE_HALVO_VERIFY_DIR", "/dev/null/artifacts");
    try {
        ExportLanguageVerification::run();
        ADD_FAILURE() << "the run passed";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.text(), "Artifact folder could not be created");
    }
    EXPECT_EQ(preferredLanguage(), "en");
}

// One broken part of an export, and the guarantee it must break (none: the run still passes).
struct Fault {
    const char *name;
    std::function<void(Exporters &, HalvoStore &)> inject;
    const char *broken;
};

void PrintTo(const Fault &fault, std::ostream *out)
{
    *out << fault.name;
}

class ExportLanguageFaults : public ExportLanguageRun, public ::testing::WithParamInterface<Fault> {};

TEST_P(ExportLanguageFaults, EndTheRunWithTheirGuaranteeAndRestoreTheLanguage)
{
    HalvoStore store(dir.filePath("data"), settings.platform());
    store.preferences().setLanguage("en");
    Exporters exporters = Exporters::of(store);
    GetParam().inject(exporters, store);
    const test::RunOutcome outcome
        = test::outcomeOf([&] { ExportLanguageVerification::verify(store, dir.filePath("out"), exporters); });
    EXPECT_EQ(outcome.failure, GetParam().broken);
    EXPECT_EQ(outcome.output.empty(), !outcome.failure.empty());
    EXPECT_EQ(store.preferences().language(), "en");
}

Project withTakeNotes(Project project, const std::string &notes)
{
    for (Act &act : project.acts)
        for (Shot &shot : act.shots)
            for (HalvoTake &take : shot.takes)
                take.notes = notes;
    return project;
}

const Fault faults[] = {
    {"PanelAlwaysChinese",
     [](Exporters &e, HalvoStore &) {
         e.panel = [](const HalvoStore &) { return pages::makePdfDialog("a.pdf", "zh"); };
     },
     "Export picker must default to current UI without changing it"},
    {"PanelWithoutLanguageChoice",
     [](Exporters &e, HalvoStore &) { e.panel = [](const HalvoStore &) { return std::make_unique<QFileDialog>(); }; },
     "Export picker must default to current UI without changing it"},
    {"ProductionAlwaysChinese",
     [](Exporters &e, HalvoStore &) {
         e.production = [real = e.production](const Project &p, ProductionDocument::Role role, PDFLanguage) {
             return real(p, role, PDFLanguage::chinese);
         };
     },
     "PDF heading or role ignores selected export language"},
    {"ReportWrittenAsStoryboard",
     [](Exporters &e, HalvoStore &) {
         e.production = [real = e.production](const Project &p, ProductionDocument::Role, PDFLanguage language) {
             return real(p, ProductionDocument::Role::dp, language);
         };
     },
     "PDF heading or role ignores selected export language"},
    {"ParameterTranslated",
     [](Exporters &e, HalvoStore &) {
         e.production = [real = e.production](Project p, ProductionDocument::Role role, PDFLanguage language) {
             p.acts[0].shots[0].parameters.set("manufacturer", "Translated lens");
             return real(p, role, language);
         };
     },
     "PDF field label language or user content lost"},
    {"TakeNoteTranslated",
     [](Exporters &e, HalvoStore &) {
         e.production = [real = e.production](const Project &p, ProductionDocument::Role role, PDFLanguage language) {
             return real(withTakeNotes(p, "Translated note"), role, language);
         };
     },
     "Export translated or lost original note"},
    {"CallSheetAlwaysChinese",
     [](Exporters &e, HalvoStore &) {
         e.callSheet = [real = e.callSheet](const Project &p, const CallSheet &s, bool) { return real(p, s, false); };
     },
     "Call sheet ignores language or rewrites original content"},
    {"CallSheetAddressRewritten",
     [](Exporters &e, HalvoStore &) {
         e.callSheet = [real = e.callSheet](const Project &p, CallSheet s, bool english) {
             s.set("address", "Rewritten address");
             return real(p, s, english);
         };
     },
     "Call sheet ignores language or rewrites original content"},
    {"CallSheetAddressSpacedDifferently",
     [](Exporters &e, HalvoStore &) {
         e.callSheet = [real = e.callSheet](const Project &p, CallSheet s, bool english) {
             s.set("address", "Original\n  address 原\n地址");
             return real(p, s, english);
         };
     },
     ""},
    {"ExportChangesInterfaceLanguage",
     [](Exporters &e, HalvoStore &store) {
         e.callSheet = [real = e.callSheet, &store](const Project &p, const CallSheet &s, bool english) {
             store.preferences().setLanguage(english ? "zh" : "en");
             return real(p, s, english);
         };
     },
     "Export changed UI preference or records"},
};

INSTANTIATE_TEST_SUITE_P(Exports, ExportLanguageFaults, ::testing::ValuesIn(faults),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

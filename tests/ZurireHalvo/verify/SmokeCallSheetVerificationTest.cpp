#include "SmokeCallSheetChecks.h"

#include "RunOutcome.h"
#include "RunSupport.h"
#include "TestWindow.h"

#include "CalendarAgenda.h"
#include "store/HalvoStore.h"
#include "sync/DiskStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::verify;

namespace {

class SmokeCallSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        production = SmokeRecordChecks::run(temp.filePath(QStringLiteral("HalvoSmoke-sheet")));
        production.store->preferences().setLanguage("en");
    }
    void TearDown() override
    {
        qunsetenv("ZURIRE_HALVO_UI_FIXTURE_DIR");
        qunsetenv("TMPDIR");
    }

    QTemporaryDir temp;
    test::TestSettings settings;
    SmokeProduction production;
};

TEST_F(SmokeCallSheet, PassesWritesItsPdfsAndTheFixtureAndRestoresTheLanguage)
{
    const QString artifacts = temp.filePath(QStringLiteral("artifacts"));
    ASSERT_TRUE(QDir().mkpath(artifacts));
    qputenv("ZURIRE_HALVO_UI_FIXTURE_DIR", temp.filePath(QStringLiteral("fixture")).toLocal8Bit());
    const auto outcome = test::outcomeOf([&] { SmokeCallSheetChecks::run(production, artifacts); });
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.output, "Verification artifacts: " + artifacts.toStdString() + "\n");
    EXPECT_EQ(production.store->preferences().language(), "en");
    EXPECT_EQ(QDir(artifacts).entryList(QDir::Files, QDir::Name),
              QStringList({"en-callsheet.pdf", "en-report.pdf", "en-storyboard.pdf", "long-report.pdf",
                           "zh-callsheet.pdf", "zh-report.pdf", "zh-storyboard.pdf"}));

    QFile longReport(QDir(artifacts).filePath(QStringLiteral("long-report.pdf")));
    ASSERT_TRUE(longReport.open(QIODevice::ReadOnly));
    const QByteArray bytes = longReport.readAll();
    EXPECT_GE(PdfReadBack::of(bytes.toStdString()).pages, 5);

    // The fixture holds the synced sheet with the late member, and the notes put back.
    const Library library = DiskStore::read(temp.filePath(QStringLiteral("fixture/library.json")));
    ASSERT_EQ(library.projects.size(), 1u);
    const Project &project = library.projects[0];
    const std::vector<CallSheet> sheets = project.callSheets(); // a copy: people lives in it
    ASSERT_EQ(sheets.size(), 1u);
    const auto &people = sheets[0].people;
    ASSERT_EQ(people.size(), 5u);
    EXPECT_EQ(people[0].callTime, "06:45");
    EXPECT_EQ(project.halvo().back().name, "Added after call sheet");
    EXPECT_EQ(project.acts[0].shots[0].takes[0].notes, production.note);
}

TEST_F(SmokeCallSheet, AFailingPdfStepStillRestoresTheLanguage)
{
    // The artefact folder is a file: the first PDF cannot be written.
    const QString blocked = temp.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(SmokeCallSheetChecks::run(production, blocked), std::runtime_error);
    EXPECT_EQ(production.store->preferences().language(), "en");
}

cal::AgendaItem itemAt(const Uuid &id, double seconds)
{
    cal::AgendaItem item;
    item.id = id;
    item.start = Date{seconds};
    return item;
}

TEST(SmokeAgenda, ListsTheSheetInTimeOrder)
{
    const Uuid sheet = Uuid::random();
    const Uuid shot = Uuid::random();
    struct Case {
        const char *name;
        std::vector<cal::AgendaItem> items;
        std::string failure;
    } cases[] = {
        {"sheet before its shot", {itemAt(sheet, 100), itemAt(shot, 200)}, ""},
        {"equal starts", {itemAt(shot, 100), itemAt(sheet, 100)}, ""},
        {"sheet alone", {itemAt(sheet, 100)}, ""},
        {"no sheet", {itemAt(shot, 100)}, "Calendar missed call sheet"},
        {"empty day", {}, "Calendar missed call sheet"},
        {"out of order", {itemAt(sheet, 300), itemAt(shot, 200)}, "Agenda not chronological"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::outcomeOf([&] { SmokeCallSheetChecks::agendaOrder(c.items, sheet); }).failure, c.failure);
    }
}

TEST(SmokeProductionPdf, FindsTheTextsOfItsLanguageAndKind)
{
    const QString people = QStringLiteral("候车室 · 验证项目 测试摄影 水下摄影 测试人员 ");
    const QString media = QStringLiteral("A001_C001.mov S01_T01.wav 第二段：声音需要补录。");
    struct Case {
        const char *name;
        QString text;
        std::string language;
        bool report;
        std::string failure;
    } cases[] = {
        {"Chinese storyboard", people + "摄影指导", "zh", false, ""},
        {"English report", people + "Director of photography " + media, "en", true, ""},
        {"storyboard needs no media", people + "Director of photography", "en", false, ""},
        {"English with the Chinese title", people + "摄影指导 " + media, "en", true, "PDF halvo localization"},
        {"Chinese with the English title", people + "Director of photography", "zh", false, "PDF halvo localization"},
        {"no project title", QStringLiteral("测试摄影 水下摄影 测试人员 摄影指导"), "zh", false, "Chinese PDF text"},
        {"custom role lost", QStringLiteral("候车室 测试摄影 测试人员 摄影指导"), "zh", false, "PDF missing halvo"},
        {"no mixer file", people + "摄影指导 A001_C001.mov 第二段", "zh", true, "PDF missing media"},
        {"no notes", people + "摄影指导 A001_C001.mov S01_T01.wav", "zh", true, "PDF missing notes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome =
            test::outcomeOf([&] { SmokeCallSheetChecks::productionText(c.text, c.language, c.report); });
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.output, "");
    }
}

TEST(SmokeProductionPdf, PrintsTheExtractedTextWhenTheCameraFileIsMissing)
{
    const QString text = QStringLiteral("候车室 测试摄影 水下摄影 测试人员 摄影指导 S01_T01.wav");
    const auto outcome = test::outcomeOf([&] { SmokeCallSheetChecks::productionText(text, "zh", true); });
    EXPECT_EQ(outcome.failure, "PDF missing media");
    EXPECT_EQ(outcome.output, "PDF extraction: " + text.toStdString() + "\n");
}

} // namespace

#include "CallSheetVerification.h"
#include "Verification.h"

#include "OwnTemporaryFolder.h"
#include "RunOutcome.h"
#include "TestWindow.h"

#include "callsheet/CallSheetSites.h"
#include "documents/CallSheetDocument.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::verify;

namespace {

QStringList leftDataFolders()
{
    return QDir::temp().entryList({QStringLiteral("CallSheetQA-*")}, QDir::Dirs);
}

std::string failureOf(const std::function<void()> &check)
{
    return test::outcomeOf(check).failure;
}

class CallSheetRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        HalvoStore(dir.filePath("preference")).preferences().setLanguage("en");
        project.director = "Synthetic Director";
    }
    void TearDown() override { qunsetenv("ZURIRE_HALVO_VERIFY_DIR"); }

    test::OwnTemporaryFolder temp; // first: what the run leaves there is the run's
    test::TestSettings settings;
    QTemporaryDir dir;
    Project project = Project::make("Synthetic Call Sheet QA");
};

TEST_F(CallSheetRun, PassesKeepsOnlyNamedPdfsAndThePreference)
{
    const QStringList before = leftDataFolders();
    for (const bool named : {false, true}) {
        if (named)
            qputenv("ZURIRE_HALVO_VERIFY_DIR", dir.filePath("artifacts").toLocal8Bit());
        testing::internal::CaptureStdout();
        ASSERT_NO_THROW(CallSheetVerification::run());
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "PASS: call sheet plans/calendar, legacy preservation, reopen, bilingual multi-location/long-note "
                  "PDF and compact editor layout\n");
        EXPECT_EQ(leftDataFolders(), before);
        EXPECT_EQ(HalvoStore(dir.filePath("preference")).preferences().language(), "en");
    }
    EXPECT_EQ(QDir(dir.filePath("artifacts")).entryList(QDir::Files, QDir::Name),
              QStringList({"en-extended-callsheet.pdf", "zh-extended-callsheet.pdf"}));
}

// A change to the run's sheet, and whether its PDF still keeps what the run looks for.
struct PdfCase {
    const char *name;
    std::function<void(CallSheet &)> change;
    bool kept;
};

void setMemo(CallSheet &sheet, const std::string &text)
{
    sheet.set(memoTextKey(memos(sheet).front().id), text);
}

TEST_F(CallSheetRun, PdfMustKeepSecondSiteEntryAndLongMemo)
{
    const PdfCase cases[] = {
        {"as built", [](CallSheet &) {}, true},
        {"second site removed", [](CallSheet &s) { removeSite(s, sites(s).back().id); }, false},
        {"no hospital phone",
         [](CallSheet &s) { s.set(siteKey(s, sites(s).back().id, "hospitalPhone"), ""); }, false},
        {"entry removed", [](CallSheet &s) { removePlan(s, plans(s).front().id); }, false},
        {"memo fits a page", [](CallSheet &s) { setMemo(s, "Short memo END_CALL_SHEET_NOTE"); }, false},
        {"memo's end lost",
         [](CallSheet &s) {
             std::string memo;
             for (int i = 0; i < 250; ++i)
                 memo += "Paragraph 长文字\n\n";
             setMemo(s, memo);
         },
         false},
    };
    for (const PdfCase &c : cases) {
        CallSheet sheet = CallSheetVerification::fixture(project);
        c.change(sheet);
        for (const bool english : {false, true}) {
            const std::string pdf = CallSheetDocument::render(project, sheet, english);
            EXPECT_EQ(failureOf([&] { CallSheetVerification::checkPdf(pdf); }),
                      c.kept ? "" : "Call sheet PDF lost planning/location/long notes")
                << c.name << (english ? " (en)" : " (zh)");
        }
    }
}

// A change to the run's sheet, the agenda size expected of it, and whether that holds.
struct AgendaCase {
    const char *name;
    std::function<void(CallSheet &)> change;
    std::size_t expected;
    bool holds;
};

TEST_F(CallSheetRun, AgendaPlacesCallAndEntryOnTheSheetsOwnDay)
{
    const AgendaCase cases[] = {
        {"New York day", [](CallSheet &) {}, 2, true},
        {"Tokyo day", [](CallSheet &s) { s.timeZoneID = "Asia/Tokyo"; }, 2, true},
        {"entry without a time", [](CallSheet &s) { s.set(planKey(plans(s).front().id, "start"), "25:99"); }, 2, false},
        {"entry removed, two expected", [](CallSheet &s) { removePlan(s, plans(s).front().id); }, 2, false},
        {"entry removed", [](CallSheet &s) { removePlan(s, plans(s).front().id); }, 1, true},
        {"entry kept, one expected", [](CallSheet &) {}, 1, false},
    };
    for (const AgendaCase &c : cases) {
        Project owner = project;
        CallSheet sheet = CallSheetVerification::fixture(project);
        c.change(sheet);
        owner.setCallSheets({sheet});
        const CallSheet &stored = owner.callSheetRecords->at(0);
        EXPECT_EQ(failureOf([&] { CallSheetVerification::checkAgenda({{&owner, &stored}}, stored, c.expected, "x"); }),
                  c.holds ? "" : "x")
            << c.name;
    }
}

TEST_F(CallSheetRun, EditorWhoseLayoutIsUnboundedFails)
{
    const struct {
        const char *item;
        bool bounded;
    } cases[] = {
        {"Rectangle { width: 300; height: 900 }", true},
        {"Item { implicitHeight: Infinity }", false},
        {"Item { width: 20; height: Infinity }", false},
        {"Item { Item { x: -Infinity; width: 10; height: 10 } }", false},
        {"Item { visible: false; implicitWidth: Infinity }", true},
    };
    QQmlEngine engine;
    for (const auto &c : cases) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nWindow { ") + c.item + " }", QUrl("qrc:/editor.qml"));
        std::unique_ptr<QObject> object(component.create());
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        ASSERT_TRUE(window) << component.errorString().toStdString();
        EXPECT_EQ(failureOf([&] { CallSheetVerification::checkEditorLayout(*window, QSizeF(380, 360)); }),
                  c.bounded ? "" : "Call sheet editor layout is unbounded")
            << c.item;
        EXPECT_EQ(window->size(), QSize(380, 360));
    }
}

} // namespace

#include "CallSheetVerification.h"

#include "RunSupport.h"
#include "Verification.h"

#include "CalendarAgenda.h"
#include "DesignSetup.h"
#include "PageServices.h"
#include "callsheet/CallSheetDays.h"
#include "callsheet/CallSheetPeopleSync.h"
#include "callsheet/CallSheetSites.h"
#include "documents/CallSheetDocument.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <cstdio>
#include <memory>

namespace halvo::verify {

namespace {

const char *const pdfLost = "Call sheet PDF lost planning/location/long notes";
const char *const planMissing = "Call sheet plan missing from calendar";

void polish(QQuickItem *item)
{
    item->ensurePolished();
    for (QQuickItem *child : item->childItems())
        polish(child);
}

void extend(QQuickItem *item, QSizeF &extent, bool &finite)
{
    if (!item->isVisible())
        return;
    const QPointF at = item->mapToScene(QPointF(0, 0));
    for (const qreal value :
         {at.x(), at.y(), item->width(), item->height(), item->implicitWidth(), item->implicitHeight()})
        finite = finite && std::isfinite(value);
    extent.setWidth(std::max(extent.width(), at.x() + std::max(item->width(), item->implicitWidth())));
    extent.setHeight(std::max(extent.height(), at.y() + std::max(item->height(), item->implicitHeight())));
    for (QQuickItem *child : item->childItems())
        extend(child, extent, finite);
}

// The call sheet editor over `store`, in windows of the three sizes.
void checkEditors(HalvoStore &store, const Uuid &projectID, const CallSheet &sheet)
{
    QQmlEngine engine;
    design::initialiseEngine(engine);
    pages::initialiseEngine(engine, &store);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Halvo/Pages/CallSheetEditor.qml")));
    for (const QSizeF size : {QSizeF(380, 360), QSizeF(640, 420), QSizeF(1000, 680)}) {
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"projectId", QString::fromStdString(projectID.text())},
                                                   {"sheetId", QString::fromStdString(sheet.id.text())}}));
        auto *editor = qobject_cast<QQuickWindow *>(object.get());
        if (!editor)
            throw std::runtime_error("Call sheet editor could not be made: " + component.errorString().toStdString());
        CallSheetVerification::checkEditorLayout(*editor, size);
    }
}

void checkPdfs(HalvoStore &store, const Uuid &projectID, const CallSheet &sheet, const QString &dataFolder)
{
    const QString named = qEnvironmentVariable("ZURIRE_HALVO_VERIFY_DIR");
    const QString output = named.isEmpty() ? dataFolder : QDir(named).absolutePath();
    for (const std::string language : {"zh", "en"}) {
        store.preferences().setLanguage(language);
        const std::optional<Project> project = store.project(projectID);
        check(project.has_value(), pdfLost);
        const std::string pdf = CallSheetDocument::render(*project, sheet, store.preferences().language() == "en");
        CallSheetVerification::checkPdf(pdf);
        makeArtifactFolder(output);
        writeArtifact(QDir(output).filePath(QString::fromStdString(language + "-extended-callsheet.pdf")), pdf);
        checkEditors(store, projectID, sheet);
    }
}

} // namespace

CallSheet CallSheetVerification::fixture(const Project &project)
{
    CallSheet sheet = CallSheet::make(Date::now());
    sheet.timeZoneID = "America/New_York";
    sheet.set("generalCall", "07:00");
    sheet.set("address", "Manual original street");
    addProjectPeople(sheet, project, false);
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "name"), "Second site");
    sheet.set(siteKey(sheet, site, "address"), "Second street");
    sheet.set(siteKey(sheet, site, "hospitalPhone"), "555-0100");
    const Uuid plan = addPlan(sheet);
    sheet.set(planKey(plan, "start"), "09:17");
    sheet.set(planKey(plan, "event"), "Load in");
    sheet.set(planKey(plan, "siteID"), site.text());
    std::string memo;
    for (int i = 0; i < 250; ++i)
        memo += "Paragraph 长文字\n\n";
    sheet.set(memoTextKey(addMemo(sheet)), memo + "END_CALL_SHEET_NOTE");
    return sheet;
}

void CallSheetVerification::checkAgenda(const std::vector<CallSheetLocation> &sheets, const CallSheet &sheet,
                                        std::size_t expected, const char *broken)
{
    const auto items = cal::daily({}, sheets, sheet.date, calendar(sheet));
    check(items.size() == expected, broken);
    if (expected < 2)
        return;
    const auto entries = plans(sheet);
    const auto start = entries.empty() ? std::nullopt : timeOnDay(sheet, entries.front()["start"]);
    check(start.has_value() && items[1].start == *start, broken);
}

void CallSheetVerification::checkPdf(const std::string &pdf)
{
    const PdfReadBack read = PdfReadBack::of(pdf);
    for (const char *expected : {"Second street", "555-0100", "09:17", "END_CALL_SHEET_NOTE"})
        check(read.text.contains(QString::fromUtf8(expected)), pdfLost);
    check(read.pages >= 4, pdfLost);
}

QSizeF CallSheetVerification::fittingSize(QQuickWindow &window)
{
    QSizeF extent(0, 0);
    bool finite = true;
    extend(window.contentItem(), extent, finite);
    return finite ? extent : QSizeF(qInf(), qInf());
}

void CallSheetVerification::checkEditorLayout(QQuickWindow &editor, const QSizeF &size)
{
    editor.setGeometry(0, 0, int(size.width()), int(size.height()));
    editor.contentItem()->setSize(size);
    // Twice: a layout's first pass can ask the layouts inside it for another.
    polish(editor.contentItem());
    polish(editor.contentItem());
    const QSizeF fitting = fittingSize(editor);
    check(std::isfinite(fitting.width()) && std::isfinite(fitting.height()), "Call sheet editor layout is unbounded");
}

void CallSheetVerification::run()
{
    const ScratchFolder folder{QDir::tempPath() + QStringLiteral("/CallSheetQA-")
                               + QString::fromStdString(Uuid::random().text())};
    HalvoStore store(folder.path);
    const Uuid projectID = store.addProject("Synthetic Call Sheet QA", "Synthetic Director");
    const RestoredLanguage restored(store);

    const CallSheet sheet = fixture(*store.project(projectID));
    store.updateProject(projectID, [&](Project &p) { p.setCallSheets({sheet}); });
    check(store.flush(), "Call sheet persistence failed");
    {
        const HalvoStore reopened(folder.path);
        const std::optional<Project> back = reopened.project(projectID);
        check(back && !back->callSheets().empty() && back->callSheets().front() == sheet,
              "Call sheet reopen changed entries");
    }
    checkAgenda(store.callSheetLocations(), sheet, 2, planMissing);
    checkPdfs(store, projectID, sheet, folder.path);

    store.updateProject(projectID, [&](Project &p) {
        std::vector<CallSheet> sheets = p.callSheets();
        removePlan(sheets.front(), plans(sheets.front()).front().id);
        p.setCallSheets(sheets);
    });
    checkAgenda(store.callSheetLocations(), sheet, 1, "Removing plan left calendar ghost");
    std::printf("PASS: call sheet plans/calendar, legacy preservation, reopen, bilingual multi-location/long-note "
                "PDF and compact editor layout\n");
    std::fflush(stdout);
}

} // namespace halvo::verify

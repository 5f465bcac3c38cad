#include "SmokeCallSheetChecks.h"

#include "RunSupport.h"
#include "Verification.h"

#include "CalendarAgenda.h"
#include "CallSheetRules.h"
#include "PdfSaveFlow.h"
#include "callsheet/CallSheetDays.h"
#include "documents/CallSheetDocument.h"
#include "store/HalvoStore.h"
#include "sync/DiskStore.h"

#include <QDir>

#include <cstdio>

namespace halvo::verify {

namespace {

bool containsAll(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (!text.contains(QString::fromUtf8(part)))
            return false;
    return true;
}

Project projectOf(const HalvoStore &store, const Uuid &id)
{
    auto project = store.project(id);
    check(project.has_value(), "Smoke project missing");
    return *project;
}

CallSheet firstSheet(const Project &project)
{
    const auto sheets = project.callSheets();
    check(!sheets.empty(), "Smoke call sheet missing");
    return sheets.front();
}

std::size_t sheetPeople(const HalvoStore &store, const Uuid &projectID)
{
    return firstSheet(projectOf(store, projectID)).people.size();
}

// Checks 14 to 17: a person added later joins the sheet, typed call times stay, the result
// persists and undoes.
void peopleSync(SmokeProduction &p, const CallSheet &copy)
{
    HalvoStore &store = *p.store;
    store.updateProject(p.project, [](Project &project) {
        auto staff = project.halvo();
        staff.push_back(HalvoMember::make(HalvoRole::custom, "Added after call sheet", "PA"));
        project.setHalvo(staff);
        auto sheets = project.callSheets();
        sheets.front().people.front().callTime = "06:45";
        project.setCallSheets(sheets);
    });
    const auto result = store.documents().syncCallSheet(p.project, copy.id);
    check(result && result->added == 1, "Call sheet sync missed new project person");
    check(firstSheet(projectOf(store, p.project)).people.front().callTime == "06:45", "Sync erased call time");
    {
        const HalvoStore reopened(p.folder);
        check(sheetPeople(reopened, p.project) == copy.people.size() + 1, "Sync did not persist");
    }
    store.undo();
    check(sheetPeople(store, p.project) == copy.people.size(), "Sync undo failed");
    store.documents().syncCallSheet(p.project, copy.id);
}

// Checks 18 to 20: the sheet is on its day in time order, and a day of only cancelled shots
// still shows it.
void runningOrder(const HalvoStore &store, const CallSheet &copy)
{
    const auto day = timeOnDay(copy, copy[copy.calendarTimeKey()]);
    check(day.has_value(), "Call sheet day time missing");
    const QTimeZone zone = calendar(copy);
    SmokeCallSheetChecks::agendaOrder(cal::daily(store.locations(), store.callSheetLocations(), *day, zone), copy.id);
    std::vector<ShotLocation> shots = store.locations();
    check(!shots.empty(), "Smoke shot missing");
    Shot cancelled = *shots.front().shot;
    cancelled.cancelled = true;
    shots.front().shot = &cancelled;
    const auto items = cal::daily(shots, store.callSheetLocations(), *day, zone);
    check(items.size() == 1 && items.front().id == copy.id, "Call sheet-only day hidden");
}

// Checks 21 to 23: the call sheet PDF and the sheet's list of the day's shots.
void callSheetPdf(const HalvoStore &store, const SmokeProduction &p, const QDir &artifacts)
{
    const Project project = projectOf(store, p.project);
    const CallSheet sheet = firstSheet(project);
    const std::string pdf = CallSheetDocument::render(project, sheet, store.preferences().language() == "en");
    check(containsAll(PdfReadBack::of(pdf).text, {"北门入场", "演员甲", "07:15", "她在窗前回头"}),
          "Call sheet missing content");
    writeArtifact(artifacts.filePath(QString::fromStdString(store.preferences().language() + "-callsheet.pdf")), pdf);
    CallSheet moved = sheet;
    moved.date = Date::fromDateTime(
        QDateTime::fromSecsSinceEpoch(qint64(sheet.date.unixSeconds()), calendar(sheet)).addDays(2));
    check(pages::callsheet::shotsOfDay(project, moved).empty(), "Call sheet included wrong day");
    Project cancelled = project;
    check(!cancelled.acts.empty() && !cancelled.acts[0].shots.empty(), "Smoke shot missing");
    cancelled.acts[0].shots[0].cancelled = true;
    check(pages::callsheet::shotsOfDay(cancelled, sheet).empty(), "Call sheet included cancelled shot");
}

// Checks 24 to 30 for one kind.
void productionPdf(const HalvoStore &store, const SmokeProduction &p, const QDir &artifacts, bool report)
{
    const std::string pdf = pages::PdfExport::renderReport(store, projectOf(store, p.project), report, std::nullopt);
    const PdfReadBack read = PdfReadBack::of(pdf);
    check(read.opened, "PDF parse");
    check(read.pages >= 1, "Empty PDF");
    SmokeCallSheetChecks::productionText(read.text, store.preferences().language(), report);
    const std::string kind = report ? "report" : "storyboard";
    writeArtifact(artifacts.filePath(QString::fromStdString(store.preferences().language() + "-" + kind + ".pdf")),
                  pdf);
}

// Check 31: a report of 300 note paragraphs keeps its last line.
void longReport(HalvoStore &store, const SmokeProduction &p, const QDir &artifacts)
{
    std::string note;
    for (int n = 1; n <= 300; ++n)
        note += (n > 1 ? "\n\n" : "") + std::string("段落 ") + std::to_string(n) + "：多页笔记 pagination coverage.";
    note += "\nEND_OF_REPORT";
    store.updateTake(p.project, p.act, p.shot, p.take, [&](HalvoTake &t) { t.notes = note; });
    const std::string pdf = pages::PdfExport::renderReport(store, projectOf(store, p.project), true, std::nullopt);
    const PdfReadBack read = PdfReadBack::of(pdf);
    check(read.opened, "Long PDF parse");
    check(read.pages >= 5 && read.text.contains(QStringLiteral("END_OF_REPORT")), "Long PDF lost text");
    writeArtifact(artifacts.filePath(QStringLiteral("long-report.pdf")), pdf);
}

} // namespace

void SmokeCallSheetChecks::agendaOrder(const std::vector<cal::AgendaItem> &items, const Uuid &sheetID)
{
    bool listed = false;
    for (const auto &item : items)
        listed = listed || item.id == sheetID;
    check(listed, "Calendar missed call sheet");
    for (std::size_t i = 1; i < items.size(); ++i)
        check(items[i - 1].start <= items[i].start, "Agenda not chronological");
}

void SmokeCallSheetChecks::productionText(const QString &text, const std::string &language, bool report)
{
    check(containsAll(text, {"候车室"}), "Chinese PDF text");
    check(containsAll(text, {"测试摄影", "水下摄影", "测试人员"}), "PDF missing halvo");
    check(containsAll(text, {language == "en" ? "Director of photography" : "摄影指导"}), "PDF halvo localization");
    if (!report)
        return;
    if (!containsAll(text, {"A001_C001.mov"})) {
        std::printf("PDF extraction: %s\n", qPrintable(text));
        std::fflush(stdout);
    }
    check(containsAll(text, {"A001_C001.mov", "S01_T01.wav"}), "PDF missing media");
    check(containsAll(text, {"第二段"}), "PDF missing notes");
}

void SmokeCallSheetChecks::run(SmokeProduction &p, const QString &artifacts)
{
    HalvoStore &store = *p.store;
    const CallSheet copy = firstSheet(projectOf(store, p.project));
    peopleSync(p, copy);
    runningOrder(store, copy);
    const QDir folder(artifacts);
    const RestoredLanguage restored(store);
    for (const std::string language : {"zh", "en"}) {
        store.preferences().setLanguage(language);
        callSheetPdf(store, p, folder);
        productionPdf(store, p, folder, false);
        productionPdf(store, p, folder, true);
    }
    longReport(store, p, folder);
    store.updateTake(p.project, p.act, p.shot, p.take, [&](HalvoTake &t) { t.notes = p.note; });
    store.preferences().setLanguage("zh");
    store.flush();
    const QString fixture = qEnvironmentVariable("ZURIRE_HALVO_UI_FIXTURE_DIR");
    if (!fixture.isEmpty() && QDir().mkpath(fixture))
        DiskStore::write(store.library(), QDir(fixture).filePath(QStringLiteral("library.json")));
    std::printf("Verification artifacts: %s\n", qPrintable(artifacts));
    std::fflush(stdout);
}

} // namespace halvo::verify

#pragma once

#include "CalendarDays.h"
#include "CalendarPageModel.h"
#include "ScheduleSheetModel.h"
#include "ShellController.h"
#include "StoreBridge.h"
#include "callsheet/CallSheetSites.h"
#include "model/Schedule.h"
#include "store/HalvoStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace halvo::cal::test {

// The computer's zone for these tests: HALVO_TEST_ZONE (CTest runs every test in two zones).
inline const char *testZone()
{
    const char *zone = std::getenv("HALVO_TEST_ZONE");
    return zone && *zone ? zone : "America/New_York";
}

// Wall-clock time in the computer's zone.
inline Date at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return *Calendar::instant(year, month, day, hour, minute, 0, pageZone());
}

inline Uuid id(const char *text) { return *Uuid::parse(text); }

inline Shot shot(const std::string &code, std::optional<Date> start, std::int64_t minutes = 30)
{
    Shot s = Shot::make(code, "Shot " + code, {});
    s.scheduledAt = start;
    s.durationMinutes = minutes;
    return s;
}

// A sheet on a day of the computer's zone (noon), kept in `zoneID` (the computer's by default).
inline CallSheet sheetOn(int year, int month, int day, std::string zoneID = {})
{
    if (zoneID.empty())
        zoneID = testZone();
    const QTimeZone zone(QByteArray::fromStdString(zoneID));
    CallSheet sheet = CallSheet::make(*Calendar::instant(year, month, day, 12, 0, 0, zone));
    sheet.timeZoneID = zoneID;
    return sheet;
}

inline Uuid addEntry(CallSheet &sheet, const std::string &start, const std::string &duration = {})
{
    const Uuid entry = addPlan(sheet);
    sheet.set(planKey(entry, "start"), start);
    if (!duration.empty())
        sheet.set(planKey(entry, "duration"), duration);
    return entry;
}

// One project with one act holding the shots, and the sheets.
inline Project project(const std::string &title, std::vector<Shot> shots, std::vector<CallSheet> sheets = {})
{
    Project p = Project::make(title);
    Act act = Act::make("Act " + title);
    act.shots = std::move(shots);
    p.acts.push_back(std::move(act));
    p.setCallSheets(std::move(sheets));
    return p;
}

// The save panel of PDFs answers what the test queued; other panels are cancelled.
struct PdfPanel : FilePanels {
    std::optional<PdfTarget> answer;
    QString proposed;
    std::optional<QString> open(Kind) override { return std::nullopt; }
    std::optional<QString> save(Kind, const QString &) override { return std::nullopt; }
    std::optional<PdfTarget> savePdf(const QString &name, const std::string &) override
    {
        proposed = name;
        return answer;
    }
};

// A real store on a scratch folder, the real shell controller over it and the page model.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        StorePlatform platform;
        platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
        platform.panels = panel;
        platform.openFile = [this](const QString &path) { opened.append(path); };
        store = std::make_unique<HalvoStore>(dir.filePath("data"), platform);
        store->preferences().setLanguage("en");
        bridge = std::make_unique<shell::StoreBridge>(*store);
        shellController = std::make_unique<shell::ShellController>(*bridge, nullptr, now);
        page.setNow([this] { return now; });
        page.setStore(store.get());
        page.setShell(shellController.get());
        page.setPageState(shellController->pageState());
    }

    void load(std::vector<Project> projects)
    {
        Library library;
        library.projects = std::move(projects);
        store->setLibrary(std::move(library));
    }

    void showDay(Date day)
    {
        shell::CalendarViewState state = shellController->pageState()->calendarState();
        state.day = state.month = day;
        shellController->pageState()->setCalendarState(state);
    }

    QStringList agendaKinds() const
    {
        QStringList kinds;
        for (const AgendaItem &item : page.items())
            kinds << (item.kind == AgendaItem::Kind::shot ? "shot" : item.kind == AgendaItem::Kind::callSheet ? "sheet" : "plan");
        return kinds;
    }

    Date now = at(2026, 3, 14, 10, 0);
    std::shared_ptr<PdfPanel> panel = std::make_shared<PdfPanel>();
    QStringList opened;
    QTemporaryDir dir;
    std::unique_ptr<HalvoStore> store;
    std::unique_ptr<shell::StoreBridge> bridge;
    std::unique_ptr<shell::ShellController> shellController;
    CalendarPageModel page;
};

} // namespace halvo::cal::test

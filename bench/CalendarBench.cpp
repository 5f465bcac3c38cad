// halvo-bench calendar: the calendar page on the large library (6,000 shots every 30 minutes over
// about a month, the four projects on the same slots, 30 call sheets). Through the page model it
// builds the month grid of every month that holds a shot, then the agenda of that month's
// busiest day. The baseline is one pass over the library reading every shot's start and duration
// and every sheet's date and running-order times.
#include "Bench.h"
#include "BenchLibrary.h"

#include "CalendarDays.h"
#include "CalendarPageModel.h"
#include "ShellController.h"
#include "StoreBridge.h"
#include "callsheet/CallSheetDays.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <set>

namespace halvo::bench {

namespace {

double baselinePass(const Library &library)
{
    double sum = 0;
    for (const Project &project : library.projects) {
        for (const Act &act : project.acts)
            for (const Shot &shot : act.shots)
                sum += shot.scheduledAt.value_or(Date{}).seconds + double(shot.durationMinutes);
        for (const CallSheet &sheet : project.callSheets()) {
            sum += sheet.date.seconds;
            for (const CallSheetPlan &plan : plans(sheet))
                sum += planStart(sheet, plan).value_or(Date{}).seconds + double(plan.duration().value_or(0));
        }
    }
    return sum;
}

std::vector<Date> monthsWithShots(const Library &library)
{
    std::set<QDate> months;
    const QTimeZone zone = cal::pageZone();
    for (const Project &project : library.projects)
        for (const Act &act : project.acts)
            for (const Shot &shot : act.shots)
                if (shot.scheduledAt && !shot.cancelled) {
                    const QDate day = cal::dayOf(*shot.scheduledAt, zone);
                    months.insert(QDate(day.year(), day.month(), 1));
                }
    std::vector<Date> starts;
    for (const QDate &month : months)
        starts.push_back(*cal::startOf(month, zone));
    return starts;
}

// The grid of the month, then the agenda of its busiest day; answers the agenda's row count.
int showBusiestDay(shell::ShellController &controller, cal::CalendarPageModel &page, Date month)
{
    shell::CalendarViewState state = controller.pageState()->calendarState();
    state.day = state.month = month;
    controller.pageState()->setCalendarState(state);
    int busiest = -1, most = -1;
    const auto &cells = page.monthCells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].inMonth && cells[i].shots + cells[i].sheets > most) {
            most = cells[i].shots + cells[i].sheets;
            busiest = int(i);
        }
    page.pickDay(busiest);
    return page.agenda()->property("count").toInt();
}

int calendar(const std::vector<std::string> &)
{
    QTemporaryDir dir;
    StorePlatform platform;
    platform.settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
    HalvoStore store(dir.filePath("data"), platform);
    store.setLibrary(largeLibrary());
    shell::StoreBridge bridge(store);
    shell::ShellController controller(bridge);
    cal::CalendarPageModel page;
    page.setStore(&store);
    page.setShell(&controller);
    page.setPageState(controller.pageState());

    const std::vector<Date> months = monthsWithShots(store.library());
    volatile double sink = 0;
    const double baseline = bestOf(7, [&] { sink = sink + baselinePass(store.library()); });
    int rows = 0;
    const double shown = bestOf(7, [&] {
        rows = 0;
        for (const Date &month : months)
            rows += showBusiestDay(controller, page, month);
    });
    std::printf("months with shots %zu, agenda rows of their busiest days %d\n", months.size(), rows);
    report("baseline: one pass over the library", baseline);
    report("month grids and busiest-day agendas", shown);
    std::printf("calendar_ratio %.2f\n", shown / baseline);
    return 0;
}

} // namespace

HALVO_BENCH("calendar", calendar);

} // namespace halvo::bench

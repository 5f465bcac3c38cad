#include "CalendarMonth.h"

#include "CalendarAgenda.h"
#include "callsheet/CallSheetDays.h"
#include "model/Schedule.h"

#include <bit>
#include <cstdint>

namespace halvo::cal {

namespace {

// Bit i set: the sheet belongs to grid day i (a sheet counts once per day).
std::uint64_t sheetDays(const SheetTimes &sheet, const std::vector<Date> &boundaries)
{
    std::uint64_t days = 0;
    const auto mark = [&](int first, int last) {
        for (int i = first; i < last; ++i)
            days |= std::uint64_t(1) << i;
    };
    if (sheet.call) {
        const int index = dayIndex(boundaries, *sheet.call);
        if (index >= 0)
            mark(index, index + 1);
    }
    for (const SheetTimes::Entry &entry : sheet.entries) {
        if (entry.end) {
            const auto [first, last] = daysTouched(boundaries, entry.start, *entry.end);
            mark(first, last);
        } else if (const int index = dayIndex(boundaries, entry.start); index >= 0) {
            mark(index, index + 1);
        }
    }
    return days;
}

void countByDays(std::vector<MonthCell> &cells, const std::vector<ShotLocation> &shots,
                 const std::vector<SheetTimes> &sheets, const std::vector<Date> &boundaries)
{
    for (const ShotLocation &location : shots) {
        const Shot &shot = *location.shot;
        if (shot.cancelled || !shot.scheduledAt)
            continue;
        const auto [first, last] = daysTouched(boundaries, *shot.scheduledAt, *shot.scheduledEnd());
        for (int i = first; i < last; ++i)
            ++cells[std::size_t(i)].shots;
    }
    for (const SheetTimes &sheet : sheets) {
        const std::uint64_t days = sheetDays(sheet, boundaries);
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (days >> i & 1)
                ++cells[i].sheets;
    }
}

// Day by day, for a grid whose day boundaries cannot all be read.
void countEachDay(std::vector<MonthCell> &cells, const std::vector<ShotLocation> &shots,
                  const std::vector<SheetTimes> &sheets, const QTimeZone &zone)
{
    for (MonthCell &cell : cells) {
        for (const ShotLocation &location : shots)
            cell.shots += !location.shot->cancelled && ShootSchedule::occurs(*location.shot, cell.start, zone);
        for (const SheetTimes &sheet : sheets)
            cell.sheets += sheetOnDay(*sheet.location.sheet, cell.start, zone);
    }
}

} // namespace

std::vector<MonthCell> monthGrid(const std::vector<ShotLocation> &shots, const std::vector<CallSheetLocation> &sheets,
                                 Date month, Date day, Date now, const QTimeZone &zone)
{
    return monthGrid(shots, sheetTimes(sheets), month, day, now, zone);
}

std::vector<MonthCell> monthGrid(const std::vector<ShotLocation> &shots, const std::vector<SheetTimes> &sheets,
                                 Date month, Date day, Date now, const QTimeZone &zone)
{
    const std::vector<QDate> days = monthDays(month, zone);
    const QDate shown = dayOf(month, zone), chosen = dayOf(day, zone), today = dayOf(now, zone);
    std::vector<MonthCell> cells;
    cells.reserve(days.size());
    for (const QDate &date : days) {
        MonthCell cell;
        cell.date = date;
        cell.start = startOf(date, zone).value_or(Date{});
        cell.selected = date == chosen;
        cell.inMonth = date.year() == shown.year() && date.month() == shown.month();
        cell.today = date == today;
        cells.push_back(cell);
    }
    const std::vector<Date> boundaries = dayBoundaries(days, zone);
    if (boundaries.empty())
        countEachDay(cells, shots, sheets, zone);
    else
        countByDays(cells, shots, sheets, boundaries);
    return cells;
}

} // namespace halvo::cal

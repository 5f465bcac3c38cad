#pragma once

// The month grid's 42 day cells with the number of shots and call sheets on each day.

#include "CalendarAgenda.h"
#include "CalendarDays.h"
#include "store/HalvoStore.h"

#include <vector>

namespace halvo::cal {

struct MonthCell {
    QDate date;
    Date start; // the day's first instant: the day a tap chooses
    int shots = 0; // shots that take place on the day
    int sheets = 0; // call sheets whose call time or a running-order entry falls on the day
    bool selected = false;
    bool inMonth = false;
    bool today = false;
};

// One walk over the shots and sheets for the whole grid. `shots` are the page's shots (not
// cancelled, filtered), `sheets` the page's call sheets.
std::vector<MonthCell> monthGrid(const std::vector<ShotLocation> &shots, const std::vector<CallSheetLocation> &sheets,
                                 Date month, Date day, Date now, const QTimeZone &zone);
std::vector<MonthCell> monthGrid(const std::vector<ShotLocation> &shots, const std::vector<SheetTimes> &sheets,
                                 Date month, Date day, Date now, const QTimeZone &zone);

} // namespace halvo::cal

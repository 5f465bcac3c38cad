#pragma once

#include "model/Date.h"

#include <QVariantMap>

#include <string>

namespace halvo::shell {

// The calendar page's state, kept by the window so that day, month, mode and project filter
// survive leaving and re-entering the page.
struct CalendarViewState {
    Date day;
    Date month; // any instant within the month the grid shows
    int mode = 0; // 0 month mode; anything else day mode
    std::string projectFilter = "all"; // "all" or one project's id text

    static CalendarViewState startingAt(Date now) { return {now, now, 0, "all"}; }
    friend bool operator==(const CalendarViewState &, const CalendarViewState &) = default;
};

// The QML form: {day: date, month: date, mode: int, projectFilter: string}.
QVariantMap calendarStateMap(const CalendarViewState &state);
// Reads the QML form over `current`: a key that is missing or of the wrong kind keeps its value.
CalendarViewState calendarStateFrom(const QVariantMap &map, const CalendarViewState &current);

} // namespace halvo::shell

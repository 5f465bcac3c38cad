#pragma once

// The calendar's events of one day: scheduled shots, call sheets at their call time and the
// running-order entries of call sheets, in one list in time order. Pure functions of their
// inputs; the locations point into the store's library and live until its next change.

#include "callsheet/CallSheetSites.h"
#include "store/HalvoStore.h"

#include <QTimeZone>

#include <string_view>
#include <vector>

namespace halvo::cal {

struct AgendaItem {
    enum class Kind { shot, callSheet, plan };
    Kind kind = Kind::shot;
    ShotLocation shot; // kind shot
    CallSheetLocation sheet; // kinds callSheet and plan
    CallSheetPlan plan; // kind plan
    Uuid id;
    Date start;
};

// Stable id of a running-order entry: stableID of the sheet id text followed by the entry's.
Uuid planItemID(const Uuid &sheetID, const Uuid &planID);
// The start an item is placed at; distantPast (the lowest date) when it has none.
Date itemStart(const AgendaItem &item);
Date distantPast();

// The call time of a sheet: its "generalCall" (or "shootingStart") on its own day in its zone.
std::optional<Date> callTime(const CallSheet &sheet);

// File-name order of shot codes: case and width ignored, runs of digits by value; codes that
// differ only in case or width still get a fixed order. 0 only for equal texts.
int naturalCompare(std::string_view a, std::string_view b);

// Stable sort of one day's shots: by start, equal starts by code in natural order.
void sortDayOrder(std::vector<ShotLocation> &shots);

// A sheet's call time and the running-order entries that have a start, read once.
struct SheetTimes {
    struct Entry {
        CallSheetPlan plan;
        Date start;
        std::optional<Date> end; // with a valid duration
    };
    CallSheetLocation location;
    std::optional<Date> call;
    std::vector<Entry> entries; // in running order
};
std::vector<SheetTimes> sheetTimes(const std::vector<CallSheetLocation> &callSheets);

// The events of the calendar day containing `day`. Items sort by start, ties by id text; among
// shots with the same start the day order of shots (by code, then input order) holds, the
// other items keeping their places.
std::vector<AgendaItem> daily(const std::vector<ShotLocation> &shots, const std::vector<CallSheetLocation> &callSheets,
                              Date day, const QTimeZone &zone);
std::vector<AgendaItem> daily(const std::vector<ShotLocation> &shots, const std::vector<SheetTimes> &sheets, Date day,
                              const QTimeZone &zone);

// Whether a sheet belongs to the day: its call time or one of its running-order entries.
bool sheetOnDay(const CallSheet &sheet, Date day, const QTimeZone &zone);

// Which of the library's shots overlap another (not cancelled) shot, answered per shot after one
// sort of all scheduled shots.
class OverlapIndex {
public:
    explicit OverlapIndex(const std::vector<ShotLocation> &library);
    bool overlaps(const Shot &shot) const;

private:
    struct Span {
        Date start;
        Date end;
        Uuid id;
    };
    struct Best {
        Date end;
        Uuid id;
        bool set = false;
    };
    std::vector<Span> m_spans; // by start
    std::vector<std::pair<Best, Best>> m_prefix; // the two latest ends (distinct ids) so far
};

} // namespace halvo::cal

#pragma once

// The rules of the call sheet pages that need no store: layout arithmetic, derived texts,
// warnings, menus and orders. Texts are chosen by `english` (Chinese otherwise).

#include "callsheet/CallSheetModel.h"
#include "model/Records.h"

#include <QDate>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvo::pages::callsheet {

inline const std::string &pick(bool english, const std::string &en, const std::string &zh) { return english ? en : zh; }
std::string pick(bool english, const char *en, const char *zh);

// The suggestion kind of an input: the given one, else the last part of "plan." / "site." keys,
// else the key itself.
std::string suggestionKind(std::string_view key, std::string_view kind = {});

// Two equal columns when both minimums and the 16 gap fit, else one; an open width is 600.
struct ColumnLayout {
    int count = 1;
    double width = 0;
};
ColumnLayout columns(double width, double minimum);

// The six tab titles; an index outside 0 to 4 shows the details tab (5).
std::vector<std::string> tabTitles(bool english);
int tabContent(int section);

// The day's call (or shooting start) is empty or reads as a time of day.
bool callTimeValid(const CallSheet &sheet);
// "HH:mm" in the sheet's zone.
std::string timeText(Date instant, const CallSheet &sheet);
// Uncancelled shots that touch the sheet's day, by start, story order kept on ties.
std::vector<const Shot *> shotsOfDay(const Project &project, const CallSheet &sheet);
std::string shotRowLabel(const Shot &shot, const CallSheet &sheet);
// Noon of the picked day in the sheet's zone (some zones skip midnight, none skips noon here).
std::optional<Date> shootDate(const CallSheet &sheet, const QDate &day);

// People rows.
std::string personTitle(const CallSheetPerson &person, bool english);
std::string personSubtitle(const CallSheetPerson &person);
// (value, label): an unknown stored value first, then "automatic", then the fourteen departments.
std::vector<std::pair<std::string, std::string>> departmentOptions(const std::string &current, bool english);
// "Exported total: N", or empty when the sheet has no total.
std::string backgroundTotalLine(const CallSheet &sheet, bool english);

// Running order.
bool planStartWarning(const CallSheet &sheet, const CallSheetPlan &plan);
bool planDurationWarning(const CallSheetPlan &plan);
std::vector<std::pair<std::string, std::string>> siteOptions(const CallSheet &sheet, bool english);
// The chosen location's text when the entry names an existing one; none shows the address input.
std::optional<std::string> placeText(const CallSheet &sheet, const CallSheetPlan &plan);

// "Entry 3" / "安排 3" and the like.
std::string numbered(bool english, const char *en, const char *zh, std::size_t position);
// The row-table label: title, position, and " · " + description when there is one.
std::string tableRowLabel(const std::string &title, std::size_t position, const CallSheetTableRow &row);
std::string tableHint(std::string_view table, bool english);

// The keys the details tab shows of catalog sections 2, 3 and 4.
std::vector<const CallSheetField *> detailFields(std::size_t section);

// The call sheet list.
std::vector<const CallSheet *> listOrder(const SharedList<CallSheet> &sheets);
std::vector<const CallSheet *> listOrder(SharedList<CallSheet> &&) = delete; // would point into a temporary
std::string listDetailLine(const CallSheet &sheet, bool english);
std::string dateText(const CallSheet &sheet); // "yyyy-MM-dd" in the sheet's zone

} // namespace halvo::pages::callsheet

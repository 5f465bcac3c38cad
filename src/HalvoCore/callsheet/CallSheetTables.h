#pragma once

// The background and advance-schedule tables and the sheet's totals. CallSheet members map to
// free functions taking the sheet first: sheet.tableRows(name) is tableRows(sheet, name).

#include "model/Records.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

inline constexpr std::string_view backgroundTable = "backgroundRow";
inline constexpr std::string_view advanceTable = "advanceRow";

struct CallSheetTableRow {
    Uuid id;
    std::map<std::string, std::string> values; // by column, "order" included

    std::string operator[](const std::string &column) const; // "" when absent
    friend bool operator==(const CallSheetTableRow &, const CallSheetTableRow &) = default;
};

bool isCallSheetTable(std::string_view table);

// table + "." + row id text + "." + column; the table name is not checked.
std::string tableKey(std::string_view table, const Uuid &rowID, std::string_view column);
std::vector<CallSheetTableRow> tableRows(const CallSheet &sheet, std::string_view table);
// The new row's id (only its "order" cell is written), or nothing for an unknown table.
std::optional<Uuid> addTableRow(CallSheet &sheet, std::string_view table);
void removeTableRow(CallSheet &sheet, std::string_view table, const Uuid &rowID);

// The stored "backgroundTotal" when not empty, else the sum of the rows' counts or "".
std::string backgroundTotal(const CallSheet &sheet);
// meal: "breakfast", "lunch" or "dinner".
std::string mealTotal(const CallSheet &sheet, std::string_view meal);

} // namespace halvo

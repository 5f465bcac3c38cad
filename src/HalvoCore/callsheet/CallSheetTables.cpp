#include "CallSheetTables.h"

#include "CallSheetKeys.h"

#include <limits>

namespace halvo {

namespace {

// Sum of non-negative values, or nothing when it leaves the 64-bit range.
std::optional<std::int64_t> checkedSum(const std::vector<std::int64_t> &values)
{
    std::int64_t sum = 0;
    for (std::int64_t value : values) {
        if (value < 0 || sum > std::numeric_limits<std::int64_t>::max() - value)
            return std::nullopt;
        sum += value;
    }
    return sum;
}

} // namespace

std::string CallSheetTableRow::operator[](const std::string &column) const
{
    const auto it = values.find(column);
    return it == values.end() ? std::string() : it->second;
}

bool isCallSheetTable(std::string_view table) { return table == backgroundTable || table == advanceTable; }

std::string tableKey(std::string_view table, const Uuid &rowID, std::string_view column)
{
    return CallSheetKeys::entryPrefix(table, rowID).append(column);
}

std::vector<CallSheetTableRow> tableRows(const CallSheet &sheet, std::string_view table)
{
    std::vector<CallSheetTableRow> rows;
    if (!isCallSheetTable(table))
        return rows;
    for (const Uuid &id : CallSheetKeys::familyIDs(sheet, table, true))
        rows.push_back({id, CallSheetKeys::entryValues(sheet, table, id)});
    return rows;
}

std::optional<Uuid> addTableRow(CallSheet &sheet, std::string_view table)
{
    if (!isCallSheetTable(table))
        return std::nullopt;
    const Uuid id = Uuid::random();
    std::vector<std::int64_t> orders;
    for (const CallSheetTableRow &row : tableRows(sheet, table))
        if (const auto order = CallSheetKeys::readInteger(row["order"]))
            orders.push_back(*order);
    sheet.fields[tableKey(table, id, "order")] = CallSheetKeys::decimal(CallSheetKeys::nextOrder(orders));
    return id;
}

void removeTableRow(CallSheet &sheet, std::string_view table, const Uuid &rowID)
{
    if (isCallSheetTable(table))
        CallSheetKeys::removeEntry(sheet, table, rowID);
}

std::string backgroundTotal(const CallSheet &sheet)
{
    std::string stored = sheet["backgroundTotal"];
    if (!stored.empty())
        return stored;
    const std::vector<CallSheetTableRow> rows = tableRows(sheet, backgroundTable);
    if (rows.empty())
        return {};
    std::vector<std::int64_t> counts;
    for (const CallSheetTableRow &row : rows) {
        const auto count = CallSheetKeys::readTrimmedInteger(row["count"]);
        if (!count)
            return {};
        counts.push_back(*count);
    }
    const auto sum = checkedSum(counts);
    return sum ? CallSheetKeys::decimal(*sum) : std::string();
}

std::string mealTotal(const CallSheet &sheet, std::string_view meal)
{
    const std::string base(meal);
    std::string stored = sheet[base + "TotalCount"];
    if (!stored.empty())
        return stored;
    const auto halvo = CallSheetKeys::readTrimmedInteger(sheet[base + "HalvoCount"]);
    const auto background = CallSheetKeys::readTrimmedInteger(sheet[base + "BGCount"]);
    if (!halvo || !background)
        return {};
    const auto sum = checkedSum({*halvo, *background});
    return sum ? CallSheetKeys::decimal(*sum) : std::string();
}

} // namespace halvo

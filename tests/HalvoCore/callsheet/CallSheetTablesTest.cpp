#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetTables.h"

#include <gtest/gtest.h>

#include <limits>

namespace halvo {
namespace {

using test::uuid;

const Uuid rowA = uuid("00000000-0000-4000-8000-00000000000A");
const Uuid rowB = uuid("00000000-0000-4000-8000-00000000000B");
const Uuid rowC = uuid("00000000-0000-4000-8000-00000000000C");

std::vector<Uuid> ids(const std::vector<CallSheetTableRow> &rows)
{
    std::vector<Uuid> out;
    for (const auto &row : rows)
        out.push_back(row.id);
    return out;
}

TEST(CallSheetTables, UnknownTableNamesAreNoTables)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set("background.00000000-0000-4000-8000-00000000000A.count", "3");
    const CallSheet before = sheet;
    for (const char *name : {"background", "BackgroundRow", "advanceRows", "", "plan"}) {
        EXPECT_TRUE(tableRows(sheet, name).empty()) << name;
        EXPECT_FALSE(addTableRow(sheet, name)) << name;
        removeTableRow(sheet, name, rowA);
    }
    EXPECT_EQ(sheet, before);
}

TEST(CallSheetTables, RowsOrderNumericallyThenByIdText)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(tableKey(backgroundTable, rowA, "order"), "10");
    sheet.set(tableKey(backgroundTable, rowB, "order"), "2");
    sheet.set(tableKey(backgroundTable, rowC, "order"), "x");
    EXPECT_EQ(ids(tableRows(sheet, backgroundTable)), (std::vector<Uuid>{rowC, rowB, rowA}));

    sheet.set(tableKey(backgroundTable, rowA, "order"), "2");
    sheet.set(tableKey(backgroundTable, rowC, "order"), " 3"); // not a number untrimmed: order 0
    EXPECT_EQ(ids(tableRows(sheet, backgroundTable)), (std::vector<Uuid>{rowC, rowA, rowB}));
    EXPECT_TRUE(tableRows(sheet, advanceTable).empty());
}

TEST(CallSheetTables, RowValuesAndMalformedKeys)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(tableKey(advanceTable, rowA, "scenes"), "12, 14");
    sheet.set(tableKey(advanceTable, rowA, "order"), "1");
    sheet.set("advanceRow." + rowB.text(), "no column");
    sheet.set("advanceRow.not-a-uuid.scenes", "x");
    sheet.set("advanceRow." + rowC.text() + ".", "empty column");
    const auto rows = tableRows(sheet, advanceTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, rowA);
    EXPECT_EQ(rows[0].values, (std::map<std::string, std::string>{{"order", "1"}, {"scenes", "12, 14"}}));
    EXPECT_EQ(rows[0]["scenes"], "12, 14");
    EXPECT_EQ(rows[0]["cast"], "");
}

TEST(CallSheetTables, LowerCaseIdsAreNeitherListedNorTouched)
{
    CallSheet sheet = CallSheet::make(Date{});
    const std::string lower = "backgroundRow.0000000a-0000-4000-8000-00000000000a.count";
    sheet.set(lower, "5");
    EXPECT_TRUE(tableRows(sheet, backgroundTable).empty());
    const auto added = addTableRow(sheet, backgroundTable);
    ASSERT_TRUE(added);
    EXPECT_EQ(tableRows(sheet, backgroundTable).size(), 1u);
    removeTableRow(sheet, backgroundTable, *added);
    EXPECT_EQ(sheet.fields, (std::map<std::string, std::string>{{lower, "5"}}));
}

TEST(CallSheetTables, AddWritesOnlyTheNextOrder)
{
    CallSheet sheet = CallSheet::make(Date{});
    const auto first = addTableRow(sheet, backgroundTable);
    ASSERT_TRUE(first);
    EXPECT_EQ(sheet.fields, (std::map<std::string, std::string>{{tableKey(backgroundTable, *first, "order"), "1"}}));

    CallSheet other = CallSheet::make(Date{});
    other.set(tableKey(advanceTable, rowA, "order"), "1");
    other.set(tableKey(advanceTable, rowB, "order"), "5");
    other.set(tableKey(advanceTable, rowC, "order"), "word");
    const auto next = addTableRow(other, advanceTable);
    ASSERT_TRUE(next);
    EXPECT_EQ(other[tableKey(advanceTable, *next, "order")], "6");
    EXPECT_EQ(tableRows(other, advanceTable).back().id, *next);
}

TEST(CallSheetTables, AddSaturatesAtTheLargestOrder)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(tableKey(backgroundTable, rowA, "order"), "9223372036854775807");
    sheet.set(tableKey(backgroundTable, rowB, "order"), "9223372036854775808"); // out of range: not a number
    const auto id = addTableRow(sheet, backgroundTable);
    ASSERT_TRUE(id);
    EXPECT_EQ(sheet[tableKey(backgroundTable, *id, "order")], "9223372036854775807");
}

TEST(CallSheetTables, RemoveDropsOnlyThatRow)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set(tableKey(backgroundTable, rowA, "order"), "1");
    sheet.set(tableKey(backgroundTable, rowA, "count"), "4");
    sheet.set(tableKey(backgroundTable, rowB, "count"), "2");
    sheet.set(tableKey(advanceTable, rowA, "scenes"), "3");
    sheet.set("backgroundTotal", "");
    removeTableRow(sheet, backgroundTable, rowA);
    EXPECT_EQ(sheet.fields, (std::map<std::string, std::string>{
                                {tableKey(advanceTable, rowA, "scenes"), "3"},
                                {tableKey(backgroundTable, rowB, "count"), "2"},
                                {"backgroundTotal", ""},
                            }));
}

TEST(CallSheetTables, BackgroundTotal)
{
    struct Case {
        std::vector<std::string> counts;
        std::string total;
    };
    const std::vector<Case> cases{
        {{"12", " 3 \n", "+5"}, "20"},
        {{"12", ""}, ""},
        {{"12", "-1"}, ""},
        {{"12", "twelve"}, ""},
        {{}, ""},
        {{"9223372036854775807", "0"}, "9223372036854775807"},
        {{"9223372036854775807", "1"}, ""},
        {{"１２"}, ""},
    };
    for (const Case &c : cases) {
        CallSheet sheet = CallSheet::make(Date{});
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            const auto id = addTableRow(sheet, backgroundTable);
            sheet.set(tableKey(backgroundTable, *id, "count"), c.counts[i]);
        }
        EXPECT_EQ(backgroundTotal(sheet), c.total) << ::testing::PrintToString(c.counts);
    }
}

TEST(CallSheetTables, BackgroundOverrideIsReturnedAsStored)
{
    CallSheet sheet = CallSheet::make(Date{});
    const auto id = addTableRow(sheet, backgroundTable);
    sheet.set(tableKey(backgroundTable, *id, "count"), "7");
    sheet.set("backgroundTotal", " about 40 ");
    EXPECT_EQ(backgroundTotal(sheet), " about 40 ");
    sheet.set("backgroundTotal", "");
    EXPECT_EQ(backgroundTotal(sheet), "7");
}

TEST(CallSheetTables, MealTotals)
{
    CallSheet sheet = CallSheet::make(Date{});
    sheet.set("breakfastHalvoCount", "30");
    sheet.set("breakfastBGCount", " 12 ");
    EXPECT_EQ(mealTotal(sheet, "breakfast"), "42");
    sheet.set("breakfastBGCount", "");
    EXPECT_EQ(mealTotal(sheet, "breakfast"), "");
    sheet.set("breakfastTotalCount", "40ish");
    EXPECT_EQ(mealTotal(sheet, "breakfast"), "40ish");

    sheet.set("lunchHalvoCount", "-2");
    sheet.set("lunchBGCount", "5");
    EXPECT_EQ(mealTotal(sheet, "lunch"), "");
    sheet.set("dinnerHalvoCount", "9223372036854775807");
    sheet.set("dinnerBGCount", "1");
    EXPECT_EQ(mealTotal(sheet, "dinner"), "");
    sheet.set("dinnerBGCount", "0");
    EXPECT_EQ(mealTotal(sheet, "dinner"), "9223372036854775807");
}

} // namespace
} // namespace halvo

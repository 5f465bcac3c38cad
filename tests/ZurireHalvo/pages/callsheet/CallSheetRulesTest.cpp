#include "CallSheetFixture.h"

#include "CallSheetEditors.h"
#include "CallSheetRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace halvo;
using namespace halvo::pages::callsheet;
using halvo::test::at;
using halvo::test::sheetOn;

TEST(CallSheetRules, ColumnArithmetic)
{
    struct Case { double width, minimum; int count; double column; };
    for (const Case &c : {Case{536, 260, 2, 260}, Case{535, 260, 1, 535}, Case{NAN, 260, 2, 292},
                          Case{0, 270, 2, 292}, Case{556, 270, 2, 270}, Case{555, 270, 1, 555}}) {
        const ColumnLayout layout = columns(c.width, c.minimum);
        EXPECT_EQ(layout.count, c.count) << c.width;
        EXPECT_DOUBLE_EQ(layout.width, c.column) << c.width;
    }
}

TEST(CallSheetRules, SuggestionKinds)
{
    struct Case { const char *key, *kind, *expected; };
    for (const Case &c : {Case{"site.11111111-2222-3333-4444-555555555555.address", "", "address"},
                          Case{"plan.11111111-2222-3333-4444-555555555555.scene", "", "scene"},
                          Case{"generalCall", "", "generalCall"},
                          Case{"shot.11111111-2222-3333-4444-555555555555.scene", "",
                               "shot.11111111-2222-3333-4444-555555555555.scene"},
                          Case{"plan.11111111-2222-3333-4444-555555555555.start", "generalCall", "generalCall"}})
        EXPECT_EQ(suggestionKind(c.key, c.kind), c.expected) << c.key;
}

TEST(CallSheetRules, TabContentFallsBackToDetails)
{
    EXPECT_EQ(tabContent(3), 3);
    EXPECT_EQ(tabContent(6), 5);
    EXPECT_EQ(tabContent(-1), 5);
    EXPECT_EQ(tabTitles(true)[3], "Running order");
    EXPECT_EQ(tabTitles(false)[5], "其他信息");
}

TEST(CallSheetRules, CallTimeCheck)
{
    struct Case { const char *call, *start; bool valid; };
    for (const Case &c : {Case{"7：30", "", true}, Case{"7.30", "", false}, Case{"24:00", "", false},
                          Case{"9:5", "", false}, Case{"０８:３０", "", false}, Case{"  ", "08:30", true},
                          Case{"", "  ", false}, Case{"", "", true}, Case{"07:00", "bad", true}}) {
        CallSheet sheet = sheetOn(at(2026, 6, 14, 12, 0));
        sheet.set("generalCall", c.call);
        sheet.set("shootingStart", c.start);
        EXPECT_EQ(callTimeValid(sheet), c.valid) << c.call << "|" << c.start;
    }
}

namespace {
Shot shotAt(const char *code, std::optional<Date> start, std::int64_t minutes, bool cancelled = false)
{
    Shot shot = Shot::make(code, std::string("Shot ") + code, {});
    shot.scheduledAt = start;
    shot.durationMinutes = minutes;
    shot.cancelled = cancelled;
    return shot;
}

std::vector<std::string> codes(const Project &project, const CallSheet &sheet)
{
    std::vector<std::string> list;
    for (const Shot *shot : shotsOfDay(project, sheet))
        list.push_back(shot->code);
    return list;
}
} // namespace

TEST(CallSheetRules, ShotsOfTheDay)
{
    Project project;
    Act first = Act::make("A");
    Act second = Act::make("B");
    first.shots = {shotAt("late", at(2026, 6, 14, 23, 30), 60), shotAt("ends", at(2026, 6, 14, 23, 0), 60),
                   shotAt("zero", at(2026, 6, 15, 8, 0), 0), shotAt("midnight", at(2026, 6, 15, 0, 0), 0),
                   shotAt("cancel", at(2026, 6, 15, 9, 0), 30, true), shotAt("none", std::nullopt, 30),
                   shotAt("a8", at(2026, 6, 15, 8, 0), 30)};
    second.shots = {shotAt("b8", at(2026, 6, 15, 8, 0), 30), shotAt("b7", at(2026, 6, 15, 7, 0), 30)};
    project.acts = {first, second};
    EXPECT_EQ(codes(project, sheetOn(at(2026, 6, 15, 12, 0))),
              (std::vector<std::string>{"late", "b7", "zero", "a8", "b8"}));
    EXPECT_EQ(codes(project, sheetOn(at(2026, 6, 14, 12, 0))), (std::vector<std::string>{"ends", "late"}));
    // The sheet's zone decides the day, not the computer's (UTC here).
    const CallSheet shanghai = sheetOn(at(2026, 6, 15, 12, 0, "Asia/Shanghai"), "Asia/Shanghai");
    // In Shanghai the 15th runs from 16:00 UTC on the 14th: the shot ending at midnight UTC and the
    // zero-minute shot at midnight UTC fall inside it.
    EXPECT_EQ(codes(project, shanghai),
              (std::vector<std::string>{"ends", "late", "midnight", "b7", "zero", "a8", "b8"}));
    EXPECT_EQ(shotRowLabel(*shotsOfDay(project, shanghai)[3], shanghai), "15:00 · b7 Shot b7");
}

TEST(CallSheetRules, ShootDateIsNoonOfThePickedDay)
{
    struct Case { const char *zone; QDate day; };
    for (const Case &c : {Case{"America/Santiago", QDate(2022, 9, 11)}, Case{"America/Havana", QDate(2024, 11, 3)},
                          Case{"Asia/Shanghai", QDate(2026, 6, 14)}}) {
        const CallSheet sheet = sheetOn(at(2022, 1, 1, 12, 0), c.zone);
        const std::optional<Date> noon = shootDate(sheet, c.day);
        ASSERT_TRUE(noon) << c.zone;
        const QDateTime local = noon->toDateTime().toTimeZone(QTimeZone(c.zone));
        EXPECT_EQ(local.date(), c.day) << c.zone;
        EXPECT_EQ(local.time(), QTime(12, 0)) << c.zone;
    }
    EXPECT_FALSE(shootDate(sheetOn(at(2022, 1, 1, 12, 0)), QDate()));
}

TEST(CallSheetRules, PersonLabels)
{
    CallSheetPerson person = CallSheetPerson::make();
    EXPECT_EQ(personTitle(person, true), "Name not set");
    EXPECT_EQ(personTitle(person, false), "姓名待填");
    EXPECT_EQ(personSubtitle(person), "");
    person.role = "Gaffer";
    EXPECT_EQ(personSubtitle(person), "Gaffer");
    person.callTime = "07:00";
    EXPECT_EQ(personSubtitle(person), "Gaffer · 07:00");
    person.role.clear();
    EXPECT_EQ(personSubtitle(person), "07:00");
}

TEST(CallSheetRules, DepartmentOptionsListAnUnknownValueFirst)
{
    auto options = departmentOptions("drivers", true);
    ASSERT_EQ(options.size(), 16u);
    EXPECT_EQ(options[0], (std::pair<std::string, std::string>{"drivers", "drivers"}));
    EXPECT_EQ(options[1], (std::pair<std::string, std::string>{"", "Automatic from role"}));
    EXPECT_EQ(options[2].first, "production");
    EXPECT_EQ(options[6], (std::pair<std::string, std::string>{"camera", "Camera"}));
    EXPECT_EQ(departmentOptions("camera", false).size(), 15u);
    EXPECT_EQ(departmentOptions("", false)[0].second, "按职位自动归类");
}

TEST(CallSheetRules, BackgroundTotalLine)
{
    struct Case { std::vector<const char *> counts; const char *total; const char *line; };
    for (const Case &c : {Case{{" 3 ", "12\n"}, "", "Exported total: 15"}, Case{{"3", "12", ""}, "", ""},
                          Case{{"3", "x"}, "", ""}, Case{{"3", "-1"}, "", ""}, Case{{"3", "x"}, "40", "Exported total: 40"},
                          Case{{}, "", ""}}) {
        CallSheet sheet = sheetOn(at(2026, 6, 14, 12, 0));
        for (const char *count : c.counts) {
            const auto row = addTableRow(sheet, backgroundTable);
            sheet.set(tableKey(backgroundTable, *row, "count"), count);
        }
        sheet.set("backgroundTotal", c.total);
        EXPECT_EQ(backgroundTotalLine(sheet, true), c.line) << c.counts.size() << c.total;
    }
    CallSheet chinese = sheetOn(at(2026, 6, 14, 12, 0));
    chinese.set("backgroundTotal", "40");
    EXPECT_EQ(backgroundTotalLine(chinese, false), "导出总数：40");
}

TEST(CallSheetRules, RunningOrderWarnings)
{
    const CallSheet sheet = sheetOn(at(2026, 6, 14, 12, 0));
    struct Case { const char *text; bool warns; };
    for (const Case &c : {Case{"9:15", false}, Case{"09:15", false}, Case{" 9:15 ", false}, Case{"9：15", false},
                          Case{"24:00", true}, Case{"9:5", true}, Case{"0915", true}, Case{"9:15 am", true},
                          Case{"  ", true}, Case{"", false}}) {
        CallSheetPlan plan;
        plan.set("start", c.text);
        EXPECT_EQ(planStartWarning(sheet, plan), c.warns) << c.text;
    }
    for (const Case &c : {Case{"1", false}, Case{"10080", false}, Case{" 30 ", false}, Case{"0", true},
                          Case{"10081", true}, Case{"1.5", true}, Case{"-5", true}, Case{"abc", true}, Case{"", false}}) {
        CallSheetPlan plan;
        plan.set("duration", c.text);
        EXPECT_EQ(planDurationWarning(plan), c.warns) << c.text;
    }
}

TEST(CallSheetRules, SiteMenuAndPlaceText)
{
    CallSheet sheet = sheetOn(at(2026, 6, 14, 12, 0));
    const Uuid second = addSite(sheet);
    auto options = siteOptions(sheet, true);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0], (std::pair<std::string, std::string>{"", "Enter address manually"}));
    EXPECT_EQ(options[1], (std::pair<std::string, std::string>{"primary", "Location 1"}));
    EXPECT_EQ(options[2], (std::pair<std::string, std::string>{second.text(), "Location 2"}));
    EXPECT_EQ(siteOptions(sheet, false)[1].second, "地点 1");

    CallSheetPlan plan;
    plan.set("address", "typed");
    EXPECT_EQ(placeText(sheet, plan), std::nullopt);
    plan.set("siteID", "primary");
    EXPECT_EQ(placeText(sheet, plan), "");
    sheet.set("address", "1 Main St");
    EXPECT_EQ(placeText(sheet, plan), "1 Main St");
    sheet.set("location", "Studio A");
    EXPECT_EQ(placeText(sheet, plan), "Studio A · 1 Main St");
    plan.set("siteID", Uuid::random().text());
    EXPECT_EQ(placeText(sheet, plan), std::nullopt);
}

TEST(CallSheetRules, DetailsShowEightTwelveAndSixInputs)
{
    EXPECT_EQ(detailFields(2).size(), 8u);
    EXPECT_EQ(detailFields(3).size(), 12u);
    EXPECT_EQ(detailFields(4).size(), 6u);
    EXPECT_TRUE(detailFields(1).empty());
    for (std::size_t section : {2, 3, 4})
        for (const CallSheetField *field : detailFields(section))
            for (const char *hidden : {"weather", "temperature", "sunrise", "sunset", "hospital", "hospitalAddress",
                                       "hospitalPhone", "notes"})
                EXPECT_NE(field->key, hidden);
    EXPECT_EQ(detailFields(4).front()->key, "emergency");
    EXPECT_EQ(detailFields(4).back()->key, "quote");
}

TEST(CallSheetRules, NumberedTitlesAndTableLabels)
{
    EXPECT_EQ(numbered(true, "Note ", "备注 ", 2), "Note 2");
    EXPECT_EQ(numbered(false, "Entry ", "安排 ", 3), "安排 3");
    CallSheetTableRow row;
    EXPECT_EQ(tableRowLabel("Background & atmosphere", 2, row), "Background & atmosphere 2");
    row.values["description"] = "Crowd";
    EXPECT_EQ(tableRowLabel("Background & atmosphere", 2, row), "Background & atmosphere 2 · Crowd");
    EXPECT_NE(tableHint(advanceTable, true), tableHint(backgroundTable, true));
}

TEST(CallSheetRules, ListOrderAndDetailLine)
{
    const SharedList<CallSheet> sheets = {sheetOn(at(2026, 3, 5, 12, 0)), sheetOn(at(2026, 3, 1, 12, 0)),
                                          sheetOn(at(2026, 3, 3, 12, 0)), sheetOn(at(2026, 3, 1, 12, 0))};
    const auto order = listOrder(sheets);
    EXPECT_EQ(order[0], &sheets[1]);
    EXPECT_EQ(order[1], &sheets[3]);
    EXPECT_EQ(order[2], &sheets[2]);
    EXPECT_EQ(order[3], &sheets[0]);
    EXPECT_EQ(dateText(sheets[0]), "2026-03-05");

    CallSheet sheet = sheetOn(at(2026, 3, 1, 12, 0));
    EXPECT_EQ(listDetailLine(sheet, true), "Call time not set");
    EXPECT_EQ(listDetailLine(sheet, false), "集合时间待填");
    sheet.set("version", "Draft");
    sheet.set("generalCall", "07:00");
    sheet.set("location", "Pier 4");
    EXPECT_EQ(listDetailLine(sheet, true), "Draft · 07:00 · Pier 4");
    sheet.set("version", "");
    EXPECT_EQ(listDetailLine(sheet, true), "07:00 · Pier 4");
    // The sheet's zone names the day.
    EXPECT_EQ(dateText(sheetOn(at(2026, 3, 1, 23, 0), "Asia/Shanghai")), "2026-03-02");
}

TEST(CallSheetEditorWindow, SizeIsReducedToThePresentingAreaLessForty)
{
    struct Case { QSizeF content, screen, expected; };
    for (const Case &c : {Case{{700, 600}, {1920, 1080}, {660, 560}}, Case{{1400, 900}, {1920, 1080}, {820, 740}},
                          Case{{}, {800, 700}, {760, 660}}, Case{{}, {}, {820, 640}}})
        EXPECT_EQ(CallSheetEditors::editorSize(c.content, c.screen), c.expected)
            << c.content.width() << "x" << c.content.height();
}

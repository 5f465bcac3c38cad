#include "documents/CallSheetWriter.h"

#include "callsheet/CallSheetDays.h"
#include "callsheet/CallSheetSites.h"
#include "callsheet/CallSheetTables.h"
#include "documents/CallSheetGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace halvo {

namespace G = CallSheetGrid;

namespace {

struct Caption {
    const char *zh;
    const char *en;
};

constexpr std::array<Caption, 6> scheduleHeadings{{
    {"场次", "Scenes"},
    {"场景与内容", "Sets & Descriptions"},
    {"演员", "Cast"},
    {"昼夜／日序", "D/N - SD"},
    {"页数", "Pages"},
    {"地点／备注", "Locations/Notes"},
}};

} // namespace

void GridCallSheet::front()
{
    start(1);
    frontContacts();
    frontTitleAndCall();
    frontMeals();
    frontWeather();
    frontVersions();
    const std::string primaryLocation = join({value("location"), value("address")}, "\n");
    scheduleTable(primaryLocation);
    frontLocations(primaryLocation);
    castTable();
    lowerFront();
    additionalSites();
}

// Header, left: the production office and its contacts.
void GridCallSheet::frontContacts()
{
    const std::string company = value("company");
    cell(company, 52, 23, 191, 18, 11.01, "italic", "center", tr("制作单位", "Production office"), 2);
    if (company.empty())
        label("制作办公室", "Production Office", 52, 23, 191, 18, 11.01, "italic", "center");
    cell(value("officeAddress"), 53, 42, 188, 32, 12, "regular", "center", tr("办公室地址", "Office address"), 2);
    label("电话：", "Phone:", 54, 76, 32, 12, 9.04, "bold", "left");
    cell(value("productionContact"), 87, 75, 155, 13, 10.02, "regular", "left", tr("制片联系", "Production contact"),
         2);

    const std::array<Caption, 5> contactCaptions{{
        {"制片人：", "Producer:"},
        {"导演：", "Director:"},
        {"第一副导：", "1st AD:"},
        {"联合制片：", "Associate Producer:"},
        {"制片主任：", "UPM:"},
    }};
    std::array<std::string, 5> contacts{value("producer"), value("director"), value("assistantDirector"),
                                        value("associateProducer"), value("upm")};
    if (contacts[0].empty())
        contacts[0] = contact({"producer", "制片"});
    if (contacts[1].empty())
        contacts[1] = project.director;
    for (int i = 0; i < 5; ++i) {
        const double rowY = 88.5 + 12.1 * i;
        label(contactCaptions[i].zh, contactCaptions[i].en, 52, rowY, 87, 12, 9.04, "italic", "left");
        cell(contacts[i], 140, rowY, 102, 12, 9.04, "bold", "left", tr("主创联系人", "Production contacts"), 2);
    }
}

// Header, centre and right: the title, the general call, the date and the shoot day.
void GridCallSheet::frontTitleAndCall()
{
    cell(project.title, 248, 29, 209, 28, 20.05, "heading", "center", tr("项目名称", "Production title"), 2);
    label("个人到场时间见背面", "See individual call times on back", 247, 60, 210, 15, 9.04, "regular", "center");
    cell(value("generalCall"), 272, 81, 153, 38, 27.95, "regular", "center", tr("统一集合", "General call"), 2);
    label("现场医护：", "Set medic:", 269, 130, 59, 14, 10.02, "regular", "left");
    cell(value("setMedic"), 329, 130, 128, 14, 10.02, "bold", "left", tr("现场医护", "Set medic"), 2);
    label("拍摄通告单", "CALL SHEET", 462, 23, 184, 15, 13.98, "regular", "center");
    label("日期：", "DATE:", 462, 43, 43, 16, 9.04, "regular", "left");
    shrunkCell(dateText(false), 505, 40, 140, 18, 13.98, "bold", "left", tr("拍摄日期", "Date"));
    label("拍摄日：", "DAY:", 462, 61, 31, 14, 9.04, "regular", "left");
    cell(value("shootDay"), 494, 58, 49, 17, 15.95, "regular", "left", tr("拍摄日", "Shoot day"), 2);
    label("早餐：", "BREAKFAST:", 544, 61, 65, 14, 9.04, "regular", "left");
    cell(value("breakfast"), 609, 60, 36, 15, 9.04, "regular", "left", tr("早餐", "Breakfast"), 2);
}

void GridCallSheet::frontMeals()
{
    const std::array<std::pair<Caption, const char *>, 4> meals{{
        {{"开拍：", "SHOOTING CALL:"}, "shootingStart"},
        {{"第一餐：", "1st MEAL:"}, "lunch"},
        {{"第二餐：", "2nd MEAL:"}, "dinner"},
        {{"收工：", "WRAP:"}, "wrap"},
    }};
    for (int i = 0; i < 4; ++i) {
        const double rowY = G::mealRowTops[i];
        label(meals[i].first.zh, meals[i].first.en, 462, rowY, 94, 13, 9.04, "regular", "left");
        cell(value(meals[i].second), 557, rowY - 1, 87, 14, i == 0 ? 12 : 10.02, "bold", "left", meals[i].first.en, 2);
    }
}

void GridCallSheet::frontWeather()
{
    // The weather caption reads upwards along x = 473.
    canvas.save();
    canvas.translate(473, 169);
    canvas.rotate(std::numbers::pi / 2);
    const pdf::TextLine weatherCaption = canvas.typesetter().measure(tr("天气", "Weather"), font(12, "regular"));
    canvas.drawText(weatherCaption, weatherCaption.font, 0, 0, {});
    canvas.restore();

    cell(value("weather"), 481, 129, 163, 19, 9.04, "regular", "center", tr("天气", "Weather"), 2);
    cell(value("temperature"), 481, 149, 163, 12, 9.04, "bold", "center", tr("温度", "Temperature"), 2);
    const std::string sunrise = value("sunrise"), sunset = value("sunset");
    const std::string daylight = join({sunrise.empty() ? std::string() : tr("日出 ", "Sunrise: ") + sunrise,
                                       sunset.empty() ? std::string() : tr("日落 ", "Sunset: ") + sunset},
                                      "  •  ");
    cell(daylight, 481, 162, 163, 12, 9.04, "bold", "center", tr("日照", "Daylight"), 2);
}

// Overtime, time zone, script and schedule versions, safety.
void GridCallSheet::frontVersions()
{
    cell(value("overtimePolicy"), 52, 149, 158, 25, 9.04, "regular", "center", tr("加班规定", "Overtime policy"), 2);
    cell(sheet.timeZoneID, 52, 163, 158, 11, 8.05, "regular", "center", tr("时区", "Time zone"), 2);
    label("当前剧本版本：", "Current Script Version:", 213, 149, 128, 12, 9.04, "regular", "left");
    cell(value("scriptVersion"), 341, 149, 116, 12, 9.04, "regular", "left", tr("剧本版本", "Script version"), 2);
    label("当前通告版本：", "Current Schedule Version:", 213, 162, 145, 12, 9.04, "regular", "left");
    cell(value("version"), 358, 162, 100, 12, 9.04, "regular", "left", tr("通告版本", "Schedule version"), 2);
    cell(value("safety"), 53, 176, 592, 13, 10.02, "bold", "center", tr("安全提示", "Safety instructions"), 2);
}

// The day's shots in their scheduled order, then the sheet's plans.
std::vector<GridCallSheet::ScheduleRow> GridCallSheet::scheduleRows(const std::string &primaryLocation) const
{
    struct DayShot {
        const Act *act;
        const Shot *shot;
    };
    std::vector<DayShot> dayShots;
    for (const auto &act : project.acts)
        for (const auto &shot : act.shots)
            if (!shot.cancelled && shot.scheduledAt && shotOverlapsSheetDay(sheet, shot))
                dayShots.push_back({&act, &shot});
    std::stable_sort(dayShots.begin(), dayShots.end(),
                     [](const DayShot &a, const DayShot &b) { return *a.shot->scheduledAt < *b.shot->scheduledAt; });

    std::vector<ScheduleRow> rows;
    for (const auto &[act, shot] : dayShots) {
        auto detail = [&](std::string_view key) { return sheet[CallSheet::shotKey(shot->id, key)]; };
        const auto span = shotSpan(*shot);
        const std::string t1 = span ? time(span->first, !onSheetDay(span->first)) : std::string();
        const std::string t2 = span ? time(span->second, !onSheetDay(span->second)) : std::string();
        const std::string range = join({t1, t2}, " - ");
        std::string description = detail("description");
        if (description.empty())
            description = join({act->title, shot->title, shot->description}, "\n");
        std::string scene = detail("scene");
        if (scene.empty())
            scene = shot->code;
        std::string location = detail("locationNotes");
        if (location.empty())
            location = primaryLocation;
        rows.push_back(
            {scene, join({description, range}, "\n"), detail("cast"), detail("dayNight"), detail("pages"), location});
    }
    for (const auto &plan : plans(sheet)) {
        const auto end = planEnd(sheet, plan);
        const std::string t2 = end ? time(*end, !onSheetDay(*end)) : std::string();
        const std::string range = join({plan["start"], t2}, " - ");
        const auto duration = plan.duration();
        const std::string length = duration ? std::to_string(*duration) + tr(" 分钟", " min") : std::string();
        rows.push_back({plan["scene"], join({plan["event"], range, length, plan["notes"]}, "\n"), plan["people"],
                        plan["dayNight"], plan["pages"], planAddress(sheet, plan)});
    }
    return rows;
}

// Five rows on the page; the others, and locations other than the primary one, in the register.
void GridCallSheet::scheduleTable(const std::string &primaryLocation)
{
    const auto &edges = G::scheduleEdges;
    for (int k = 0; k < 6; ++k)
        shrunkCell(tr(scheduleHeadings[k].zh, scheduleHeadings[k].en), edges[k], G::scheduleHeaderTop,
                   edges[k + 1] - edges[k], 13, 9.04, "regular", "center", std::string());
    const std::vector<ScheduleRow> rows = scheduleRows(primaryLocation);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRow &row = rows[i];
        const std::string number = std::to_string(i + 1);
        const std::string rowLabel = tr("当日安排 ", "Schedule ") + number;
        if (i < 5) {
            const double top = G::scheduleRowTops[i], h = G::scheduleRowHeights[i];
            cell(row[0], edges[0], top, edges[1] - edges[0], h, 9.04, "bold", "center", rowLabel, 2);
            for (int k = 1; k < 5; ++k)
                cell(row[k], edges[k], top, edges[k + 1] - edges[k], h, 9.04, "regular", "left", rowLabel, 2);
            if (!row[5].empty() && row[5] != primaryLocation)
                retain(tr("当日安排地点 ", "Schedule location ") + number, row[5]);
        } else {
            retain(rowLabel, join(std::vector<std::string>(row.begin(), row.end()), "\n"));
        }
    }
}

// The shooting location, the company move and the script's page count.
void GridCallSheet::frontLocations(const std::string &primaryLocation)
{
    cell(primaryLocation, 558, 247, 87, 92, 9.04, "regular", "center",
         tr("拍摄地点／地址", "Shooting location / address"), 2);
    cell(join({tr("转场", "COMPANY MOVE"), value("otherLocations")}, " · "), 52, 347.1, 594, 11.4, 8.05, "italic",
         "center", tr("转场", "Company move"), 2);
    label("所有安排以现场调整为准", "All Schedules Subject to Change", 51, 394.6, 328, 13, 9.04, "italic", "center");
    label("剧本总页数 =", "Total Script Pages =", 380, 394.6, 125, 13, 8.05, "bold", "center");
    cell(value("scriptPages"), 506, 394.6, 50, 13, 8.05, "bold", "center", std::string(), 2);
}

// Locations after the first go to the register.
void GridCallSheet::additionalSites()
{
    const auto allSites = sites(sheet);
    for (std::size_t i = 1; i < allSites.size(); ++i) {
        const auto &site = allSites[i];
        retain(tr("附加场地", "Additional location"),
               join({site["name"], site["address"], site["weather"], site["temperature"], site["sunrise"],
                     site["sunset"], site["hospital"], site["hospitalAddress"], site["hospitalPhone"]},
                    "\n"));
    }
}

void GridCallSheet::castTable()
{
    const std::array<Caption, 10> headings{{
        {"编号", "ID"},
        {"演员", "Cast"},
        {"角色", "Character"},
        {"状态", "Status"},
        {"接送", "Pickup"},
        {"到场", "Arrive"},
        {"走位", "Block"},
        {"化妆／服装", "MU/Ward"},
        {"就绪", "Set"},
        {"备注", "Remarks"},
    }};
    const auto &edges = G::castEdges;
    for (int k = 0; k < 10; ++k)
        cell(tr(headings[k].zh, headings[k].en), edges[k], G::castHeaderTop, edges[k + 1] - edges[k], 11, 8.05,
             "regular", "center", std::string(), 2);
    int k = 0;
    for (const auto &person : sheet.people) {
        if (!person.isCast)
            continue;
        auto extra = [&](std::string_view key) { return sheet[CallSheet::personKey(person.id, key)]; };
        std::string id = extra("castID");
        if (id.empty())
            id = std::to_string(k + 1);
        const std::string makeupWardrobe = join(
            {person.makeup.empty() ? std::string() : tr("妆 ", "M ") + person.makeup,
             person.wardrobe.empty() ? std::string() : tr("服 ", "W ") + person.wardrobe},
            " / ");
        const std::array<std::string, 10> texts{id,
                                                person.name,
                                                person.role,
                                                extra("status"),
                                                extra("pickup"),
                                                person.callTime,
                                                extra("blocking"),
                                                makeupWardrobe,
                                                person.ready,
                                                join({person.phone, person.email(), person.notes}, "\n")};
        const std::string number = std::to_string(k + 1);
        if (k < G::castRows) {
            const double top = G::castRowTop + G::castRowPitch * k;
            for (int c = 0; c < 10; ++c)
                cell(texts[c], edges[c], top, edges[c + 1] - edges[c], G::castRowHeight, 8.05, "regular", "left",
                     tr("演员 ", "Cast ") + number + " · " + tr(headings[c].zh, headings[c].en), 0.7);
        } else {
            retain(tr("演员到场安排 ", "CAST CALLS ") + number,
                   join(std::vector<std::string>(texts.begin(), texts.end()), "\n"));
        }
        ++k;
    }
}

void GridCallSheet::lowerFront()
{
    label("群众演员／背景人物", "BACKGROUND & ATMOSPHERE", 51, 539.6, 239, 11, 8.05, "regular", "center");
    label("特别指示", "SPECIAL INSTRUCTIONS", 291, 539.6, 356, 11, 8.05, "regular", "center");
    backgroundExtras();
    specialInstructions();
    advanceSchedule();
    frontSignatures();
}

void GridCallSheet::backgroundExtras()
{

    const std::array<Caption, 5> bgHeadings{
        {{"#", "#"}, {"说明", "Description"}, {"报到", "Report"}, {"就绪", "Set call"}, {"场次", "Scenes"}}};
    const std::array<const char *, 5> bgColumns{"count", "description", "report", "setCall", "scenes"};
    const auto &be = G::backgroundEdges;
    for (int c = 0; c < 5; ++c)
        cell(tr(bgHeadings[c].zh, bgHeadings[c].en), be[c], 551, be[c + 1] - be[c], 13, 8.05, "bold", "center",
             std::string(), 2);
    const auto bgRows = tableRows(sheet, backgroundTable);
    for (std::size_t i = 0; i < bgRows.size(); ++i) {
        const std::string rowLabel = tr("群众演员 ", "Background ") + std::to_string(i + 1);
        std::vector<std::string> values;
        for (const char *column : bgColumns)
            values.push_back(bgRows[i][column]);
        if (i < std::size_t(G::backgroundRows)) {
            for (int c = 0; c < 5; ++c)
                cell(values[c], be[c], G::backgroundRowTop + G::backgroundRowPitch * double(i), be[c + 1] - be[c], 14,
                     8.05, "regular", "left", rowLabel + " · " + tr(bgHeadings[c].zh, bgHeadings[c].en), 0.7);
        } else if (const std::string text = join(values, "\n"); !text.empty()) {
            // A blank row beyond the table has nothing to print.
            retain(rowLabel, text);
        }
    }
    const std::string notes = value("background");
    if (!notes.empty()) {
        if (!bgRows.empty())
            retain(tr("群众演员补充说明", "Background notes"), notes);
        else
            cell(notes, 74, 565, 215, 140, 8.05, "regular", "left", tr("群众演员补充说明", "Background notes"), 2);
    }
    label("= 群众演员总数", "= Total Extras", 74, 708, 166, 12, 8.05, "italic", "left");
    used.insert("backgroundTotal");
    cell(backgroundTotal(sheet), 244, 708, 45, 11, 8.05, "regular", "center", tr("群众演员总数", "Total extras"), 2);
}

void GridCallSheet::specialInstructions()
{
    const std::array<std::pair<Caption, const char *>, 12> instructions{{
        {{"陈设：", "SET DRESSING:"}, "instruction.setDressing"},
        {{"道具：", "PROPS:"}, "instruction.props"},
        {{"化妆／发型：", "MAKEUP/HAIR:"}, "instruction.makeupHair"},
        {{"服装：", "WARDROBE:"}, "instruction.wardrobe"},
        {{"特效：", "SFX:"}, "instruction.sfx"},
        {{"摄影：", "CAMERA:"}, "instruction.camera"},
        {{"灯光／器械：", "GRIP/ELECTRIC:"}, "instruction.gripElectric"},
        {{"录音：", "SOUND:"}, "instruction.sound"},
        {{"场地：", "LOCATION:"}, "instruction.location"},
        {{"车辆：", "VEHICLES:"}, "instruction.vehicles"},
        {{"特技：", "STUNTS:"}, "instruction.stunts"},
        {{"动物：", "ANIMALS:"}, "instruction.animals"},
    }};
    for (std::size_t r = 0; r < instructions.size(); ++r) {
        const double top = G::instructionTops[r], bottom = G::instructionTops[r + 1];
        const auto &[caption, key] = instructions[r];
        label(caption.zh, caption.en, 292, top, 65, 10.5, 8.05, "bold", "left");
        cell(sheet[key], 358, top, 287, bottom - top, 8.05, "regular", "left", tr(caption.zh, caption.en), 2);
    }
}

// Rows beyond the table, and the notes when there are rows, go to the register.
void GridCallSheet::advanceSchedule()
{
    label("后续拍摄安排", "Advance Schedule", 51, 720.3, 596, 14, 11.01, "bold", "center");
    const std::array<Caption, 6> advHeadings{{
        {"场次", "Scenes"},
        {"场景与内容", "Sets & Descriptions"},
        {"演员", "Cast"},
        {"昼夜／日序", "D/N - SD"},
        {"页数", "Pages"},
        {"地点／备注", "Locations/Notes"},
    }};
    const auto &ae = G::advanceEdges;
    for (int c = 0; c < 6; ++c) {
        const std::string heading = tr(advHeadings[c].zh, advHeadings[c].en);
        const double w = ae[c + 1] - ae[c];
        cell(heading, ae[c], 735, w, 14, shrunkSize(heading, w - 4, 9.04, "bold"), "bold", "center", std::string(), 2);
    }
    const auto advRows = tableRows(sheet, advanceTable);
    const std::string advanceNotes = value("advanceSchedule");
    if (!advRows.empty()) {
        for (std::size_t i = 0; i < advRows.size(); ++i) {
            const auto &row = advRows[i];
            const std::string rowLabel = tr("后续拍摄安排 ", "Advance schedule ") + std::to_string(i + 1);
            const std::vector<std::string> values{join({row["date"], row["scenes"]}, "\n"),
                                                  row["description"],
                                                  row["cast"],
                                                  row["dayNight"],
                                                  row["pages"],
                                                  row["location"]};
            if (i < G::advanceRowTops.size()) {
                for (int c = 0; c < 6; ++c)
                    cell(values[c], ae[c], G::advanceRowTops[i], ae[c + 1] - ae[c], G::advanceRowHeight, 8.05,
                         "regular", "left", rowLabel + " · " + tr(advHeadings[c].zh, advHeadings[c].en), 0.7);
            } else if (const std::string text = join(values, "\n"); !text.empty()) {
                retain(rowLabel, text);
            }
        }
        if (!advanceNotes.empty())
            retain(tr("后续拍摄补充说明", "Advance schedule notes"), advanceNotes);
    } else {
        cell(advanceNotes, 114, 749, 264, 104, 9.04, "regular", "left", tr("后续拍摄安排", "Advance schedule"), 2);
    }
}

void GridCallSheet::frontSignatures()
{
    label("第一副导：", "1st AD:", 55, 856, 43, 13, 9.04, "regular", "left");
    cell(sheet["assistantDirector"], 100, 856, 230, 13, 9.04, "regular", "left", tr("第一副导", "1st AD"), 2);
    label("制片人：", "Producer:", 350, 856, 50, 13, 9.04, "regular", "left");
    std::string producer = sheet["producer"];
    if (producer.empty())
        producer = contact({"producer", "制片"});
    cell(producer, 402, 856, 240, 13, 9.04, "regular", "left", tr("制片人", "Producer"), 2);
}

} // namespace halvo

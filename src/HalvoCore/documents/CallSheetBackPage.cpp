#include "documents/CallSheetWriter.h"

#include "callsheet/CallSheetFields.h"
#include "callsheet/CallSheetSites.h"
#include "callsheet/CallSheetTables.h"
#include "documents/CallSheetGrid.h"
#include "model/Text.h"

#include <QString>

#include <array>

namespace halvo {

namespace G = CallSheetGrid;

std::string GridCallSheet::department(const CallSheetPerson &person) const
{
    const std::string stored = sheet[CallSheet::personKey(person.id, "department")];
    if (CallSheetFields::department(stored))
        return stored;
    const std::string role = QString::fromStdString(person.role).toLower().toStdString();
    auto has = [&](std::string_view word) { return role.find(word) != std::string::npos; };
    for (std::string_view word : {"sfx", "special effect", "特效", "特殊效果"})
        if (has(word))
            return "sfx";
    const std::string_view exact = Text::trimmed(role);
    for (std::string_view word : {"ac", "dp", "dop", "bts", "stills"})
        if (exact == word)
            return "camera";
    struct Group {
        const char *result;
        std::vector<std::string_view> words;
    };
    static const std::array<Group, 12> groups{{
        {"camera", {"camera", "photograph", "cinemat", " dp", "dp ", "摄影"}},
        {"sound", {"sound", "boom", "录音", "挑杆"}},
        {"ge", {"gaffer", "grip", "electric", "灯光", "器械"}},
        {"art", {"production design", "art ", "美术", "道具"}},
        {"makeup", {"makeup", "hair", "化妆"}},
        {"wardrobe", {"costume", "wardrobe", "服装"}},
        {"locations", {"location", "transport", "场地", "交通"}},
        {"casting", {"casting", "选角"}},
        {"catering", {"catering", "餐饮"}},
        {"script", {"script", "场记", "编剧"}},
        {"office", {"coordinator", "executive", "line producer", "执行制片"}},
        {"accounting", {"account", "财务"}},
    }};
    for (const auto &group : groups)
        for (std::string_view word : group.words)
            if (has(word))
                return group.result;
    return "production";
}

void GridCallSheet::back()
{
    start(2);
    backHeader();
    halvoBlocks();
    mealCounts();
    emergencyNumbers();
    backNotes();
    unshownFields();
}

void GridCallSheet::backHeader()
{
    cell(tr("第 ", "Day ") + join({value("shootDay")}, ""), 29, 19, 155, 24, 20.05, "italic", "left",
         tr("拍摄日", "Shoot day"), 2);
    cell(project.title, 185, 19, 203, 25, 20.05, "heading", "center", tr("项目名称", "Production title"), 2);
    const std::string date = dateText(true);
    cell(date, 389, 20, 195, 22, shrunkSize(date, 191, 13.98, "regular"), "regular", "center", tr("日期", "Date"), 2);
    cell(value("transport"), 43, 44, 278, 18, 12, "regular", "left", tr("交通", "Transport"), 2);
    label("剧组集合", "Halvo Call", 389, 44, 76, 19, 13.98, "regular", "left");
    cell(sheet["generalCall"], 466, 43, 118, 20, 13.98, "bold", "center", tr("剧组集合", "Halvo call"), 2);
}

// The staff by department, each block with its rows; who does not fit, and every contact, go to
// the register.
void GridCallSheet::halvoBlocks()
{
    const std::vector<CallSheetPerson> staff = halvo();
    std::vector<std::string> departments;
    departments.reserve(staff.size());
    for (const auto &person : staff)
        departments.push_back(department(person));
    for (const auto &block : G::blocks) {
        const G::BlockColumns &c = block.right ? G::rightColumns : G::leftColumns;
        cell("#", c.number, block.top, c.numberWidth, G::blockHeaderHeight, 8.05, "bold", "center", std::string(), 0);
        label(block.zh, block.en, c.role, block.top, c.headingWidth, G::blockHeaderHeight, 8.64, "bold", "left");
        cell(tr("到场", "CALL"), c.call, block.top, c.callWidth, G::blockHeaderHeight, 8.64, "bold", "center",
             std::string(), 0);
        int k = 0;
        for (std::size_t i = 0; i < staff.size(); ++i) {
            if (departments[i] != block.key)
                continue;
            const CallSheetPerson &person = staff[i];
            const std::string tag = tr("剧组人员 #", "Halvo #") + std::to_string(i + 1);
            if (k < block.rows) {
                const double top = G::blockRowTop(block, k);
                const double h = G::blockRowHeight;
                cell("1", c.number, top, c.numberWidth, h, 8.05, "regular", "center", std::string(), 0);
                cell(person.role, c.role, top, c.roleWidth, h, 8.05, "regular", "left",
                     tag + " · " + tr("职位", "Position"), 0);
                cell(person.name, c.name, top, c.nameWidth, h, 8.05, "regular", "right",
                     tag + " · " + tr("姓名", "Name"), 0);
                cell(person.callTime, c.call, top, c.callWidth, h, 8.05, "regular", "center",
                     tag + " · " + tr("到场", "Call"), 0);
            } else {
                retain(tr("剧组到场安排", "HALVO CALLS"), join({person.role, person.name, person.callTime}, "\n"));
            }
            const std::string details = join({person.phone, person.email(), person.notes}, "\n");
            if (!details.empty())
                retain(tag + " · " + tr("联系方式／备注", "Contact / remarks"), details);
            ++k;
        }
    }
}

void GridCallSheet::mealCounts()
{
    struct Meal {
        const char *word;
        const char *zh;
        const char *en;
        const char *enUpper;
    };
    const std::array<Meal, 3> meals{{
        {"breakfast", "早餐", "Breakfasts", "BREAKFASTS"},
        {"lunch", "第一餐", "1st Meal", "1ST MEAL"},
        {"dinner", "第二餐", "2nd Meal", "2ND MEAL"},
    }};
    for (std::size_t i = 0; i < meals.size(); ++i) {
        const Meal &meal = meals[i];
        const double t = G::mealTops[i];
        const std::string word = meal.word;
        label(meal.zh, meal.en, 341.2, t, 110, 9, 8.05, "regular", "left");
        cell(value(word + "HalvoCount"), 463, t, 121, 9, 8.05, "regular", "left",
             english ? std::string(meal.en) + " halvo meals" : std::string(meal.zh) + "剧组份数", 0);
        label("群众演员", "BG", 341.2, t + 8.88, 110, 9, 8.05, "regular", "left");
        cell(value(word + "BGCount"), 463, t + 8.88, 121, 9, 8.05, "regular", "left",
             english ? std::string(meal.en) + " background meals" : std::string(meal.zh) + "群众演员份数", 0);
        const std::string totalCaption = std::string("TOTAL ") + meal.enUpper + " SERVED ON-SET";
        label("现场用餐总数", totalCaption, 341.2, t + 17.76, 198, 9, 8.05, "bold", "left");
        used.insert(word + "TotalCount");
        cell(mealTotal(sheet, word), 543, t + 17.76, 41, 9, 8.05, "regular", "right",
             english ? std::string(meal.en) + " total meals" : std::string(meal.zh) + "总份数", 0);
    }
}

// Hospital, police and fire; the general number stands in for a missing one.
void GridCallSheet::emergencyNumbers()
{
    const std::string general = value("emergency");
    const std::string police = value("policePhone");
    const std::string fire = value("firePhone");
    if (!general.empty() && !police.empty() && !fire.empty() && general != police && general != fire)
        retain(tr("统一紧急电话", "General emergency number"), general);
    const std::array<std::pair<const char *, const char *>, 3> emergencyHeadings{
        {{"医院", "HOSPITAL"}, {"警察", "POLICE"}, {"消防", "FIRE"}}};
    const std::array<std::string, 3> numbers{value("hospitalPhone"), police.empty() ? general : police,
                                             fire.empty() ? general : fire};
    const auto &ee = G::emergencyEdges;
    for (int k = 0; k < 3; ++k) {
        const std::string heading = tr(emergencyHeadings[k].first, emergencyHeadings[k].second);
        cell(heading, ee[k], 600, ee[k + 1] - ee[k], 13, 8.05, "regular", "center", std::string(), 2);
        cell(numbers[k], ee[k], 614, ee[k + 1] - ee[k], 21, 10.02, "regular", "center", heading, 2);
    }
}

// Walkie channels, reminders, the hospital's address and the quote of the day.
void GridCallSheet::backNotes()
{
    label("对讲机频道", "WALKIE CHANNELS", 28, 637.4, 195, 17, 10.02, "bold", "center");
    label("提醒事项", "REMINDERS", 224, 637.4, 360, 17, 10.02, "bold", "center");
    cell(value("walkieChannels"), 40, 656, 181, 43, 8.05, "regular", "left", tr("对讲机频道", "Walkie channels"), 2);
    cell(join({sheet["safety"], value("notes")}, "\n"), 225, 656, 359, 43, 8.05, "regular", "left",
         tr("提醒事项", "Reminders"), 2);
    label("医院地址", "Hospital Address", 28, 705, 195, 14, 9.04, "bold", "center");
    cell(join({value("hospital"), value("hospitalAddress")}, "\n"), 29, 720, 193, 34, 8.05, "regular", "center",
         tr("医院名称／地址", "Hospital / address"), 2);
    label("今日提示：", "Quote of the Day:", 245, 704, 338, 14, 8.05, "italic", "left");
    cell(value("quote"), 225, 721, 359, 33, 16, "italic", "center", tr("今日提示", "Quote of the day"), 2);
}

// Fields no page has shown, and the memos, go to the register.
void GridCallSheet::unshownFields()
{
    for (const auto &section : CallSheetFields::sections())
        for (const auto &field : section.fields)
            if (!used.count(field.key))
                if (const std::string text = sheet[field.key]; !text.empty())
                    retain(field.label(english), text);

    const auto allMemos = memos(sheet);
    for (std::size_t j = 0; j < allMemos.size(); ++j)
        if (!allMemos[j].text.empty())
            retain(tr("备注", "Additional notes") + " " + std::to_string(j + 1), allMemos[j].text);
}

} // namespace halvo

#include "CallSheetRules.h"

#include "export/PdfSaveFlow.h"
#include "model/Schedule.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <set>

namespace halvo::pages::callsheet {

std::string pick(bool english, const char *en, const char *zh) { return english ? en : zh; }

std::string suggestionKind(std::string_view key, std::string_view kind)
{
    if (!kind.empty())
        return std::string(kind);
    if (key.starts_with("plan.") || key.starts_with("site.")) {
        std::string_view rest = key;
        while (!rest.empty() && rest.back() == '.')
            rest.remove_suffix(1);
        const auto dot = rest.rfind('.');
        return std::string(dot == std::string_view::npos ? rest : rest.substr(dot + 1));
    }
    return std::string(key);
}

ColumnLayout columns(double width, double minimum)
{
    constexpr double gap = 16;
    const double w = std::isfinite(width) && width > 0 ? std::max(1.0, width) : 600.0;
    const int count = 2 * minimum + gap <= w ? 2 : 1;
    return {count, (w - gap * (count - 1)) / count};
}

std::vector<std::string> tabTitles(bool english)
{
    if (english)
        return {"Shoot day", "Locations & weather", "People", "Running order", "Notes", "Details"};
    return {"拍摄日", "地点与天气", "人员", "时间计划", "备注栏", "其他信息"};
}

int tabContent(int section) { return section >= 0 && section <= 4 ? section : 5; }

bool callTimeValid(const CallSheet &sheet)
{
    const std::string text = sheet[sheet.calendarTimeKey()];
    return text.empty() || timeOnDay(sheet, text).has_value();
}

std::string timeText(Date instant, const CallSheet &sheet)
{
    const QDateTime local = instant.toDateTime().toTimeZone(calendar(sheet));
    return local.toString(QStringLiteral("HH:mm")).toStdString();
}

std::vector<const Shot *> shotsOfDay(const Project &project, const CallSheet &sheet)
{
    std::vector<const Shot *> shots;
    // The day's span once, then a comparison per shot (strict both ways, as a schedule occurs).
    const auto day = daySpan(sheetDay(sheet), calendar(sheet));
    if (!day)
        return shots;
    for (const Act &act : project.acts)
        for (const Shot &shot : act.shots) {
            const auto span = shot.cancelled ? std::nullopt : shotSpan(shot);
            if (span && span->first < day->second && span->second > day->first)
                shots.push_back(&shot);
        }
    std::stable_sort(shots.begin(), shots.end(), [](const Shot *a, const Shot *b) {
        return a->scheduledAt.value_or(Date{INFINITY}) < b->scheduledAt.value_or(Date{INFINITY});
    });
    return shots;
}

std::string shotRowLabel(const Shot &shot, const CallSheet &sheet)
{
    const std::string time = shot.scheduledAt ? timeText(*shot.scheduledAt, sheet) : std::string();
    return time + " · " + shot.code + " " + shot.title;
}

std::optional<Date> shootDate(const CallSheet &sheet, const QDate &day)
{
    if (!day.isValid())
        return std::nullopt;
    return wallTime(day, calendar(sheet), 12, 0);
}

std::string personTitle(const CallSheetPerson &person, bool english)
{
    return person.name.empty() ? pick(english, "Name not set", "姓名待填") : person.name;
}

std::string personSubtitle(const CallSheetPerson &person)
{
    if (person.role.empty() || person.callTime.empty())
        return person.role + person.callTime;
    return person.role + " · " + person.callTime;
}

std::vector<std::pair<std::string, std::string>> departmentOptions(const std::string &current, bool english)
{
    std::vector<std::pair<std::string, std::string>> options;
    if (!current.empty() && !CallSheetFields::department(current))
        options.emplace_back(current, current);
    options.emplace_back("", pick(english, "Automatic from role", "按职位自动归类"));
    for (const CallSheetDepartment &department : CallSheetFields::departments())
        options.emplace_back(department.key, department.label(english));
    return options;
}

std::string backgroundTotalLine(const CallSheet &sheet, bool english)
{
    const std::string total = backgroundTotal(sheet);
    if (total.empty())
        return {};
    return pick(english, "Exported total: ", "导出总数：") + total;
}

bool planStartWarning(const CallSheet &sheet, const CallSheetPlan &plan)
{
    const std::string start = plan["start"];
    return !start.empty() && !timeOnDay(sheet, start);
}

bool planDurationWarning(const CallSheetPlan &plan) { return !plan["duration"].empty() && !plan.duration(); }

std::vector<std::pair<std::string, std::string>> siteOptions(const CallSheet &sheet, bool english)
{
    std::vector<std::pair<std::string, std::string>> options;
    options.emplace_back("", pick(english, "Enter address manually", "自行输入地址"));
    std::size_t position = 0;
    for (const CallSheetSite &site : sites(sheet)) {
        ++position;
        const std::string name = site["name"];
        options.emplace_back(siteReference(sheet, site.id),
                             name.empty() ? numbered(english, "Location ", "地点 ", position) : name);
    }
    return options;
}

std::optional<std::string> placeText(const CallSheet &sheet, const CallSheetPlan &plan)
{
    if (plan["siteID"].empty() || !referencedSite(sheet, plan))
        return std::nullopt;
    return planAddress(sheet, plan);
}

std::string numbered(bool english, const char *en, const char *zh, std::size_t position)
{
    return pick(english, en, zh) + std::to_string(position);
}

std::string tableRowLabel(const std::string &title, std::size_t position, const CallSheetTableRow &row)
{
    std::string label = title + " " + std::to_string(position);
    const std::string description = row["description"];
    if (!description.empty())
        label += " · " + description;
    return label;
}

std::string tableHint(std::string_view table, bool english)
{
    if (table == advanceTable)
        return pick(english, "Fills the advance table on PDF page one. Set formal shot times in the shot plan.",
                    "对应 PDF 第一页的后续计划表；正式镜头排期在分镜中设置。");
    return pick(english, "Fills the background table on PDF page one.", "对应 PDF 第一页的群众演员表。");
}

std::vector<const CallSheetField *> detailFields(std::size_t section)
{
    static const std::set<std::string, std::less<>> excluded = {
        "weather", "temperature", "sunrise", "sunset", "hospital", "hospitalAddress", "hospitalPhone", "notes"};
    std::vector<const CallSheetField *> fields;
    const auto &sections = CallSheetFields::sections();
    if (section < 2 || section > 4 || section >= sections.size())
        return fields;
    for (const CallSheetField &field : sections[section].fields)
        if (!excluded.contains(field.key))
            fields.push_back(&field);
    return fields;
}

std::vector<const CallSheet *> listOrder(const SharedList<CallSheet> &sheets)
{
    std::vector<const CallSheet *> order;
    for (const CallSheet &sheet : sheets)
        order.push_back(&sheet);
    std::stable_sort(order.begin(), order.end(),
                     [](const CallSheet *a, const CallSheet *b) { return a->date < b->date; });
    return order;
}

std::string listDetailLine(const CallSheet &sheet, bool english)
{
    const std::string call = sheet["generalCall"];
    std::string line;
    for (const std::string &part :
         {sheet["version"], call.empty() ? pick(english, "Call time not set", "集合时间待填") : call,
          sheet["location"]}) {
        if (part.empty())
            continue;
        if (!line.empty())
            line += " · ";
        line += part;
    }
    return line;
}

std::string dateText(const CallSheet &sheet) { return PdfExport::callSheetDateText(sheet).toStdString(); }

} // namespace halvo::pages::callsheet

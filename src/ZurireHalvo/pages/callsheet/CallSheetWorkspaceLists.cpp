// The workspace's lists: people, shots, running order, memos, locations and tables, as rows.
#include "CallSheetWorkspace.h"

#include "CallSheetRules.h"

namespace halvo::pages::callsheet {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }

QVariantList options(const std::vector<std::pair<std::string, std::string>> &list)
{
    QVariantList result;
    for (const auto &[value, title] : list)
        result << QVariantMap{{"value", q(value)}, {"title", q(title)}};
    return result;
}

std::string departmentKey(const CallSheetPerson &person) { return CallSheet::personKey(person.id, "department"); }

QVariantMap personRow(const CallSheetPerson &person, const std::string &department, bool english, bool expanded)
{
    const QString id = q(person.id.text());
    return {{"id", id},
            {"title", q(personTitle(person, english))},
            {"subtitle", q(personSubtitle(person))},
            {"expanded", expanded},
            {"isCast", person.isCast},
            {"role", q(person.role)},
            {"name", q(person.name)},
            {"phone", q(person.phone)},
            {"email", q(person.email())},
            {"callTime", q(person.callTime)},
            {"makeup", q(person.makeup)},
            {"wardrobe", q(person.wardrobe)},
            {"ready", q(person.ready)},
            {"notes", q(person.notes)},
            {"department", q(department)},
            {"departmentKey", q(departmentKey(person))},
            // The menu exists only while the row is open.
            {"departmentOptions", expanded ? options(departmentOptions(department, english)) : QVariantList()},
            {"identity", "call-person-" + id}};
}

// The fields of one table: its keys are contiguous in the sorted map.
std::vector<std::pair<std::string, std::string>> tableFields(const CallSheet *sheet, std::string_view table)
{
    std::vector<std::pair<std::string, std::string>> fields;
    if (!sheet)
        return fields;
    const std::string head = std::string(table) + '.';
    for (auto it = sheet->fields.lower_bound(head); it != sheet->fields.end() && it->first.starts_with(head); ++it)
        fields.emplace_back(*it);
    return fields;
}

// Whether the sheet's fields of the table are still `fields`, read in place.
bool sameTable(const std::vector<std::pair<std::string, std::string>> &fields, const CallSheet *sheet,
               std::string_view table)
{
    if (!sheet)
        return fields.empty();
    const std::string head = std::string(table) + '.';
    auto it = sheet->fields.lower_bound(head);
    for (const auto &field : fields) {
        if (it == sheet->fields.end() || it->first != field.first || it->second != field.second)
            return false;
        ++it;
    }
    return it == sheet->fields.end() || !it->first.starts_with(head);
}

std::vector<QVariantMap> tableRowsOf(const CallSheet *sheet, std::string_view table, const std::string &title,
                                     const std::set<QString> &expanded)
{
    std::vector<QVariantMap> rows;
    if (!sheet)
        return rows;
    std::size_t position = 0;
    for (const CallSheetTableRow &row : tableRows(*sheet, table)) {
        const QString id = q(row.id.text());
        rows.push_back(
            {{"id", id}, {"label", q(tableRowLabel(title, ++position, row))}, {"expanded", expanded.contains(id)}});
    }
    return rows;
}

std::vector<QVariantMap> planRows(const CallSheet &sheet, bool english)
{
    std::vector<QVariantMap> rows;
    const QVariantList siteMenu = options(siteOptions(sheet, english));
    std::size_t position = 0;
    for (const CallSheetPlan &plan : halvo::plans(sheet)) {
        const std::optional<std::string> place = placeText(sheet, plan);
        rows.push_back({{"id", q(plan.id.text())},
                        {"title", q(numbered(english, "Entry ", "安排 ", ++position))},
                        {"prefix", q(planKey(plan.id, ""))},
                        {"startWarning", planStartWarning(sheet, plan)},
                        {"durationWarning", planDurationWarning(plan)},
                        {"siteID", q(plan["siteID"])},
                        {"siteOptions", siteMenu},
                        {"placeShown", place.has_value()},
                        {"placeText", q(place.value_or(std::string()))}});
    }
    return rows;
}

std::vector<QVariantMap> shotRows(const Project *project, const CallSheet *sheet)
{
    std::vector<QVariantMap> rows;
    if (sheet && project)
        for (const Shot *shot : shotsOfDay(*project, *sheet))
            rows.push_back({{"id", q(shot->id.text())}, {"label", q(shotRowLabel(*shot, *sheet))}});
    return rows;
}

std::vector<QVariantMap> siteRows(const CallSheet *sheet, bool english)
{
    std::vector<QVariantMap> rows;
    std::size_t position = 0;
    for (const CallSheetSite &site : sheet ? halvo::sites(*sheet) : std::vector<CallSheetSite>())
        rows.push_back({{"id", q(site.id.text())},
                        {"title", q(numbered(english, "Location ", "地点 ", ++position))},
                        {"nameKey", q(siteKey(*sheet, site.id, "name"))},
                        {"addressKey", q(siteKey(*sheet, site.id, "address"))},
                        {"primary", site.id == primarySiteID(*sheet)}});
    return rows;
}

std::vector<QVariantMap> memoRows(const CallSheet *sheet, bool english)
{
    std::vector<QVariantMap> rows;
    std::size_t position = 0;
    for (const CallSheetMemo &memo : sheet ? halvo::memos(*sheet) : std::vector<CallSheetMemo>())
        rows.push_back({{"id", q(memo.id.text())},
                        {"title", q(numbered(english, "Note ", "备注 ", ++position))},
                        {"key", q(memoTextKey(memo.id))}});
    return rows;
}
} // namespace

// Only the lists of the shown tab are kept current: a keystroke rebuilds no hidden list (the
// others are brought up to date when their tab is chosen).
void CallSheetWorkspace::refreshRows(const CallSheet *sheet)
{
    const bool en = english();
    switch (content()) {
    case 0: m_shots->apply(shotRows(liveProject(), sheet)); break;
    case 1: m_sites->apply(siteRows(sheet, en)); break;
    case 2:
        refreshPeople(sheet);
        refreshBackground(sheet);
        break;
    case 3:
        m_plans->apply(sheet ? planRows(*sheet, en) : std::vector<QVariantMap>());
        m_advance->apply(
            tableRowsOf(sheet, advanceTable, pick(en, "Advance schedule", "后续拍摄安排"), m_expandedRows));
        break;
    case 4: m_memos->apply(memoRows(sheet, en)); break;
    default: break;
    }
}

// A person's row is built again only when what it shows changed: an unchanged row keeps its
// shared map, which the list compares at no cost.
void CallSheetWorkspace::refreshPeople(const CallSheet *sheet)
{
    const bool en = english();
    std::map<QString, PersonRowSource> built;
    std::vector<QVariantMap> rows;
    static const std::vector<CallSheetPerson> nobody;
    for (const CallSheetPerson &person : sheet ? sheet->people : nobody) {
        const QString id = q(person.id.text());
        const bool open = m_expandedPeople.contains(id);
        std::string department = (*sheet)[departmentKey(person)];
        auto known = m_personRows.find(id);
        if (known == m_personRows.end() || known->second.person != person || known->second.department != department
            || known->second.expanded != open || known->second.english != en) {
            QVariantMap row = personRow(person, department, en, open);
            known =
                m_personRows.insert_or_assign(id, PersonRowSource{person, std::move(department), open, en, row}).first;
        }
        rows.push_back(known->second.row);
        built.insert(m_personRows.extract(known));
    }
    m_personRows = std::move(built);
    m_people->apply(std::move(rows));
}

void CallSheetWorkspace::refreshBackground(const CallSheet *sheet)
{
    const bool en = english();
    if (!m_backgroundRows || !sameTable(m_backgroundRows->fields, sheet, backgroundTable)
        || m_backgroundRows->expanded != m_expandedRows || m_backgroundRows->english != en) {
        m_backgroundRows = TableRowSource{tableFields(sheet, backgroundTable), m_expandedRows, en,
                                          tableRowsOf(sheet, backgroundTable,
                                                      pick(en, "Background & atmosphere", "群众演员／背景人物"),
                                                      m_expandedRows)};
    }
    m_background->apply(m_backgroundRows->rows);
}

// Worked out again only when the background rows, the typed total or the language changed.
QString CallSheetWorkspace::backgroundTotalLine() const
{
    const CallSheet *s = sheet();
    if (!s) {
        m_totalLine.reset();
        return {};
    }
    const bool en = english();
    const std::string &typed = (*s)["backgroundTotal"];
    if (!m_totalLine || m_totalLine->english != en || m_totalLine->typed != typed
        || !sameTable(m_totalLine->fields, s, backgroundTable))
        m_totalLine = TotalLineSource{tableFields(s, backgroundTable), typed, en,
                                      q(callsheet::backgroundTotalLine(*s, en))};
    return m_totalLine->line;
}

} // namespace halvo::pages::callsheet

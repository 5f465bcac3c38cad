// The workspace's lists (people, shots, running order, memos, locations, tables), its catalogs
// and the edits that add or change their entries.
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

QVariantList fieldList(const std::vector<CallSheetField> &fields, bool english, const std::string &prefix)
{
    QVariantList list;
    for (const CallSheetField &field : fields)
        list << QVariantMap{{"key", q(prefix + field.key)}, {"title", q(field.label(english))},
                            {"multiline", field.multiline}};
    return list;
}

std::string *personText(CallSheetPerson &person, const QString &property)
{
    static const std::map<QString, std::string CallSheetPerson::*> members = {
        {"role", &CallSheetPerson::role},         {"name", &CallSheetPerson::name},
        {"callTime", &CallSheetPerson::callTime}, {"phone", &CallSheetPerson::phone},
        {"makeup", &CallSheetPerson::makeup},     {"wardrobe", &CallSheetPerson::wardrobe},
        {"ready", &CallSheetPerson::ready},       {"notes", &CallSheetPerson::notes}};
    const auto it = members.find(property);
    return it == members.end() ? nullptr : &(person.*(it->second));
}

QVariantMap personRow(const CallSheet &sheet, const CallSheetPerson &person, bool english, bool expanded)
{
    const QString id = q(person.id.text());
    const std::string departmentKey = CallSheet::personKey(person.id, "department");
    const std::string department = sheet[departmentKey];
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
            {"departmentKey", q(departmentKey)},
            // The menu exists only while the row is open.
            {"departmentOptions", expanded ? options(departmentOptions(department, english)) : QVariantList()},
            {"identity", "call-person-" + id}};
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
        rows.push_back({{"id", id},
                        {"label", q(tableRowLabel(title, ++position, row))},
                        {"expanded", expanded.contains(id)}});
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
    case 2: {
        std::vector<QVariantMap> people;
        for (const CallSheetPerson &person : sheet ? sheet->people : std::vector<CallSheetPerson>())
            people.push_back(personRow(*sheet, person, en, m_expandedPeople.contains(q(person.id.text()))));
        m_people->apply(std::move(people));
        m_background->apply(tableRowsOf(sheet, backgroundTable,
                                        pick(en, "Background & atmosphere", "群众演员／背景人物"), m_expandedRows));
        break;
    }
    case 3:
        m_plans->apply(sheet ? planRows(*sheet, en) : std::vector<QVariantMap>());
        m_advance->apply(tableRowsOf(sheet, advanceTable, pick(en, "Advance schedule", "后续拍摄安排"), m_expandedRows));
        break;
    case 4: m_memos->apply(memoRows(sheet, en)); break;
    default: break;
    }
}

QVariantList CallSheetWorkspace::catalog(const QString &name) const
{
    const bool en = english();
    const std::string text = name.toStdString();
    const auto colon = text.find(':');
    const std::string head = text.substr(0, colon);
    const std::string id = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const std::optional<Uuid> uuid = Uuid::parse(id);
    const auto &sections = CallSheetFields::sections();
    if (head == "day")
        return fieldList(sections[0].fields, en, "");
    if (head == "transport") {
        std::vector<CallSheetField> fields;
        for (const CallSheetField &f : sections[1].fields)
            if (f.key != "location" && f.key != "address")
                fields.push_back(f);
        return fieldList(fields, en, "");
    }
    if (head == "instructions")
        return fieldList(CallSheetFields::instructions(), en, "");
    if (head == "shot" && uuid)
        return fieldList(CallSheetFields::shotDetails(), en, CallSheet::shotKey(*uuid, ""));
    if (head == "cast" && uuid)
        return fieldList(CallSheetFields::castDetails(), en, CallSheet::personKey(*uuid, ""));
    if (head == "plan" && uuid)
        return fieldList(CallSheetFields::planDetails(), en, planKey(*uuid, ""));
    if (head == "details") {
        std::vector<CallSheetField> fields;
        for (const CallSheetField *f : detailFields(std::size_t(std::stoi("0" + id))))
            fields.push_back(*f);
        return fieldList(fields, en, "");
    }
    if (head == backgroundTable && uuid)
        return fieldList(CallSheetFields::backgroundDetails(), en, tableKey(backgroundTable, *uuid, ""));
    if (head == advanceTable && uuid)
        return fieldList(CallSheetFields::advanceDetails(), en, tableKey(advanceTable, *uuid, ""));
    return {};
}

QVariantList CallSheetWorkspace::detailSections() const
{
    QVariantList list;
    const auto &sections = CallSheetFields::sections();
    for (std::size_t section = 2; section <= 4; ++section)
        list << QVariantMap{{"title", q(sections[section].title(english()))},
                            {"fields", catalog("details:" + QString::number(section))}};
    return list;
}

QString CallSheetWorkspace::tableHint(const QString &table) const
{
    return q(callsheet::tableHint(table.toStdString(), english()));
}

void CallSheetWorkspace::setPersonText(const QString &personId, const QString &property, const QString &text)
{
    const std::optional<Uuid> id = Uuid::parse(personId.toStdString());
    if (!id)
        return;
    std::string value = text.toStdString();
    edit([&](CallSheet &sheet) {
        for (CallSheetPerson &person : sheet.people) {
            if (person.id != *id)
                continue;
            if (property == QLatin1String("email"))
                person.setEmail(std::move(value));
            else if (std::string *member = personText(person, property))
                *member = std::move(value);
            return;
        }
    });
}

void CallSheetWorkspace::setPersonCast(const QString &personId, bool cast)
{
    const std::optional<Uuid> id = Uuid::parse(personId.toStdString());
    if (!id)
        return;
    edit([&](CallSheet &sheet) {
        for (CallSheetPerson &person : sheet.people)
            if (person.id == *id) {
                person.isCast = cast;
                return;
            }
    });
}

void CallSheetWorkspace::setExpanded(const QString &group, const QString &id, bool open)
{
    std::set<QString> &set = group == QLatin1String("people") ? m_expandedPeople : m_expandedRows;
    if (open ? !set.insert(id).second : set.erase(id) == 0)
        return;
    refreshRows(sheet());
}

bool CallSheetWorkspace::addThrough(HalvoCreationAction action, const std::function<void(CallSheet &)> &change)
{
    if (!editable() || !m_store || !m_store->acceptCreation(action))
        return false;
    edit(change);
    return true;
}

void CallSheetWorkspace::addPerson()
{
    if (!m_sheetID)
        return;
    const CallSheetPerson person = CallSheetPerson::make();
    if (addThrough(HalvoCreationAction::in(HalvoCreationAction::Kind::callSheetPerson, *m_sheetID),
                   [&](CallSheet &sheet) { sheet.people.push_back(person); }))
        setExpanded("people", q(person.id.text()), true);
}

void CallSheetWorkspace::addPlan()
{
    if (m_sheetID)
        addThrough(HalvoCreationAction::in(HalvoCreationAction::Kind::callSheetPlan, *m_sheetID),
                   [](CallSheet &sheet) { halvo::addPlan(sheet); });
}

void CallSheetWorkspace::addMemo()
{
    if (m_sheetID)
        addThrough(HalvoCreationAction::in(HalvoCreationAction::Kind::callSheetMemo, *m_sheetID),
                   [](CallSheet &sheet) { halvo::addMemo(sheet); });
}

void CallSheetWorkspace::addSite()
{
    if (m_sheetID)
        addThrough(HalvoCreationAction::in(HalvoCreationAction::Kind::callSheetSite, *m_sheetID),
                   [](CallSheet &sheet) { halvo::addSite(sheet); });
}

void CallSheetWorkspace::addRow(const QString &table)
{
    if (!m_sheetID)
        return;
    const std::string name = table.toStdString();
    std::optional<Uuid> added;
    addThrough(HalvoCreationAction::row(*m_sheetID, name),
               [&](CallSheet &sheet) { added = addTableRow(sheet, name); });
    if (added)
        setExpanded("rows", q(added->text()), true);
}

} // namespace halvo::pages::callsheet

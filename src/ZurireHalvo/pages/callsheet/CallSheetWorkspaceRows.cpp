// The workspace's catalogs and the edits that add or change its entries.
#include "CallSheetWorkspace.h"

#include "CallSheetRules.h"

namespace halvo::pages::callsheet {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }

QVariantList fieldList(const std::vector<CallSheetField> &fields, bool english, const std::string &prefix)
{
    QVariantList list;
    for (const CallSheetField &field : fields)
        list << QVariantMap{
            {"key", q(prefix + field.key)}, {"title", q(field.label(english))}, {"multiline", field.multiline}};
    return list;
}

// The text member of a person by its property name (the email has accessors of its own).
template <typename Person>
auto personText(Person &person, const QString &property) -> decltype(&person.name)
{
    static const std::map<QString, std::string CallSheetPerson::*> members = {
        {"role", &CallSheetPerson::role},         {"name", &CallSheetPerson::name},
        {"callTime", &CallSheetPerson::callTime}, {"phone", &CallSheetPerson::phone},
        {"makeup", &CallSheetPerson::makeup},     {"wardrobe", &CallSheetPerson::wardrobe},
        {"ready", &CallSheetPerson::ready},       {"notes", &CallSheetPerson::notes}};
    const auto it = members.find(property);
    return it == members.end() ? nullptr : &(person.*(it->second));
}

} // namespace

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

QString CallSheetWorkspace::personText(const QString &personId, const QString &property) const
{
    const CallSheet *s = sheet();
    const std::optional<Uuid> id = Uuid::parse(personId.toStdString());
    if (!s || !id)
        return {};
    for (const CallSheetPerson &person : s->people) {
        if (person.id != *id)
            continue;
        if (property == QLatin1String("email"))
            return q(person.email());
        if (property == QLatin1String("title"))
            return q(personTitle(person, english()));
        const std::string *member = callsheet::personText(person, property);
        return member ? q(*member) : QString();
    }
    return {};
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
            else if (std::string *member = callsheet::personText(person, property))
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
    addThrough(HalvoCreationAction::row(*m_sheetID, name), [&](CallSheet &sheet) { added = addTableRow(sheet, name); });
    if (added)
        setExpanded("rows", q(added->text()), true);
}

} // namespace halvo::pages::callsheet

#include "CallSheetPeopleSync.h"

#include "model/Text.h"

#include <QString>

#include <algorithm>
#include <map>
#include <set>

namespace halvo {

namespace {

CallSheetPerson rowForPerson(const Uuid &sourceID, bool isCast, std::string role, std::string name,
                             const std::optional<PersonContact> &contact)
{
    CallSheetPerson row = CallSheetPerson::make();
    row.sourceID = sourceID;
    row.isCast = isCast;
    row.role = std::move(role);
    row.name = std::move(name);
    if (contact) {
        row.phone = contact->phone;
        row.setEmail(contact->email);
        row.notes = contact->notes;
    }
    row.syncedContact = contact;
    return row;
}

const HalvoMember *staffMember(const std::vector<HalvoMember> &staff, const std::optional<Uuid> &id)
{
    if (!id)
        return nullptr;
    for (const HalvoMember &member : staff)
        if (member.id == *id)
            return &member;
    return nullptr;
}

bool legacyRoleMatches(const CallSheetPerson &existing, const CallSheetPerson &incoming, const Project &project,
                       const std::vector<HalvoMember> &staff)
{
    const std::string key = matchKey(existing.role);
    if (key.empty() || key == matchKey(incoming.role))
        return true;
    if (incoming.isCast)
        return false;
    if (incoming.sourceID == project.id)
        return key == "导演" || key == "director";
    const HalvoMember *member = staffMember(staff, incoming.sourceID);
    if (!member)
        return false;
    std::vector<std::string> terms{member->title(false), member->title(true)};
    for (HalvoRole role : member->selectedRoles()) {
        if (role == HalvoRole::custom) {
            terms.push_back(member->customRole);
        } else {
            terms.push_back(title(role, false));
            terms.push_back(title(role, true));
        }
    }
    for (const std::string &term : terms)
        if (matchKey(term) == key)
            return true;
    return false;
}

bool rowsMatch(const CallSheetPerson &row, const CallSheetPerson &candidate, const Project &project,
               const std::vector<HalvoMember> &staff)
{
    const std::string name = matchKey(row.name);
    if (name.empty() || name != matchKey(candidate.name) || row.isCast != candidate.isCast)
        return false;
    if (legacyRoleMatches(row, candidate, project, staff))
        return true;
    if (!row.phone.empty() && matchKey(row.phone) == matchKey(candidate.phone))
        return true;
    return row.emailAddress && !row.emailAddress->empty() && matchKey(*row.emailAddress) == matchKey(candidate.email());
}

// A linked row refreshed from the project's row: contact values follow the project only where the
// row still holds what the previous sync copied (or nothing, before any sync).
void refresh(CallSheetPerson &row, const CallSheetPerson &project)
{
    const CallSheetPerson old = row;
    const std::optional<PersonContact> &previous = old.syncedContact;
    const PersonContact incoming = project.syncedContact.value_or(PersonContact{});
    const auto follows = [&](const std::string &value, std::string PersonContact::*field) {
        return previous ? value == (*previous).*field : value.empty();
    };
    row.name = project.name;
    row.role = project.role;
    row.isCast = project.isCast;
    if (follows(old.phone, &PersonContact::phone))
        row.phone = incoming.phone;
    if (follows(old.email(), &PersonContact::email))
        row.setEmail(incoming.email);
    if (follows(old.notes, &PersonContact::notes))
        row.notes = incoming.notes;
    if (project.syncedContact || previous)
        row.syncedContact = incoming;
    else
        row.syncedContact.reset();
}

} // namespace

std::string matchKey(std::string_view text)
{
    const std::string_view trimmed = Text::trimmed(text);
    return QString::fromUtf8(trimmed.data(), qsizetype(trimmed.size()))
        .normalized(QString::NormalizationForm_C)
        .toLower()
        .toStdString();
}

void addProjectPeople(CallSheet &sheet, const Project &project, bool english)
{
    std::set<Uuid> linked;
    for (const CallSheetPerson &row : sheet.people)
        if (row.sourceID)
            linked.insert(*row.sourceID);
    if (!Text::isBlank(project.director) && linked.insert(project.id).second)
        sheet.people.push_back(rowForPerson(project.id, false, english ? "Director" : "导演", project.director,
                                            project.directorContact()));
    for (const HalvoMember &member : project.halvo())
        if (!Text::isBlank(member.name) && linked.insert(member.id).second)
            sheet.people.push_back(
                rowForPerson(member.id, false, member.title(english), member.name, member.contact()));
    for (const CastMember &member : project.cast())
        if (!Text::isBlank(member.actor) && linked.insert(member.id).second)
            sheet.people.push_back(rowForPerson(member.id, true, member.character, member.actor, member.contact()));
}

CallSheet newForProject(const Project &project, Date date, bool english)
{
    CallSheet sheet = CallSheet::make(date);
    sheet.set("version", english ? "Draft" : "草稿");
    const std::vector<CallSheet> stored = project.callSheets();
    if (stored.empty()) {
        addProjectPeople(sheet, project, english);
        return sheet;
    }
    for (const CallSheetPerson &earlier : stored.back().people) {
        CallSheetPerson row = earlier;
        row.id = Uuid::random();
        row.callTime.clear();
        row.makeup.clear();
        row.wardrobe.clear();
        row.ready.clear();
        row.notes = earlier.syncedContact ? earlier.syncedContact->notes : std::string();
        sheet.people.push_back(std::move(row));
    }
    syncProjectPeople(sheet, project, english);
    return sheet;
}

CallSheetSyncResult syncProjectPeople(CallSheet &sheet, const Project &project, bool english)
{
    CallSheetSyncResult result;
    const std::vector<CallSheetPerson> before = sheet.people;
    const std::vector<HalvoMember> staff = project.halvo();

    CallSheet scratch = CallSheet::make(sheet.date);
    addProjectPeople(scratch, project, english);
    const std::vector<CallSheetPerson> projectPeople = scratch.people;
    std::set<Uuid> projectIDs;
    for (const CallSheetPerson &row : projectPeople)
        projectIDs.insert(*row.sourceID);

    // Day-only rows that match exactly one project person become that person's rows.
    for (CallSheetPerson &row : sheet.people) {
        if (row.sourceID)
            continue;
        const CallSheetPerson *candidate = nullptr;
        int count = 0;
        for (const CallSheetPerson &projectRow : projectPeople) {
            if (rowsMatch(row, projectRow, project, staff)) {
                candidate = &projectRow;
                ++count;
            }
        }
        if (count == 1)
            row.sourceID = candidate->sourceID;
    }
    const std::vector<CallSheetPerson> associated = sheet.people;

    std::vector<CallSheetPerson> kept;
    for (CallSheetPerson &row : sheet.people) {
        if (row.sourceID && !projectIDs.count(*row.sourceID))
            ++result.removed;
        else
            kept.push_back(std::move(row));
    }
    sheet.people = std::move(kept);

    for (const CallSheetPerson &projectRow : projectPeople) {
        result.merged += std::int64_t(sheet.coalescePeople(*projectRow.sourceID, english));
        auto row = std::find_if(sheet.people.begin(), sheet.people.end(),
                                [&](const CallSheetPerson &r) { return r.sourceID == projectRow.sourceID; });
        if (row == sheet.people.end())
            sheet.people.push_back(projectRow);
        else
            refresh(*row, projectRow);
    }

    std::map<Uuid, const CallSheetPerson *> earlier;
    for (const CallSheetPerson &row : before)
        earlier.emplace(row.id, &row);
    for (const CallSheetPerson &row : sheet.people) {
        const auto it = earlier.find(row.id);
        if (it == earlier.end())
            ++result.added;
        else if (!(*it->second == row))
            ++result.updated;
    }
    result.details = CallSheetSyncDetail::make(before, associated, sheet.people, projectPeople);
    return result;
}

} // namespace halvo

#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetFields.h"
#include "callsheet/CallSheetPeopleSync.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace halvo {
namespace {

using Kind = CallSheetSyncDetail::Kind;

// Director Ann (phone 555-0100), staff Bo (gaffer and grip, no contact), cast Lily played by Cy.
struct Crew {
    Project project = Project::make("Feature");
    Uuid bo;
    Uuid cy;

    Crew()
    {
        project.director = "Ann";
        project.setDirectorPhone("555-0100");
        HalvoMember member = HalvoMember::make(HalvoRole::gaffer, "Bo");
        member.setSelectedRoles({HalvoRole::gaffer, HalvoRole::grip});
        bo = member.id;
        project.setHalvo({member});
        CastMember cast = CastMember::make("Lily", "Cy");
        cy = cast.id;
        project.setCast({cast});
    }

    HalvoMember &staff(const Uuid &id)
    {
        for (HalvoMember &member : *project.halvoMembers)
            if (member.id == id)
                return member;
        throw std::logic_error("no such member");
    }
    Uuid addStaff(HalvoRole role, const std::string &name)
    {
        HalvoMember member = HalvoMember::make(role, name);
        project.halvoMembers->push_back(member);
        return member.id;
    }
};

CallSheet synced(Crew &crew, bool english = true)
{
    CallSheet sheet = CallSheet::make(Date{});
    addProjectPeople(sheet, crew.project, english);
    return sheet;
}

CallSheetPerson *rowOf(CallSheet &sheet, const Uuid &source)
{
    for (CallSheetPerson &row : sheet.people)
        if (row.sourceID == source)
            return &row;
    return nullptr;
}

const CallSheetSyncDetail *detailOf(const CallSheetSyncResult &result, const Uuid &rowID)
{
    for (const CallSheetSyncDetail &detail : result.details)
        if (detail.id() == rowID)
            return &detail;
    return nullptr;
}

CallSheetPerson dayOnly(const std::string &name, const std::string &role, bool isCast = false)
{
    CallSheetPerson row = CallSheetPerson::make();
    row.name = name;
    row.role = role;
    row.isCast = isCast;
    return row;
}

// ---- rows from the project ----

TEST(CallSheetProjectPeople, RowsForDirectorStaffAndCast)
{
    Crew crew;
    const CallSheet sheet = synced(crew, true);
    ASSERT_EQ(sheet.people.size(), 3u);
    const CallSheetPerson &ann = sheet.people[0];
    EXPECT_EQ(ann.sourceID, crew.project.id);
    EXPECT_FALSE(ann.isCast);
    EXPECT_EQ(ann.role, "Director");
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.phone, "555-0100");
    EXPECT_FALSE(ann.emailAddress);
    EXPECT_EQ(ann.notes, "");
    EXPECT_EQ(ann.syncedContact, (PersonContact{"555-0100", "", ""}));
    EXPECT_EQ(ann.callTime + ann.makeup + ann.wardrobe + ann.ready, "");

    const CallSheetPerson &bo = sheet.people[1];
    EXPECT_EQ(bo.sourceID, crew.bo);
    EXPECT_EQ(bo.role, "Gaffer / Grip");
    EXPECT_FALSE(bo.syncedContact);
    EXPECT_EQ(bo.phone, "");
    EXPECT_FALSE(bo.emailAddress);

    const CallSheetPerson &cy = sheet.people[2];
    EXPECT_TRUE(cy.isCast);
    EXPECT_EQ(cy.role, "Lily");
    EXPECT_EQ(cy.name, "Cy");
    EXPECT_EQ(cy.sourceID, crew.cy);
    EXPECT_NE(ann.id, bo.id);

    const CallSheet chinese = synced(crew, false);
    EXPECT_EQ(chinese.people[0].role, "导演");
    EXPECT_EQ(chinese.people[1].role, "灯光师 / 器械师");
}

TEST(CallSheetProjectPeople, NamesDecideWhoGetsARow)
{
    Crew crew;
    crew.project.director = " \n ";
    crew.staff(crew.bo).name = "\u3000";
    CastMember noCharacter = CastMember::make("", "Dee");
    CastMember noActor = CastMember::make("Ghost", " ");
    crew.project.castMembers->push_back(noCharacter);
    crew.project.castMembers->push_back(noActor);
    crew.project.castMembers->push_back(noCharacter); // listed twice under one id
    CallSheet sheet = synced(crew);
    ASSERT_EQ(sheet.people.size(), 2u);
    EXPECT_EQ(sheet.people[0].name, "Cy");
    EXPECT_EQ(sheet.people[1].name, "Dee");
    EXPECT_EQ(sheet.people[1].role, "");

    crew.project.director = " Ann ";
    CallSheet named = synced(crew);
    EXPECT_EQ(named.people[0].name, " Ann ");
}

TEST(CallSheetProjectPeople, LinkedPeopleAreNotAddedAgain)
{
    Crew crew;
    CallSheet sheet = synced(crew);
    const CallSheet once = sheet;
    addProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(sheet, once);

    CallSheet renamed = CallSheet::make(Date{});
    CallSheetPerson director = CallSheetPerson::make();
    director.sourceID = crew.project.id;
    director.name = "Someone else";
    renamed.people.push_back(director);
    renamed.set("notes", "kept");
    addProjectPeople(renamed, crew.project, true);
    ASSERT_EQ(renamed.people.size(), 3u);
    EXPECT_EQ(renamed.people[0], director);
    EXPECT_EQ(renamed.fields, (std::map<std::string, std::string>{{"notes", "kept"}}));
}

TEST(CallSheetProjectPeople, ContactTextsAreNotTrimmed)
{
    Crew crew;
    crew.staff(crew.bo).setNotes(" ");
    const CallSheet sheet = synced(crew);
    EXPECT_EQ(sheet.people[1].syncedContact, (PersonContact{"", "", " "}));
    EXPECT_EQ(sheet.people[1].notes, " ");
    crew.staff(crew.bo).setEmail("bo@example.com");
    EXPECT_EQ(synced(crew).people[1].emailAddress, "bo@example.com");
}

// ---- a new shoot day ----

TEST(CallSheetNewForProject, FirstSheetStartsFromTheProject)
{
    Crew crew;
    const Date when = test::at("2025-05-03T09:41:27Z");
    for (bool english : {true, false}) {
        const CallSheet sheet = newForProject(crew.project, when, english);
        EXPECT_EQ(sheet.date, when);
        EXPECT_EQ(sheet.timeZoneID, QTimeZone::systemTimeZoneId().toStdString());
        EXPECT_EQ(sheet.fields, (std::map<std::string, std::string>{{"version", english ? "Draft" : "草稿"}}));
        ASSERT_EQ(sheet.people.size(), 3u);
        EXPECT_EQ(sheet.people[0].role, english ? "Director" : "导演");
    }
}

TEST(CallSheetNewForProject, LaterSheetsInheritTheLastStoredSheet)
{
    Crew crew;
    crew.staff(crew.bo).setNotes("Bring ladder");
    CallSheet may12 = synced(crew);
    may12.date = test::at("2025-05-12T12:00:00Z");
    CallSheet may3 = synced(crew);
    may3.date = test::at("2025-05-03T12:00:00Z");
    CallSheetPerson &bo = *rowOf(may3, crew.bo);
    bo.callTime = "06:30";
    bo.makeup = "07:00";
    bo.wardrobe = "07:10";
    bo.ready = "07:20";
    bo.notes = "Typed on 3 May";
    bo.phone = "555-0177"; // typed on the sheet, differs from the baseline
    rowOf(may3, crew.cy)->notes = "Only on 3 May";
    may3.people.push_back(dayOnly("Guest", "Runner"));
    may3.people.back().notes = "Typed for the guest";
    may3.set(CallSheet::personKey(bo.id, "castID"), "12");
    crew.project.setCallSheets({may12, may3});

    const Uuid added = crew.addStaff(HalvoRole::soundMixer, "Dee");
    const CallSheet sheet = newForProject(crew.project, Date::now(), true);
    ASSERT_EQ(sheet.people.size(), 5u);
    const CallSheetPerson &inherited = sheet.people[1];
    EXPECT_EQ(inherited.sourceID, crew.bo);
    EXPECT_NE(inherited.id, bo.id);
    EXPECT_EQ(inherited.callTime + inherited.makeup + inherited.wardrobe + inherited.ready, "");
    EXPECT_EQ(inherited.notes, "Bring ladder");
    EXPECT_EQ(inherited.phone, "555-0177");
    EXPECT_EQ(sheet.people[2].notes, "");
    EXPECT_EQ(sheet.people[3].name, "Guest");
    EXPECT_EQ(sheet.people[3].notes, "");
    EXPECT_EQ(sheet.people[4].sourceID, added);
    EXPECT_EQ(sheet.fields, (std::map<std::string, std::string>{{"version", "Draft"}}));

    // A member removed since the last sheet is not inherited.
    crew.project.halvoMembers->erase(crew.project.halvoMembers->begin());
    const CallSheet without = newForProject(crew.project, Date::now(), true);
    for (const CallSheetPerson &row : without.people)
        EXPECT_NE(row.sourceID, crew.bo);
}

// ---- people sync ----

TEST(CallSheetPeopleSync, SecondRunChangesNothing)
{
    Crew crew;
    CallSheet sheet = CallSheet::make(Date{});
    sheet.people.push_back(dayOnly("Guest", "Runner"));
    const CallSheetSyncResult first = syncProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(first.added, 3);
    EXPECT_TRUE(first.changed());
    const CallSheet afterFirst = sheet;
    const CallSheetSyncResult second = syncProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(sheet, afterFirst);
    EXPECT_EQ(second.added + second.updated + second.removed + second.merged, 0);
    EXPECT_FALSE(second.changed());
    ASSERT_EQ(second.details.size(), 4u);
    for (const CallSheetSyncDetail &detail : second.details)
        EXPECT_TRUE(detail.kind == Kind::unchanged || detail.kind == Kind::dayOnly);
    EXPECT_EQ(second.details[0].kind, Kind::dayOnly);
}

TEST(CallSheetPeopleSync, ProjectContactChangesFollowOnlyUneditedValues)
{
    Crew crew;
    crew.staff(crew.bo).setPhone("555-0100");
    crew.staff(crew.bo).setNotes("Project notes");
    CallSheet sheet = synced(crew);
    CallSheetPerson &row = *rowOf(sheet, crew.bo);
    row.callTime = "08:30";
    row.notes = "Edited on the sheet";
    CallSheet edited = sheet;
    rowOf(edited, crew.bo)->phone = "555-0199";

    crew.staff(crew.bo).setPhone("555-0111");
    crew.staff(crew.bo).setNotes("New project notes");
    const CallSheetSyncResult result = syncProjectPeople(sheet, crew.project, true);
    const CallSheetPerson &followed = *rowOf(sheet, crew.bo);
    EXPECT_EQ(followed.phone, "555-0111");
    EXPECT_EQ(followed.notes, "Edited on the sheet");
    EXPECT_EQ(followed.callTime, "08:30");
    EXPECT_EQ(followed.syncedContact, (PersonContact{"555-0111", "", "New project notes"}));
    EXPECT_EQ(result.updated, 1);

    const CallSheetSyncResult kept = syncProjectPeople(edited, crew.project, true);
    const CallSheetPerson &own = *rowOf(edited, crew.bo);
    EXPECT_EQ(own.phone, "555-0199");
    EXPECT_EQ(own.syncedContact->phone, "555-0111");
    const CallSheetSyncDetail *detail = detailOf(kept, own.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->kind, Kind::updated);
    using Change = CallSheetSyncDetail::FieldChange;
    using Field = CallSheetSyncDetail::Field;
    EXPECT_EQ(detail->keptContacts(), (std::vector<Change>{{Field::phone, "555-0111", "555-0199"},
                                                           {Field::notes, "New project notes", "Edited on the sheet"}}));
    EXPECT_EQ(detail->changes(), (std::vector<Change>{}));
    EXPECT_EQ(detail->dailyArrangements(), (std::vector<Field>{Field::callTime}));
}

TEST(CallSheetPeopleSync, RowsWithoutBaseline)
{
    Crew crew;
    crew.staff(crew.bo).setPhone("555-0100");
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson empty = dayOnly("Bo", "");
    empty.sourceID = crew.bo;
    CallSheet typed = sheet;
    sheet.people.push_back(empty);
    empty.phone = "555-0123";
    typed.people.push_back(empty);

    syncProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(rowOf(sheet, crew.bo)->phone, "555-0100");
    syncProjectPeople(typed, crew.project, true);
    EXPECT_EQ(rowOf(typed, crew.bo)->phone, "555-0123");
    EXPECT_EQ(rowOf(typed, crew.bo)->syncedContact, (PersonContact{"555-0100", "", ""}));
}

TEST(CallSheetPeopleSync, ClearedProjectContact)
{
    Crew crew;
    crew.staff(crew.bo).setPhone("555-0100");
    crew.staff(crew.bo).setEmail("bo@example.com");
    crew.staff(crew.bo).setNotes("n");
    CallSheet sheet = synced(crew);
    CallSheetPerson never = dayOnly("Never", "");
    const Uuid other = crew.addStaff(HalvoRole::grip, "Ed");
    never.sourceID = other;
    never.role = "Grip";
    sheet.people.push_back(never);

    crew.staff(crew.bo).setPhone("");
    crew.staff(crew.bo).setEmail("");
    crew.staff(crew.bo).setNotes("");
    syncProjectPeople(sheet, crew.project, true);
    const CallSheetPerson &bo = *rowOf(sheet, crew.bo);
    EXPECT_EQ(bo.phone, "");
    EXPECT_FALSE(bo.emailAddress);
    EXPECT_EQ(bo.notes, "");
    EXPECT_EQ(bo.syncedContact, (PersonContact{"", "", ""}));
    EXPECT_FALSE(rowOf(sheet, other)->syncedContact);
}

TEST(CallSheetPeopleSync, DepartedPeopleAreRemoved)
{
    for (bool clearName : {false, true}) {
        Crew crew;
        CallSheet sheet = synced(crew);
        sheet.people.push_back(dayOnly("Guest", ""));
        const Uuid boRow = rowOf(sheet, crew.bo)->id;
        if (clearName)
            crew.staff(crew.bo).name = "  ";
        else
            crew.project.halvoMembers->clear();
        const CallSheetSyncResult result = syncProjectPeople(sheet, crew.project, true);
        EXPECT_EQ(result.removed, 1);
        EXPECT_EQ(result.added, 0);
        EXPECT_EQ(result.updated, 0);
        EXPECT_EQ(result.merged, 0);
        EXPECT_FALSE(rowOf(sheet, crew.bo));
        EXPECT_EQ(sheet.people.size(), 3u);
        ASSERT_EQ(result.details.size(), 4u);
        const CallSheetSyncDetail &removed = result.details.back();
        EXPECT_EQ(removed.kind, Kind::removed);
        EXPECT_EQ(removed.id(), boRow);
        EXPECT_EQ(removed.person().id, boRow);
        EXPECT_EQ(removed.before.size(), 1u);
        EXPECT_FALSE(removed.after);
        EXPECT_FALSE(removed.projectPerson);
        EXPECT_TRUE(removed.changes().empty());
        EXPECT_TRUE(removed.keptContacts().empty());
        EXPECT_TRUE(removed.dailyArrangements().empty());
    }
}

TEST(CallSheetPeopleSync, ProjectWithoutPeopleKeepsOnlyDayOnlyRows)
{
    Crew crew;
    CallSheet sheet = synced(crew);
    sheet.people.insert(sheet.people.begin() + 1, dayOnly("Guest", "Runner"));
    Project empty = Project::make("Empty");
    empty.id = crew.project.id;
    const CallSheetSyncResult result = syncProjectPeople(sheet, empty, true);
    EXPECT_EQ(result.removed, 3);
    ASSERT_EQ(sheet.people.size(), 1u);
    EXPECT_EQ(sheet.people[0].name, "Guest");
}

TEST(CallSheetPeopleSync, DuplicatedPersonIsMergedIntoTheFirstRow)
{
    Crew crew;
    HalvoMember &bo = crew.staff(crew.bo);
    bo.setSelectedRoles({HalvoRole::gaffer, HalvoRole::cinematographer});
    CallSheet sheet = synced(crew);
    CallSheetPerson copy = *rowOf(sheet, crew.bo);
    copy.id = Uuid::random();
    copy.sourceID.reset();
    copy.role = "摄影指导";
    copy.callTime = "06:30";
    copy.notes = "Typed on the sheet";
    sheet.people.insert(sheet.people.begin() + 1, copy); // before the linked row
    const CallSheetPerson linked = *rowOf(sheet, crew.bo);
    sheet.set(CallSheet::personKey(linked.id, "castID"), "7");

    const CallSheetSyncResult result = syncProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(result.merged, 1);
    EXPECT_EQ(result.removed, 0);
    EXPECT_EQ(result.added, 0);
    ASSERT_EQ(sheet.people.size(), 3u);
    const CallSheetPerson &kept = sheet.people[1];
    EXPECT_EQ(kept.id, copy.id);
    EXPECT_EQ(kept.sourceID, crew.bo);
    EXPECT_EQ(kept.role, "Gaffer / Director of photography");
    EXPECT_EQ(kept.callTime, "06:30");
    EXPECT_EQ(kept.notes, "Typed on the sheet");
    EXPECT_EQ(sheet[CallSheet::personKey(kept.id, "castID")], "7");

    const CallSheetSyncDetail *detail = detailOf(result, copy.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->kind, Kind::updated);
    ASSERT_EQ(detail->before.size(), 2u);
    EXPECT_FALSE(detail->before[0].sourceID);
    EXPECT_EQ(detail->before[1].id, linked.id);
    EXPECT_EQ(detail->merged(), 1);
    EXPECT_TRUE(detail->linkedLegacy);
    using Field = CallSheetSyncDetail::Field;
    EXPECT_EQ(detail->dailyArrangements(), (std::vector<Field>{Field::callTime}));
    EXPECT_EQ(result.details.size(), 3u);
}

TEST(CallSheetPeopleSync, LinkingDayOnlyRows)
{
    struct Case {
        const char *what;
        CallSheetPerson row;
        std::optional<int> linksTo; // 0 director, 1 Bo, 2 Cy
    };
    Crew crew;
    crew.staff(crew.bo).setPhone("555-0200");
    crew.staff(crew.bo).setEmail("bo@example.com");
    const auto withPhone = [](CallSheetPerson row, const char *phone) {
        row.phone = phone;
        return row;
    };
    const auto withEmail = [](CallSheetPerson row, const char *email) {
        row.setEmail(email);
        return row;
    };
    const std::vector<Case> cases{
        {"same name, empty role", dayOnly("Bo", ""), 1},
        {"role in either language", dayOnly("Bo", "器械师"), 1},
        {"display role in English", dayOnly("Bo", "gaffer / grip"), 1},
        {"other role, no contact", dayOnly("Bo", "Editor"), std::nullopt},
        {"other role, same phone with spaces", withPhone(dayOnly("Bo", "Editor"), " 555-0200 "), 1},
        {"other role, same e-mail in capitals", withEmail(dayOnly("Bo", "Editor"), "BO@example.com"), 1},
        {"case, spaces and decomposed accents", withPhone(dayOnly(" bO\n", "Editor"), "555-0200"), 1},
        {"empty name", dayOnly("", ""), std::nullopt},
        {"name of spaces", dayOnly("  ", ""), std::nullopt},
        {"cast row never links to staff", dayOnly("Bo", "", true), std::nullopt},
        {"staff row never links to cast", dayOnly("Cy", ""), std::nullopt},
        {"cast row with the character", dayOnly("Cy", "lily", true), 2},
        {"cast row with another character", dayOnly("Cy", "Rose", true), std::nullopt},
        {"director in English", dayOnly("ann", "DIRECTOR"), 0},
        {"director in Chinese", dayOnly("Ann", "导演"), 0},
        {"director with another role", dayOnly("Ann", "Producer"), std::nullopt},
    };
    const std::vector<Uuid> sources{crew.project.id, crew.bo, crew.cy};
    for (const Case &c : cases) {
        CallSheet sheet = CallSheet::make(Date{});
        sheet.people.push_back(c.row);
        syncProjectPeople(sheet, crew.project, true);
        const CallSheetPerson &row = sheet.people.front();
        EXPECT_EQ(row.id, c.row.id) << c.what;
        if (c.linksTo) {
            EXPECT_EQ(row.sourceID, sources[std::size_t(*c.linksTo)]) << c.what;
        } else {
            EXPECT_FALSE(row.sourceID) << c.what;
        }
    }
}

TEST(CallSheetPeopleSync, ComposedAndDecomposedNamesMatch)
{
    Crew crew;
    crew.staff(crew.bo).name = "Jos\u00E9";
    crew.staff(crew.bo).setPhone("555-0200");
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson row = dayOnly("JOSE\u0301", "Editor");
    row.phone = "555-0200";
    sheet.people.push_back(row);
    syncProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(sheet.people.front().sourceID, crew.bo);
    EXPECT_EQ(sheet.people.front().name, "Jos\u00E9");
}

TEST(CallSheetPeopleSync, AmbiguousNamesStayDayOnly)
{
    Crew crew;
    crew.addStaff(HalvoRole::editor, "Bo");
    CallSheet sheet = CallSheet::make(Date{});
    sheet.people.push_back(dayOnly("Bo", ""));
    const CallSheetSyncResult result = syncProjectPeople(sheet, crew.project, true);
    EXPECT_FALSE(sheet.people.front().sourceID);
    EXPECT_EQ(sheet.people.front().name, "Bo");
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.merged, 0);
    EXPECT_EQ(result.details.front().kind, Kind::dayOnly);
}

TEST(CallSheetPeopleSync, NewPeopleAreAppendedInProjectOrder)
{
    Crew crew;
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson cast = dayOnly("Cy", "Lily", true);
    cast.sourceID = crew.cy;
    sheet.people = {dayOnly("Guest", "Runner"), cast};
    const Uuid dee = crew.addStaff(HalvoRole::editor, "Dee");
    const CallSheetSyncResult result = syncProjectPeople(sheet, crew.project, true);
    ASSERT_EQ(sheet.people.size(), 5u);
    EXPECT_EQ(sheet.people[0].name, "Guest");
    EXPECT_EQ(sheet.people[1].sourceID, crew.cy);
    EXPECT_EQ(sheet.people[2].sourceID, crew.project.id);
    EXPECT_EQ(sheet.people[3].sourceID, crew.bo);
    EXPECT_EQ(sheet.people[4].sourceID, dee);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.updated, 0); // the cast row already holds what the project gives
}

TEST(CallSheetPeopleSync, DirectorRoleFollowsTheLanguageOfTheLastSync)
{
    Crew crew;
    CallSheet sheet = CallSheet::make(Date{});
    syncProjectPeople(sheet, crew.project, true);
    EXPECT_EQ(sheet.people[0].role, "Director");
    const CallSheetSyncResult result = syncProjectPeople(sheet, crew.project, false);
    EXPECT_EQ(sheet.people[0].role, "导演");
    EXPECT_EQ(sheet.people[1].role, "灯光师 / 器械师");
    using Change = CallSheetSyncDetail::FieldChange;
    EXPECT_EQ(result.details[0].kind, Kind::updated);
    EXPECT_EQ(result.details[0].changes(),
              (std::vector<Change>{{CallSheetSyncDetail::Field::role, "Director", "导演"}}));
}

TEST(CallSheetPeopleSync, ExtraLabelsOfAMergeComeFromTheCastCatalog)
{
    for (bool english : {true, false}) {
        const Uuid person = Uuid::random();
        CallSheet sheet = CallSheet::make(Date{});
        CallSheetPerson first = CallSheetPerson::make();
        first.sourceID = person;
        CallSheetPerson second = first;
        second.id = Uuid::random();
        sheet.people = {first, second};
        std::string expected;
        for (const CallSheetField &field : CallSheetFields::castDetails()) {
            sheet.set(CallSheet::personKey(first.id, field.key), "kept");
            sheet.set(CallSheet::personKey(second.id, field.key), "other");
            expected += (expected.empty() ? "" : "\n") + field.label(english) + ": other";
        }
        EXPECT_EQ(sheet.coalescePeople(person, english), 1u);
        EXPECT_EQ(sheet.people.at(0).notes, expected);
    }
}

} // namespace
} // namespace halvo

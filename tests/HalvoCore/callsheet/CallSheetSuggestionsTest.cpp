#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetSites.h"
#include "callsheet/CallSheetSuggestions.h"

#include <gtest/gtest.h>

namespace halvo {
namespace {

using Strings = std::vector<std::string>;
using CallSheetSuggestions::matches;
using CallSheetSuggestions::values;

TEST(CallSheetSuggestions, BlankTypedTextGivesNothing)
{
    for (const char *typed : {"", "  ", " \n\t\u3000"})
        EXPECT_TRUE(matches(typed, {"a", " ", "anything"}, 5).empty()) << typed;
}

TEST(CallSheetSuggestions, RepeatsThatDifferInCaseOrDiacriticsFoldTogether)
{
    EXPECT_EQ(matches("caf", {"Café", "cafe ", "CAFÉ"}, 5), (Strings{"Café"}));
    EXPECT_EQ(matches("  CAF\n", {"\tcafe", "Café"}, 5), (Strings{"cafe"}));
}

TEST(CallSheetSuggestions, PrefixMatchesFirstThenNaturalOrder)
{
    EXPECT_EQ(matches("st", {"Main st", "Studio B", "Stage A"}, 5), (Strings{"Stage A", "Studio B", "Main st"}));
    EXPECT_EQ(matches("stage", {"Stage 10", "Stage 2"}, 5), (Strings{"Stage 2", "Stage 10"}));
    EXPECT_EQ(matches("b", {"lab 10", "Bay 3", "lab 9", "bay 12"}, 5), (Strings{"Bay 3", "bay 12", "lab 9", "lab 10"}));
}

TEST(CallSheetSuggestions, LengthLimitInCharacters)
{
    std::string fits = "x";
    for (int i = 0; i < 499; ++i)
        fits += "é"; // 500 characters, 999 bytes
    std::string tooLong = fits + "y";
    EXPECT_EQ(matches("x", {fits}, 5), (Strings{fits}));
    EXPECT_TRUE(matches("x", {tooLong}, 5).empty());
}

TEST(CallSheetSuggestions, LimitAndEmptyCandidates)
{
    const Strings eight{"a8", "a7", "a6", "a5", "a4", "a3", "a2", "a1"};
    EXPECT_EQ(matches("a", eight, 5), (Strings{"a1", "a2", "a3", "a4", "a5"}));
    EXPECT_TRUE(matches("a", eight, 0).empty());
    EXPECT_EQ(matches("a", {"", "  ", "a"}, 5), (Strings{"a"}));
    EXPECT_EQ(matches("Stage", {"Stage"}, 5), (Strings{"Stage"}));
}

// A project with a director, two staff, one cast member, one shot and two sheets.
Project sampleProject()
{
    Project project = Project::make("Feature");
    project.director = "Ann";
    project.setDirectorPhone("555-0001");
    HalvoMember bo = HalvoMember::make(HalvoRole::gaffer, "Bo");
    bo.setSelectedRoles({HalvoRole::gaffer, HalvoRole::grip});
    bo.setPhone("555-0002");
    HalvoMember cy = HalvoMember::make(HalvoRole::custom, "Cy", "Drone pilot");
    project.setHalvo({bo, cy});
    CastMember lily = CastMember::make("Lily", "Dee");
    lily.setEmail("dee@example.com");
    project.setCast({lily});
    Act act = Act::make("One");
    act.shots.push_back(Shot::make("01", "Opening crane", {}));
    project.acts.push_back(act);

    CallSheet first = CallSheet::make(Date{});
    first.set("location", "Dock 4");
    first.set("address", "4 Dock Rd");
    first.set("generalCall", "07:00");
    first.set("notes", "Bring coats");
    const Uuid plan = addPlan(first);
    first.set(planKey(plan, "event"), "Load in");
    first.set(planKey(plan, "address"), "Gate B");
    first.set(planKey(plan, "people"), "Grips");
    first.set(planKey(plan, "notes"), "Early");
    const Uuid memo = addMemo(first);
    first.set(memoTextKey(memo), "Memo text");
    CallSheetPerson row = CallSheetPerson::make();
    row.name = "Eve";
    row.role = "Runner";
    row.phone = "555-0003";
    row.setEmail("eve@example.com");
    row.notes = "Has van";
    first.people.push_back(row);

    CallSheet second = CallSheet::make(Date{});
    const Uuid site = addSite(second);
    second.set(siteKey(second, site, "name"), "Warehouse");
    second.set(siteKey(second, site, "address"), "9 Yard Ln");
    second.set("generalCall", "06:30");
    project.setCallSheets({first, second});
    return project;
}

TEST(CallSheetSuggestions, CandidatesOfTheNamedKinds)
{
    const Project project = sampleProject();
    EXPECT_EQ(values(project, "name"), (Strings{"Eve", "Bo", "Cy", "Dee", "Ann"}));
    EXPECT_EQ(values(project, "role"), (Strings{"Runner", "灯光师 / 器械师", "Drone pilot", "Lily"}));
    EXPECT_EQ(values(project, "phone"), (Strings{"555-0003", "555-0002", "", "", "555-0001"}));
    EXPECT_EQ(values(project, "email"), (Strings{"eve@example.com", "", "", "dee@example.com", ""}));
    EXPECT_EQ(values(project, "address"), (Strings{"4 Dock Rd", "Gate B", "", "9 Yard Ln"}));
    EXPECT_EQ(values(project, "siteName"), (Strings{"Dock 4", "", "Warehouse"}));
    EXPECT_EQ(values(project, "event"), (Strings{"Load in", "Opening crane"}));
    EXPECT_EQ(values(project, "people"), (Strings{"Grips", "Eve", "Dee", "Bo", "Cy"}));
    EXPECT_EQ(values(project, "notes"), (Strings{"Bring coats", "Memo text", "Early", "Has van", ""}));
}

TEST(CallSheetSuggestions, CandidatesOfAPlainField)
{
    const Project project = sampleProject();
    // Per sheet: the field, then each location's and each entry's value of that key.
    EXPECT_EQ(values(project, "generalCall"), (Strings{"07:00", "", "", "06:30", "", ""}));
    EXPECT_EQ(matches("0", values(project, "generalCall"), 5), (Strings{"06:30", "07:00"}));
}

TEST(CallSheetSuggestions, DirectorAndRepeatedNames)
{
    Project project = sampleProject();
    EXPECT_EQ(matches("an", values(project, "name"), 5), (Strings{"Ann"}));
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson row = CallSheetPerson::make();
    row.name = "Bo";
    sheet.people.push_back(row);
    project.setCallSheets({sheet});
    EXPECT_EQ(matches("bo", values(project, "name"), 5), (Strings{"Bo"}));
}

TEST(CallSheetSuggestions, EmptyProjectGivesOnlyTheDirectorSlots)
{
    const Project project = Project::make("Empty");
    EXPECT_EQ(values(project, "name"), (Strings{""}));
    EXPECT_EQ(values(project, "phone"), (Strings{""}));
    EXPECT_TRUE(values(project, "address").empty());
    EXPECT_TRUE(values(project, "generalCall").empty());
}

} // namespace
} // namespace halvo

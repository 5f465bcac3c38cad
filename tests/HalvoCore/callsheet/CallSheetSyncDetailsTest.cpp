#include "CallSheetTestSupport.h"
#include "callsheet/CallSheetPeopleSync.h"
#include "callsheet/CallSheetSyncDetails.h"
#include "model/Codec.h"
#include "model/HalvoError.h"

#include <gtest/gtest.h>

namespace halvo {
namespace {

using Detail = CallSheetSyncDetail;
using Field = CallSheetSyncDetail::Field;
using Kind = CallSheetSyncDetail::Kind;
using Change = CallSheetSyncDetail::FieldChange;

TEST(CallSheetSyncResult, ChangedWhenAnyCountIsAboveZero)
{
    CallSheetSyncResult result;
    EXPECT_FALSE(result.changed());
    result.merged = 1;
    EXPECT_TRUE(result.changed());
    EXPECT_NE(result, CallSheetSyncResult{});
}

TEST(CallSheetSyncDetail, FieldsTitlesAndRawValues)
{
    const std::vector<std::tuple<Field, const char *, const char *, const char *>> expected{
        {Field::name, "name", "姓名", "Name"},
        {Field::role, "role", "角色／职位", "Character / role"},
        {Field::isCast, "isCast", "演员", "Cast member"},
        {Field::phone, "phone", "电话", "Phone"},
        {Field::email, "email", "邮箱", "Email"},
        {Field::callTime, "callTime", "到场时间", "Call time"},
        {Field::makeup, "makeup", "化妆时间", "Makeup"},
        {Field::wardrobe, "wardrobe", "服装时间", "Wardrobe"},
        {Field::ready, "ready", "就绪时间", "Ready"},
        {Field::notes, "notes", "人员备注", "Person notes"},
    };
    ASSERT_EQ(Detail::allFields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto &[field, raw, zh, en] = expected[i];
        EXPECT_EQ(Detail::allFields[i], field);
        EXPECT_EQ(Detail::rawValue(field), raw);
        EXPECT_EQ(Detail::fieldFromRaw(raw), field);
        EXPECT_EQ(Detail::title(field, false), zh);
        EXPECT_EQ(Detail::title(field, true), en);
    }
    EXPECT_FALSE(Detail::fieldFromRaw("call time"));
    EXPECT_FALSE(Detail::fieldFromRaw("Name"));
    for (const char *kind : {"added", "updated", "removed", "unchanged", "dayOnly"})
        EXPECT_EQ(Detail::rawValue(*Detail::kindFromRaw(kind)), kind);
    EXPECT_FALSE(Detail::kindFromRaw("day-only"));
}

TEST(CallSheetSyncDetail, FieldValuesOfARow)
{
    CallSheetPerson row = CallSheetPerson::make();
    EXPECT_EQ(Detail::value(Field::isCast, row), "false");
    EXPECT_EQ(Detail::value(Field::email, row), "");
    row.isCast = true;
    row.setEmail("a@x");
    row.ready = "08:00";
    EXPECT_EQ(Detail::value(Field::isCast, row), "true");
    EXPECT_EQ(Detail::value(Field::email, row), "a@x");
    EXPECT_EQ(Detail::value(Field::ready, row), "08:00");
}

TEST(CallSheetSyncDetail, ComputedMembers)
{
    CallSheetPerson old = CallSheetPerson::make();
    old.name = "Bo";
    old.emailAddress = "";
    CallSheetPerson now = old;
    now.emailAddress.reset(); // absent against empty is no change
    now.isCast = true;
    now.callTime = "06:30";
    now.ready = "07:00";
    now.phone = "555-0199";
    CallSheetPerson project = now;
    project.phone = "555-0111";

    Detail detail;
    detail.kind = Kind::updated;
    detail.before = {old, CallSheetPerson::make()};
    detail.after = now;
    detail.projectPerson = project;
    EXPECT_EQ(detail.id(), now.id);
    EXPECT_EQ(detail.merged(), 1);
    EXPECT_EQ(detail.changes(), (std::vector<Change>{{Field::isCast, "false", "true"},
                                                     {Field::phone, "", "555-0199"},
                                                     {Field::callTime, "", "06:30"},
                                                     {Field::ready, "", "07:00"}}));
    EXPECT_EQ(detail.keptContacts(), (std::vector<Change>{{Field::phone, "555-0111", "555-0199"}}));
    EXPECT_EQ(detail.dailyArrangements(), (std::vector<Field>{Field::callTime, Field::ready}));

    detail.before.clear();
    EXPECT_EQ(detail.merged(), 0);
    EXPECT_TRUE(detail.changes().empty());
    EXPECT_TRUE(detail.dailyArrangements().empty());
    EXPECT_EQ(detail.keptContacts().size(), 1u);
}

// Director Ann, staff Bo, a new cast member added after the first sync.
struct Synced {
    Project project = Project::make("Feature");
    CallSheet sheet = CallSheet::make(Date{});
    Uuid bo;

    Synced()
    {
        project.director = "Ann";
        HalvoMember member = HalvoMember::make(HalvoRole::grip, "Bo");
        member.setPhone("555-0100");
        bo = member.id;
        project.setHalvo({member});
        syncProjectPeople(sheet, project, true);
    }
};

TEST(CallSheetSyncDetail, AddedCastMember)
{
    Synced s;
    CastMember cast = CastMember::make("Lily", "Cy");
    s.project.setCast({cast});
    const CallSheetSyncResult result = syncProjectPeople(s.sheet, s.project, true);
    EXPECT_EQ(result.added, 1);
    ASSERT_EQ(result.details.size(), 3u);
    const Detail &added = result.details[2];
    EXPECT_EQ(added.kind, Kind::added);
    EXPECT_TRUE(added.before.empty());
    ASSERT_TRUE(added.after);
    EXPECT_EQ(added.after->sourceID, cast.id);
    EXPECT_EQ(added.id(), s.sheet.people[2].id);
    ASSERT_TRUE(added.projectPerson);
    EXPECT_EQ(added.projectPerson->name, "Cy");
    EXPECT_EQ(added.projectPerson->sourceID, cast.id);
    EXPECT_EQ(added.merged(), 0);
    EXPECT_TRUE(added.changes().empty());
    EXPECT_TRUE(added.dailyArrangements().empty());
    EXPECT_EQ(result.details[0].kind, Kind::unchanged);
}

TEST(CallSheetSyncDetail, LinkedDayOnlyRowThatAlreadyMatches)
{
    Synced s;
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson row = s.sheet.people[1];
    row.sourceID.reset();
    sheet.people = {row};
    const CallSheetSyncResult result = syncProjectPeople(sheet, s.project, true);
    EXPECT_EQ(result.updated, 1);
    const Detail &detail = result.details[0];
    EXPECT_EQ(detail.id(), row.id);
    EXPECT_EQ(detail.kind, Kind::updated);
    EXPECT_TRUE(detail.linkedLegacy);
    EXPECT_TRUE(detail.changes().empty());
    EXPECT_EQ(result.details[1].kind, Kind::added); // the director
}

TEST(CallSheetSyncDetail, NewBaselineOnly)
{
    Synced s;
    s.sheet.people[1].phone = "555-0199";
    const CallSheet edited = s.sheet;
    s.project.halvoMembers->front().setPhone("555-0111");
    const CallSheetSyncResult result = syncProjectPeople(s.sheet, s.project, true);
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(s.sheet.people[1].phone, "555-0199");
    const Detail &detail = result.details[1];
    EXPECT_EQ(detail.kind, Kind::updated);
    EXPECT_TRUE(detail.changes().empty());
    EXPECT_EQ(detail.keptContacts(), (std::vector<Change>{{Field::phone, "555-0111", "555-0199"}}));
    EXPECT_EQ(detail.before, (std::vector<CallSheetPerson>{edited.people[1]}));
}

TEST(CallSheetSyncDetail, CastFlagFollowsTheProject)
{
    Synced s;
    CastMember cast = CastMember::make("Lily", "Cy");
    s.project.setCast({cast});
    CallSheetPerson row = CallSheetPerson::make();
    row.sourceID = cast.id;
    row.name = "Cy";
    row.role = "Lily";
    s.sheet.people.push_back(row);
    const CallSheetSyncResult result = syncProjectPeople(s.sheet, s.project, true);
    const Detail &detail = result.details[2];
    EXPECT_EQ(detail.kind, Kind::updated);
    EXPECT_EQ(detail.changes(), (std::vector<Change>{{Field::isCast, "false", "true"}}));
}

TEST(CallSheetSyncDetail, MakeOrdersRecordsByTheFinalSheetThenRemovedRows)
{
    const Uuid kept = Uuid::random();
    const Uuid gone = Uuid::random();
    CallSheetPerson a = CallSheetPerson::make();
    a.sourceID = gone;
    CallSheetPerson b = CallSheetPerson::make();
    b.sourceID = kept;
    CallSheetPerson c = CallSheetPerson::make(); // day-only
    CallSheetPerson project = CallSheetPerson::make();
    project.sourceID = kept;
    CallSheetPerson bAfter = b;
    bAfter.name = "Renamed";

    const auto records = Detail::make({a, b, c}, {a, b, c}, {bAfter, c}, {project});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, Kind::updated);
    EXPECT_EQ(records[0].projectPerson, project);
    EXPECT_EQ(records[1].kind, Kind::dayOnly);
    EXPECT_EQ(records[1].before, (std::vector<CallSheetPerson>{c}));
    EXPECT_FALSE(records[1].projectPerson);
    EXPECT_EQ(records[2].kind, Kind::removed);
    EXPECT_EQ(records[2].before, (std::vector<CallSheetPerson>{a}));
}

TEST(CallSheetSyncDetail, JsonRoundTrip)
{
    CallSheetPerson row = CallSheetPerson::make();
    row.name = "Bo";
    row.syncedContact = PersonContact{"555", "", "n"};
    Detail removed;
    removed.kind = Kind::removed;
    removed.before = {row};
    const std::string json = encodeSyncDetail(removed);
    EXPECT_EQ(json.find("\"after\""), std::string::npos);
    EXPECT_EQ(json.find("\"projectPerson\""), std::string::npos);
    EXPECT_EQ(decodeSyncDetail(json), removed);

    Detail full = removed;
    full.kind = Kind::updated;
    full.after = row;
    full.after->name = "Bo Li";
    full.projectPerson = row;
    full.linkedLegacy = true;
    const std::string text = encodeSyncDetail(full);
    EXPECT_EQ(text.rfind("{\"after\":", 0), 0u);
    EXPECT_EQ(decodeSyncDetail(text), full);

    const Change change{Field::callTime, "", "06:30"};
    EXPECT_EQ(encodeFieldChange(change), R"({"after":"06:30","before":"","field":"callTime"})");
    EXPECT_EQ(decodeFieldChange(encodeFieldChange(change)), change);
}

TEST(CallSheetSyncDetail, JsonReadingIsStrict)
{
    const std::string person = Codec::encode(CallSheetPerson::make());
    const std::vector<std::string> bad{
        R"({"before":[],"kind":"removed"})",
        R"({"before":[],"kind":"gone","linkedLegacy":false})",
        R"({"before":{},"kind":"removed","linkedLegacy":false})",
        R"({"before":[],"kind":"removed","linkedLegacy":"no"})",
        R"({"kind":"removed","linkedLegacy":false})",
        R"({"after":{"id":"x"},"before":[],"kind":"removed","linkedLegacy":false})",
        R"([])",
        R"({"before":[],"kind":"removed","kind":"added","linkedLegacy":false})",
    };
    for (const std::string &json : bad)
        EXPECT_THROW(decodeSyncDetail(json), DecodingError) << json;
    const Detail read = decodeSyncDetail(R"({"after":null,"before":[)" + person +
                                         R"(],"extra":1,"kind":"dayOnly","linkedLegacy":false,"projectPerson":null})");
    EXPECT_EQ(read.kind, Kind::dayOnly);
    EXPECT_FALSE(read.after);
    EXPECT_EQ(read.before.size(), 1u);
    EXPECT_THROW(decodeFieldChange(R"({"after":"","field":"phone"})"), DecodingError);
    EXPECT_THROW(decodeFieldChange(R"({"after":"","before":"","field":"call time"})"), DecodingError);
}

} // namespace
} // namespace halvo

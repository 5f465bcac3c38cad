#include "model/Codec.h"
#include "model/HalvoError.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <functional>

using namespace halvo;

namespace {

Uuid id(int n)
{
    return Codec::stableID("codec-test-" + std::to_string(n));
}

Parameters params(std::initializer_list<std::pair<const std::string, std::string>> values)
{
    Parameters p;
    p.values = values;
    return p;
}

HalvoTake bareTake(int n)
{
    HalvoTake take;
    take.id = id(n);
    take.number = 1;
    take.createdAt = Date{0};
    return take;
}

Shot bareShot(int n)
{
    Shot shot;
    shot.id = id(n);
    shot.code = "01";
    return shot;
}

Project bareProject(int n)
{
    Project project;
    project.id = id(n);
    project.title = "短片";
    project.createdAt = Date{700000000.5};
    return project;
}

// Every optional field absent; lists that are not optional are empty or hold bare records.
Library absentLibrary()
{
    Library library;
    Project project = bareProject(1);
    Act act;
    act.id = id(2);
    act.title = "Act";
    Shot shot = bareShot(3);
    shot.takes.push_back(bareTake(4));
    act.shots.push_back(shot);
    project.acts.push_back(act);
    library.projects.push_back(project);
    return library;
}

// Every optional field present with its emptiest value.
Library emptyLibrary()
{
    Library library = absentLibrary();
    Project &project = library.projects[0];
    project.directorPhoneNumber = "";
    project.directorEmailAddress = "";
    project.directorPersonNotes = "";
    project.conflictKey = "";
    project.halvoMembers.emplace();
    project.castMembers.emplace();
    project.callSheetRecords.emplace();
    project.relatedFileRecords.emplace();
    project.scriptDocument.emplace();
    project.acts[0].conflictKey = "";
    Shot &shot = project.acts[0].shots[0];
    shot.conflictKey = "";
    shot.imageKey = "";
    shot.scheduledAt = Date{0};
    shot.shootingOrder = 0;
    shot.priorityValue = ShotPriority::normal;
    shot.actionRecords.emplace();
    HalvoTake &take = shot.takes[0];
    take.conflictKey = "";
    take.cameraNumber = 0;
    take.soundNumber = 0;
    return library;
}

CallSheetPerson person(int n, bool full)
{
    CallSheetPerson row;
    row.id = id(n);
    row.isCast = full;
    row.role = "Gaffer";
    row.name = "王五";
    row.callTime = "6:30";
    row.phone = "+86 10 1234";
    row.makeup = "7:00";
    row.wardrobe = "7:15";
    row.ready = "7:45";
    row.notes = "Brings \"own\" kit\n";
    if (full) {
        row.sourceID = id(n + 1);
        row.emailAddress = "w@example.com";
        row.syncedContact = PersonContact{"+86 10 1234", "w@example.com", "note"};
    }
    return row;
}

// Every optional field present and filled, with awkward texts and numbers.
Library fullLibrary()
{
    Library library = emptyLibrary();
    Project &project = library.projects[0];
    project.director = "李四";
    project.directorPhoneNumber = "+1 555";
    project.directorEmailAddress = "d@example.com";
    project.directorPersonNotes = "Prefers 🎥 mornings";
    project.conflictKey = "remote-1";
    project.notes = "line one\nline two\t\"quoted\" \\ slash/";
    project.defaults = params({{"iso", "800"}, {"wb", "5600K"}, {"custom key", ""}});

    HalvoMember member;
    member.id = id(10);
    member.role = HalvoRole::gaffer;
    member.customRole = "Best boy";
    member.roles = std::vector<HalvoRole>{HalvoRole::gaffer, HalvoRole::custom};
    member.name = "Ann";
    member.phoneNumber = "1";
    member.emailAddress = "a@b";
    member.personNotes = "n";
    HalvoMember noRoles = member;
    noRoles.id = id(11);
    noRoles.roles = std::vector<HalvoRole>{};
    project.halvoMembers = std::vector<HalvoMember>{member, noRoles};

    CastMember cast;
    cast.id = id(12);
    cast.character = "侦探";
    cast.actor = "Bo";
    cast.phoneNumber = "2";
    cast.emailAddress = "c@d";
    cast.personNotes = "";
    project.castMembers = std::vector<CastMember>{cast};

    CallSheet sheet;
    sheet.id = id(13);
    sheet.date = Date{789012345.25};
    sheet.timeZoneID = "Asia/Shanghai";
    sheet.fields = {{"generalCall", "6:00"}, {"person." + id(14).text() + ".status", "confirmed"}, {"empty", ""}};
    sheet.people = {person(14, true), person(16, false)};
    CallSheet emptySheet;
    emptySheet.id = id(17);
    emptySheet.date = Date{-3600};
    emptySheet.timeZoneID = "UTC";
    project.callSheetRecords = std::vector<CallSheet>{sheet, emptySheet};

    RelatedFile file;
    file.id = id(18);
    file.kind = RelatedFileKind::file;
    file.name = "Budget.xlsx";
    file.location = "/home/me/Budget.xlsx";
    file.bookmark = std::string("\x00\x01\xfe\xff bookmark", 14);
    file.notes = "v2";
    RelatedFile link;
    link.id = id(19);
    link.kind = RelatedFileKind::link;
    link.name = "Site";
    link.location = "example.com";
    RelatedFile emptyBookmark = file;
    emptyBookmark.id = id(20);
    emptyBookmark.kind = RelatedFileKind::folder;
    emptyBookmark.bookmark = "";
    project.relatedFileRecords = std::vector<RelatedFile>{file, link, emptyBookmark};

    ProjectScript script;
    script.title = "Draft";
    script.text = "INT. ROOM - DAY\n\n他说：“走。”";
    script.sourceKey = std::string(64, 'a');
    script.originals = {{std::string(64, 'a'), "draft.pdf", "pdf"}, {std::string(64, 'b'), "v2.docx", "docx"}};
    project.scriptDocument = script;

    Act &act = project.acts[0];
    act.conflictKey = "c";
    Shot &shot = act.shots[0];
    shot.conflictKey = "k";
    shot.title = "Wide";
    shot.description = "Establishing";
    shot.framing = "WS";
    shot.movement = "Dolly";
    shot.soundDescription = "Rain";
    shot.soundMode = SoundMode::roomTone;
    shot.parameters = params({{"focal", "35mm"}, {"fps", "23.976"}});
    shot.imageKey = std::string(64, 'c');
    shot.strokes = {Stroke{id(21), {{0, 0}, {1, 1}, {0.1, 0.30000000000000004}, {2.0 / 3.0, 1e-300}}}, Stroke{id(22), {}}};
    shot.scheduledAt = Date{789012345.125};
    shot.shootingOrder = 7;
    shot.priorityValue = ShotPriority::must;
    shot.actionRecords = std::vector<ShotAction>{{id(23), "Enter"}, {id(24), ""}};
    shot.durationMinutes = 10080;
    shot.cancelled = true;

    HalvoTake &take = shot.takes[0];
    take.conflictKey = "t";
    take.number = std::numeric_limits<std::int64_t>::max();
    take.cameraNumber = 3;
    take.soundNumber = -4;
    take.soundMode = SoundMode::mos;
    take.cameraFile = "A001C003";
    take.mixerFile = "T03.wav";
    take.notes = "NG: boom in frame";
    take.result = TakeResult::ng;
    take.stars = 5;
    take.parameters = shot.parameters;
    take.createdAt = Date{-978307200.0};
    shot.takes.push_back(bareTake(25));
    shot.takes.back().result = TakeResult::good;

    Project second = bareProject(30);
    second.title = "Second";
    library.projects.push_back(second);
    return library;
}

// Walks the raw bytes: every object's keys must come in strictly ascending byte order.
void expectKeysSorted(simdjson::dom::element e, const std::string &path)
{
    simdjson::dom::object object;
    simdjson::dom::array array;
    if (e.get_object().get(object) == simdjson::SUCCESS) {
        std::string_view previous;
        bool first = true;
        for (auto field : object) {
            if (!first) {
                EXPECT_LT(previous, field.key) << "at " << path;
            }
            first = false;
            previous = field.key;
            expectKeysSorted(field.value, path + "." + std::string(field.key));
        }
    } else if (e.get_array().get(array) == simdjson::SUCCESS) {
        for (simdjson::dom::element item : array)
            expectKeysSorted(item, path + "[]");
    }
}

void expectKeysSorted(const std::string &json)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    ASSERT_EQ(parser.parse(json).get(root), simdjson::SUCCESS);
    expectKeysSorted(root, "$");
}

// Replaces the first occurrence of `from` (which must exist) in the text.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(Codec, LibraryRoundTripsExactly)
{
    const struct {
        const char *name;
        Library library;
    } cases[] = {{"absent", absentLibrary()}, {"empty", emptyLibrary()}, {"full", fullLibrary()}, {"new", Library()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = Codec::encode(c.library);
        EXPECT_EQ(Codec::encode(c.library), json); // same value, same bytes
        const Library back = Codec::decode<Library>(json);
        EXPECT_TRUE(back == c.library);
        EXPECT_EQ(Codec::encode(back), json);
        expectKeysSorted(json);
        EXPECT_TRUE(Codec::fromJson<Library>(Codec::toJson(c.library)) == c.library);
    }
    EXPECT_FALSE(absentLibrary() == emptyLibrary());
}

TEST(Codec, AbsentAndEmptyOptionalsEncodeDifferently)
{
    const JsonValue absent = Codec::toJson(absentLibrary())["projects"][0];
    const JsonValue empty = Codec::toJson(emptyLibrary())["projects"][0];
    for (const char *key : {"halvoMembers", "castMembers", "callSheetRecords", "relatedFileRecords",
                            "scriptDocument", "conflictKey", "directorPhoneNumber"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(absent.contains(key));
        ASSERT_TRUE(empty.contains(key));
    }
    EXPECT_EQ(empty["halvoMembers"], JsonValue::array());
    EXPECT_EQ(empty["directorPhoneNumber"], "");
    EXPECT_FALSE(absent["acts"][0]["shots"][0].contains("actionRecords"));
    EXPECT_EQ(empty["acts"][0]["shots"][0]["actionRecords"], JsonValue::array());
    EXPECT_EQ(empty["acts"][0]["shots"][0]["priorityValue"], "normal");
}

TEST(Codec, RecordsHaveTheirDocumentedForm)
{
    Stroke stroke{Uuid::parse("0a0b0c0d-0000-4000-8000-00000000abcd").value(), {{1, 0.5}}};
    EXPECT_EQ(Codec::encode(stroke), R"({"id":"0A0B0C0D-0000-4000-8000-00000000ABCD","points":[{"x":1.0,"y":0.5}]})");
    EXPECT_EQ(Codec::encode(params({{"wb", "5600K"}, {"iso", "800"}})), R"({"values":{"iso":"800","wb":"5600K"}})");
    EXPECT_EQ(Codec::encode(PersonContact{"1", "e", "n"}), R"({"email":"e","notes":"n","phone":"1"})");

    CallSheetPerson row = person(14, false);
    row.id = Uuid::parse("00000000-0000-0000-0000-000000000001").value();
    EXPECT_EQ(Codec::encode(row),
              "{\"callTime\":\"6:30\",\"id\":\"00000000-0000-0000-0000-000000000001\",\"isCast\":false,"
              "\"makeup\":\"7:00\",\"name\":\"王五\",\"notes\":\"Brings \\\"own\\\" kit\\n\",\"phone\":\"+86 10 1234\","
              "\"ready\":\"7:45\",\"role\":\"Gaffer\",\"wardrobe\":\"7:15\"}");

    CallSheet sheet;
    sheet.id = row.id;
    sheet.date = Date{0};
    sheet.timeZoneID = "UTC";
    EXPECT_EQ(Codec::encode(sheet), R"({"date":0.0,"fields":{},"id":"00000000-0000-0000-0000-000000000001","people":[],"timeZoneID":"UTC"})");

    RelatedFile file;
    file.id = row.id;
    file.bookmark = "foob";
    EXPECT_EQ(Codec::encode(file), R"({"bookmark":"Zm9vYg==","id":"00000000-0000-0000-0000-000000000001","kind":"file","location":"","name":"","notes":""})");

    EXPECT_EQ(Codec::encode(Library()), R"({"format":"ZurireHalvo","projects":[],"version":1})");
}

TEST(Codec, IntegralDoublesStayDoubles)
{
    Shot shot = bareShot(1);
    shot.strokes = {Stroke{id(2), {{1.0, 0.0}}}};
    shot.scheduledAt = Date{3600};
    const JsonValue tree = Codec::toJson(shot);
    EXPECT_TRUE(tree["strokes"][0]["points"][0]["x"].is_number_float());
    EXPECT_TRUE(tree["scheduledAt"].is_number_float());
    EXPECT_TRUE(tree["durationMinutes"].is_number_integer());
    EXPECT_NE(Codec::encode(shot).find(R"("scheduledAt":3600.0)"), std::string::npos);
}

TEST(Codec, EncodingRefusesNonFiniteNumbersAndInvalidText)
{
    Library library = absentLibrary();
    library.projects[0].acts[0].shots[0].strokes = {Stroke{id(9), {{std::nan(""), 0}}}};
    EXPECT_THROW(Codec::encode(library), EncodingError);

    CallSheet sheet;
    sheet.date = Date{std::numeric_limits<double>::infinity()};
    EXPECT_THROW(Codec::encode(sheet), EncodingError);

    Parameters p = params({{"iso\xff", "1"}});
    EXPECT_THROW(Codec::encode(p), EncodingError);
    library = absentLibrary();
    library.projects[0].title = "\xe4\xb8";
    EXPECT_THROW(Codec::encode(library), EncodingError);
}

TEST(Codec, DecodingAcceptsEquivalentForms)
{
    const Library full = fullLibrary();
    const std::string json = Codec::encode(full);
    const std::string projectID = full.projects[0].id.text();
    std::string lower = projectID;
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));

    struct Row {
        const char *name;
        std::string json;
        std::function<void(Library &)> expect; // adjusts the expected library
    } rows[] = {
        {"lower-case UUID", replaced(json, projectID, lower), [](Library &) {}},
        {"unknown keys ignored", replaced(replaced(json, "{\"acts\":", "{\"zzz\":[1,{\"a\":2}],\"acts\":"), "\"format\":", "\"extra\":null,\"format\":"), [](Library &) {}},
        {"whitespace", replaced(json, "\"format\":", " \n\t\"format\" : "), [](Library &) {}},
        {"null optional", replaced(json, "\"conflictKey\":\"remote-1\"", "\"conflictKey\":null"),
         [](Library &l) { l.projects[0].conflictKey.reset(); }},
        {"integer date", replaced(json, "\"createdAt\":700000000.5", "\"createdAt\":700000000"),
         [](Library &l) { l.projects[0].createdAt = Date{700000000}; }},
        {"integer point", replaced(json, "{\"x\":1.0,\"y\":1.0}", "{\"y\":1,\"x\":1}"), [](Library &) {}},
        {"escaped text", replaced(json, "\"title\":\"Second\"", "\"title\":\"\\u0053econd\""), [](Library &) {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Library expected = full;
        row.expect(expected);
        Library got;
        ASSERT_NO_THROW(got = Codec::decode<Library>(row.json));
        EXPECT_TRUE(got == expected);
    }
}

TEST(Codec, CallSheetPersonOptionalsMayBeMissingOrNull)
{
    const std::string base = Codec::encode(person(14, true));
    const std::string nulls = replaced(replaced(replaced(base, "\"emailAddress\":\"w@example.com\"", "\"emailAddress\":null"),
                                                "\"sourceID\":\"" + id(15).text() + "\"", "\"sourceID\":null"),
                                       "\"syncedContact\":{\"email\":\"w@example.com\",\"notes\":\"note\",\"phone\":\"+86 10 1234\"}",
                                       "\"syncedContact\":null");
    const CallSheetPerson decoded = Codec::decode<CallSheetPerson>(nulls);
    EXPECT_FALSE(decoded.emailAddress);
    EXPECT_FALSE(decoded.sourceID);
    EXPECT_FALSE(decoded.syncedContact);
    CallSheetPerson expected = person(14, true);
    expected.emailAddress.reset();
    expected.sourceID.reset();
    expected.syncedContact.reset();
    EXPECT_TRUE(decoded == expected);
    EXPECT_TRUE(Codec::decode<CallSheetPerson>(Codec::encode(expected)) == expected);
}

TEST(Codec, DecodingRefusesMalformedDocuments)
{
    const std::string json = Codec::encode(fullLibrary());
    const std::string takeID = fullLibrary().projects[0].acts[0].shots[0].takes[0].id.text();
    const std::string personRow = Codec::encode(person(16, false));
    // An object with very many unknown keys (read in linear time), the first one repeated last.
    std::string manyUnknown;
    for (int i = 0; i < 60'000; ++i)
        manyUnknown += "\"u" + std::to_string(i) + "\":0,";
    const std::string manyUnknownJson = replaced(json, "\"format\":", manyUnknown + "\"format\":");
    struct Row {
        const char *name;
        std::string json;
        const char *what; // the end of the message
    } rows[] = {
        {"duplicate known key", replaced(json, "\"format\":\"ZurireHalvo\"", "\"format\":\"ZurireHalvo\",\"format\":\"ZurireHalvo\""), ": duplicate key \"format\""},
        {"duplicate nested key", replaced(json, "\"stars\":5", "\"stars\":5,\"stars\":5"), ".projects[0].acts[0].shots[0].takes[0]: duplicate key \"stars\""},
        {"duplicate unknown key", replaced(json, "\"format\":", "\"x\":1,\"x\":1,\"format\":"), ": duplicate key \"x\""},
        {"duplicate among many unknown keys", replaced(manyUnknownJson, "\"format\":", "\"u0\":1,\"format\":"), ": duplicate key \"u0\""},
        {"duplicate of the 17th unknown key", replaced(manyUnknownJson, "\"format\":", "\"u16\":1,\"format\":"), ": duplicate key \"u16\""},
        {"duplicate parameter", replaced(json, "\"iso\":\"800\"", "\"iso\":\"800\",\"iso\":\"800\""), ".projects[0].defaults.values: duplicate key \"iso\""},
        {"duplicate call-sheet field", replaced(json, "\"fields\":{\"empty\":\"\"", "\"fields\":{\"empty\":\"\",\"empty\":\"\""), ".projects[0].callSheetRecords[0].fields: duplicate key \"empty\""},
        {"missing version", replaced(json, ",\"version\":1", ""), ": missing key \"version\""},
        {"missing take id", replaced(json, "\"id\":\"" + takeID + "\",", ""), ".projects[0].acts[0].shots[0].takes[0]: missing key \"id\""},
        {"missing parameters values", replaced(json, "{\"values\":{\"custom key\"", "{\"v\":{\"custom key\""), ".projects[0].defaults: missing key \"values\""},
        {"missing sheet people", replaced(json, ",\"people\":[]", ""), ".projects[0].callSheetRecords[1]: missing key \"people\""},
        {"null sheet date", replaced(json, "\"date\":-3600.0", "\"date\":null"), ".projects[0].callSheetRecords[1].date: expected a number"},
        {"null required text", replaced(json, "\"title\":\"Second\"", "\"title\":null"), ".projects[1].title: expected text"},
        {"text for integer", replaced(json, "\"stars\":5", "\"stars\":\"5\""), ".projects[0].acts[0].shots[0].takes[0].stars: expected an integer"},
        {"double for integer", replaced(json, "\"stars\":5", "\"stars\":5.0"), ".projects[0].acts[0].shots[0].takes[0].stars: expected an integer"},
        {"fraction for integer", replaced(json, "\"durationMinutes\":10080", "\"durationMinutes\":1.5"), ".projects[0].acts[0].shots[0].durationMinutes: expected an integer"},
        {"integer above int64", replaced(json, "\"number\":9223372036854775807", "\"number\":9223372036854775808"), ".projects[0].acts[0].shots[0].takes[0].number: expected an integer"},
        {"text for Boolean", replaced(json, "\"cancelled\":true", "\"cancelled\":\"true\""), ".projects[0].acts[0].shots[0].cancelled: expected a Boolean"},
        {"number for date", replaced(json, "\"createdAt\":700000000.5", "\"createdAt\":\"700000000.5\""), ".projects[0].createdAt: expected a number"},
        {"object for list", replaced(json, "\"people\":[]", "\"people\":{}"), ".projects[0].callSheetRecords[1].people: expected an array"},
        {"array for record", replaced(json, "\"syncedContact\":{\"email\":\"w@example.com\",\"notes\":\"note\",\"phone\":\"+86 10 1234\"}", "\"syncedContact\":[]"), ".projects[0].callSheetRecords[0].people[0].syncedContact: expected an object"},
        {"number in text map", replaced(json, "\"wb\":\"5600K\"", "\"wb\":5600"), ".projects[0].defaults.values.wb: expected text"},
        {"trailing bytes", json + "x", "missing or superfluous commas, braces, missing keys, etc."},
        {"second value", json + " {}", "missing or superfluous commas, braces, missing keys, etc."},
        {"invalid UTF-8", replaced(json, "短片", "\xe7\x9f"), "The input is not valid UTF-8"},
        {"unknown enum raw", replaced(json, "\"soundMode\":\"roomTone\"", "\"soundMode\":\"RoomTone\""), ".projects[0].acts[0].shots[0].soundMode: unknown value \"RoomTone\""},
        {"unknown role", replaced(json, "\"role\":\"gaffer\"", "\"role\":\"boss\""), ".projects[0].halvoMembers[0].role: unknown value \"boss\""},
        {"bad UUID", replaced(json, takeID, takeID.substr(0, 35) + "G"), ".projects[0].acts[0].shots[0].takes[0].id: not a UUID"},
        {"UUID without hyphens", replaced(json, takeID, takeID.substr(0, 8) + takeID.substr(9, 4) + takeID.substr(14, 4) + takeID.substr(19, 4) + takeID.substr(24) + "0000"), ".projects[0].acts[0].shots[0].takes[0].id: not a UUID"},
        {"bad base64", replaced(json, "\"bookmark\":\"", "\"bookmark\":\"*"), ".projects[0].relatedFileRecords[0].bookmark: not base64"},
        {"empty", "", "Empty: no JSON found"},
        {"top-level array", "[]", ": expected an object"},
    };
    for (const Row &row : rows) {
        try {
            Codec::decode<Library>(row.json);
            ADD_FAILURE() << row.name << ": accepted";
        } catch (const DecodingError &e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.ends_with(row.what)) << row.name << ": " << message;
        }
    }

    EXPECT_TRUE(Codec::decode<Library>(manyUnknownJson) == fullLibrary());

    // The record decoders themselves are just as strict.
    EXPECT_THROW(Codec::decode<CallSheetPerson>(replaced(personRow, "\"isCast\":false", "\"isCast\":0")), DecodingError);
    EXPECT_THROW(Codec::decode<CallSheetPerson>(replaced(personRow, "\"ready\":\"7:45\",", "")), DecodingError);
    EXPECT_THROW(Codec::decode<Point>(R"({"x":1})"), DecodingError);
    EXPECT_THROW(Codec::decode<Point>(R"({"x":1,"y":true})"), DecodingError);
}

TEST(Codec, DecodingErrorsNameThePath)
{
    const std::string json = Codec::encode(fullLibrary());
    const auto message = [](const std::string &text) {
        try {
            Codec::decode<Library>(text);
        } catch (const DecodingError &e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(replaced(json, "\"durationMinutes\":10080", "\"durationMinutes\":\"x\"")),
              "Library.projects[0].acts[0].shots[0].durationMinutes: expected an integer");
    EXPECT_EQ(message(replaced(json, ",\"version\":1", "")), "Library: missing key \"version\"");
    EXPECT_EQ(message(replaced(json, "\"stars\":5", "\"stars\":5,\"stars\":5")),
              "Library.projects[0].acts[0].shots[0].takes[0]: duplicate key \"stars\"");
    // Outside text in a message is cut short at a character boundary.
    const std::string longRaw = "roomTone" + std::string(31, 'x') + "镜头";
    EXPECT_EQ(message(replaced(json, "\"soundMode\":\"roomTone\"", "\"soundMode\":\"" + longRaw + "\"")),
              "Library.projects[0].acts[0].shots[0].soundMode: unknown value \"roomTone" + std::string(31, 'x') + "…\"");
}

TEST(Codec, HashIsLowerCaseHexSha256)
{
    EXPECT_EQ(Codec::hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Codec::hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Codec::hash(std::string("\0\xff", 2)).size(), 64u);
    EXPECT_TRUE(isMediaKey(Codec::hash("any bytes")));
}

TEST(Codec, StableIDIsTheDigestPrefixUnchanged)
{
    // First 16 bytes of SHA-256("abc"); byte 6 (0xcf) and 8 (0x41) keep their bits.
    EXPECT_EQ(Codec::stableID("abc").text(), "BA7816BF-8F01-CFEA-4141-40DE5DAE2223");
    EXPECT_EQ(Codec::stableID("").text(), "E3B0C442-98FC-1C14-9AFB-F4C8996FB924");
    EXPECT_EQ(Codec::stableID("资料库"), Codec::stableID("资料库"));
    EXPECT_NE(Codec::stableID("a"), Codec::stableID("b"));
}

TEST(Codec, Base64)
{
    struct Row {
        std::string bytes;
        const char *text;
    } rows[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe\x80", 4), "AP/+gA=="},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(Codec::base64Encode(row.bytes), row.text);
        EXPECT_EQ(Codec::base64Decode(row.text), row.bytes) << row.text;
    }
    for (const char *bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", "Zm 9", "Zg==Zg==", "Zm-v"})
        EXPECT_FALSE(Codec::base64Decode(bad)) << bad;
}

TEST(Codec, AnyBytesEitherDecodeOrFailCleanly)
{
    const std::string json = Codec::encode(fullLibrary());
    for (std::size_t length = 0; length < json.size(); ++length)
        EXPECT_THROW(Codec::decode<Library>(std::string_view(json).substr(0, length)), DecodingError) << length;

    // Single-byte changes: either a library again or a DecodingError, never anything else.
    std::uint32_t seed = 12345;
    const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', 'a', '\0', '\xff', ' '};
    int decoded = 0;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        std::string mutated = json;
        mutated[(seed >> 8) % mutated.size()] = replacements[(seed >> 4) % std::size(replacements)];
        try {
            const Library library = Codec::decode<Library>(mutated);
            Codec::encode(library);
            ++decoded;
        } catch (const DecodingError &) {
        } catch (const EncodingError &) {
            ADD_FAILURE() << "decoded a library that cannot be written";
        }
    }
    EXPECT_LT(decoded, 3000);
}

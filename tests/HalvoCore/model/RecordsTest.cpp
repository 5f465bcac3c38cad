#include "model/Records.h"
#include "model/Text.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvo;

namespace {

constexpr std::int64_t maxInt = std::numeric_limits<std::int64_t>::max();

std::vector<std::string> codes(const Act &act)
{
    std::vector<std::string> out;
    for (const Shot &shot : act.shots)
        out.push_back(shot.code);
    return out;
}

HalvoTake takeWith(std::int64_t number, std::optional<std::int64_t> camera, std::optional<std::int64_t> sound)
{
    HalvoTake take;
    take.id = Uuid::random();
    take.number = number;
    take.cameraNumber = camera;
    take.soundNumber = sound;
    return take;
}

} // namespace

TEST(Text, TrimmedRemovesUnicodeSpaceAtBothEnds)
{
    struct Row {
        std::string in, want;
    } rows[] = {
        {"", ""},
        {"  a b  ", "a b"},
        {"\t\r\n x \n", "x"},
        {"\u3000标题\u3000", "标题"},
        {"\u00a0\u2003x\u2028\u2029\u0085", "x"},
        {"\u200bx", "\u200bx"}, // zero-width space is no white space
        {"   ", ""},
        {"\u3000", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Text::trimmed(row.in), row.want) << row.in;
    EXPECT_TRUE(Text::isBlank(" \u3000\n"));
    EXPECT_FALSE(Text::isBlank(" . "));
}

TEST(Text, TrimmedSurvivesMalformedBytes)
{
    EXPECT_EQ(Text::trimmed(" \xff "), "\xff");
    EXPECT_EQ(Text::trimmed("\x80 "), "\x80");
    EXPECT_EQ(Text::trimmed(" \xe3\x80"), "\xe3\x80"); // a truncated ideographic space stays
    EXPECT_TRUE(Text::isValidUtf8("标题 ok"));
    EXPECT_FALSE(Text::isValidUtf8("\xc0\xaf"));       // overlong
    EXPECT_FALSE(Text::isValidUtf8("\xed\xa0\x80"));   // surrogate
    EXPECT_FALSE(Text::isValidUtf8("\xe6\xa0"));       // truncated
}

TEST(Parameters, InheritedKeysAndSubscript)
{
    int inherited = 0;
    for (std::string_view key : Parameters::allKeys)
        inherited += Parameters::isInherited(key);
    EXPECT_EQ(inherited, 12);
    for (const char *lens : {"focal", "aperture", "filters", "nd"})
        EXPECT_FALSE(Parameters::isInherited(lens)) << lens;
    EXPECT_TRUE(Parameters::isInherited("iso"));
    EXPECT_FALSE(Parameters::isInherited("custom"));
    EXPECT_EQ(Parameters::allKeys.front(), "manufacturer");
    EXPECT_EQ(Parameters::allKeys.back(), "lut");

    Parameters p;
    EXPECT_EQ(p["iso"], "");
    p.set("iso", "");
    EXPECT_EQ(p.values.count("iso"), 1u); // an empty text is stored, not removed
    EXPECT_NE(p, Parameters());
}

TEST(Parameters, FillingDefaultsTakesOnlyBlankInheritedKeys)
{
    Parameters defaults;
    for (std::string_view key : Parameters::allKeys)
        defaults.set(std::string(key), "D-" + std::string(key));
    defaults.set("custom", "D-custom");

    Parameters own;
    own.set("iso", " \u3000");  // blank: replaced
    own.set("wb", "5600K");      // kept
    own.set("focal", "");        // lens key: never inherited
    const Parameters filled = own.fillingDefaults(defaults);

    EXPECT_EQ(filled["iso"], "D-iso");
    EXPECT_EQ(filled["wb"], "5600K");
    EXPECT_EQ(filled["manufacturer"], "D-manufacturer");
    EXPECT_EQ(filled["lut"], "D-lut");
    EXPECT_EQ(filled["focal"], "");
    EXPECT_EQ(filled.values.count("aperture"), 0u);
    EXPECT_EQ(filled.values.count("custom"), 0u);
    EXPECT_EQ(own["iso"], " \u3000"); // a copy; the original is untouched
}

TEST(Project, CaptureFirstValuesAdoptsOnlyIntoBlankDefaults)
{
    Project project = Project::make("P");
    project.defaults.set("iso", "400");
    project.defaults.set("wb", "  ");
    Parameters given;
    given.set("iso", "800");          // default already set: kept
    given.set("wb", " 5600K ");       // blank default: adopted unchanged
    given.set("fps", "\u3000");       // blank value: not adopted
    given.set("focal", "35mm");       // lens key: not inherited
    given.set("manufacturer", "ARRI");
    project.captureFirstValues(given);

    EXPECT_EQ(project.defaults["iso"], "400");
    EXPECT_EQ(project.defaults["wb"], " 5600K ");
    EXPECT_EQ(project.defaults.values.count("fps"), 0u);
    EXPECT_EQ(project.defaults.values.count("focal"), 0u);
    EXPECT_EQ(project.defaults["manufacturer"], "ARRI");
}

TEST(Records, Initialisers)
{
    Parameters params;
    params.set("iso", "800");
    const Shot shot = Shot::make("07", "Title", params);
    EXPECT_FALSE(shot.id.isNull());
    EXPECT_EQ(shot.code, "07");
    EXPECT_EQ(shot.parameters, params);
    EXPECT_EQ(shot.durationMinutes, 30);
    EXPECT_EQ(shot.soundMode, SoundMode::sync);
    EXPECT_FALSE(shot.cancelled || shot.scheduledAt || shot.imageKey || shot.actionRecords
                 || shot.priorityValue || shot.shootingOrder || shot.conflictKey);
    EXPECT_TRUE(shot.description.empty() && shot.framing.empty() && shot.takes.empty() && shot.strokes.empty());
    EXPECT_EQ(shot.priority(), ShotPriority::normal);
    EXPECT_NE(Shot::make("a", "", {}).id, Shot::make("a", "", {}).id);

    const Project project = Project::make("Film");
    EXPECT_EQ(project.title, "Film");
    EXPECT_EQ(project.director, "");
    EXPECT_FALSE(project.halvoMembers || project.castMembers || project.callSheetRecords
                 || project.relatedFileRecords || project.scriptDocument);
    EXPECT_GT(project.createdAt.seconds, 0);

    const HalvoMember unnamed = HalvoMember::unnamed();
    EXPECT_EQ(unnamed.role, HalvoRole::custom);
    ASSERT_TRUE(unnamed.roles.has_value());
    EXPECT_TRUE(unnamed.roles->empty());
    EXPECT_TRUE(unnamed.selectedRoles().empty());
    EXPECT_EQ(unnamed.title(true), "");
    EXPECT_FALSE(unnamed.phoneNumber || unnamed.emailAddress || unnamed.personNotes);

    const HalvoMember plain = HalvoMember::make(HalvoRole::gaffer, "Li");
    EXPECT_FALSE(plain.roles.has_value());
    EXPECT_EQ(plain.selectedRoles(), std::vector<HalvoRole>{HalvoRole::gaffer});

    const CallSheet sheet = CallSheet::make(Date{100});
    EXPECT_EQ(sheet.timeZoneID, QTimeZone::systemTimeZoneId().toStdString());
    EXPECT_TRUE(sheet.fields.empty() && sheet.people.empty());
    EXPECT_EQ(sheet.date, Date{100});

    const Stroke stroke = Stroke::make({{0.1, 0.2}});
    EXPECT_FALSE(stroke.id.isNull());
    EXPECT_EQ(stroke.points.size(), 1u);
}

TEST(Act, InsertShotCodes)
{
    Act act = Act::make("Act");
    for (int i = 0; i < 4; ++i)
        act.insertShot(std::nullopt, {}, "");
    EXPECT_EQ(codes(act), (std::vector<std::string>{"01", "02", "03", "04"}));

    const Uuid third = act.shots[2].id;
    const Uuid a = act.insertShot(third, {}, "after three");
    EXPECT_EQ(codes(act), (std::vector<std::string>{"01", "02", "03", "03A", "04"}));
    EXPECT_EQ(act.shots[3].id, a);
    EXPECT_EQ(act.shots[3].title, "after three");

    act.insertShot(third, {}, "");
    EXPECT_EQ(codes(act), (std::vector<std::string>{"01", "02", "03", "03AA", "03A", "04"}));

    act.insertShot(Uuid::random(), {}, ""); // unknown anchor: appended, counted code
    EXPECT_EQ(act.shots.back().code, "07");

    // Without an anchor the counted code is made unique the same way.
    Act gap = Act::make("");
    for (int i = 0; i < 3; ++i)
        gap.insertShot(std::nullopt, {}, "");
    gap.shots.erase(gap.shots.begin() + 1);
    gap.insertShot(std::nullopt, {}, "");
    gap.insertShot(std::nullopt, {}, "");
    EXPECT_EQ(codes(gap), (std::vector<std::string>{"01", "03", "03A", "04"}));

    Act many = Act::make("");
    for (int i = 0; i < 100; ++i)
        many.insertShot(std::nullopt, {}, "");
    EXPECT_EQ(many.shots[8].code, "09");
    EXPECT_EQ(many.shots[99].code, "100");
}

TEST(Act, InsertedShotIsFresh)
{
    Act act = Act::make("");
    Parameters defaults;
    defaults.set("iso", "800");
    const Uuid id = act.insertShot(std::nullopt, defaults, "New");
    const Shot &shot = act.shots.front();
    EXPECT_EQ(shot.id, id);
    EXPECT_EQ(shot.parameters, defaults);
    EXPECT_EQ(shot.durationMinutes, 30);
    EXPECT_EQ(shot.soundMode, SoundMode::sync);
    EXPECT_FALSE(shot.actionRecords || shot.priorityValue || shot.shootingOrder || shot.imageKey);
}

TEST(Act, Counts)
{
    Act act = Act::make("");
    for (int i = 0; i < 4; ++i)
        act.insertShot(std::nullopt, {}, "");
    act.shots[0].takes.push_back(takeWith(1, 1, 1));
    act.shots[0].takes.back().result = TakeResult::good;
    act.shots[1].takes.push_back(takeWith(1, 1, 1));
    act.shots[1].takes.back().result = TakeResult::good;
    act.shots[1].cancelled = true; // complete but cancelled: not counted
    act.shots[2].takes.push_back(takeWith(1, 1, 1));
    act.shots[2].takes.back().result = TakeResult::ng;
    EXPECT_EQ(act.activeCount(), 3);
    EXPECT_EQ(act.completedCount(), 1);
    EXPECT_TRUE(act.shots[1].complete());
    EXPECT_FALSE(act.shots[2].complete());
    EXPECT_FALSE(act.shots[3].complete());
}

TEST(Shot, NextNumber)
{
    struct Row {
        std::vector<std::int64_t> numbers;
        std::int64_t want;
    } rows[] = {
        {{}, 1},
        {{1, 2, 3}, 4},
        {{5, 2}, 6},
        {{1, 7, 3}, 8},
        {{maxInt}, 1},
        {{1, 2, maxInt}, 3},
        {{maxInt, 2, 1, 1, 4}, 3},
        {{maxInt, -5, 0}, 1},
        {{maxInt, maxInt - 1}, 1},
    };
    for (const Row &row : rows) {
        const std::int64_t got = Shot::nextNumber(row.numbers);
        EXPECT_EQ(got, row.want) << ::testing::PrintToString(row.numbers);
    }
}

TEST(Shot, NewTakeNumbersBySoundMode)
{
    struct Row {
        SoundMode mode;
        bool camera, sound;
    } rows[] = {
        {SoundMode::sync, true, true},
        {SoundMode::mos, true, false},
        {SoundMode::roomTone, false, true},
    };
    for (const Row &row : rows) {
        Shot shot = Shot::make("01", "", {});
        shot.parameters.set("iso", "1600");
        shot.takes.push_back(takeWith(3, 7, std::nullopt));
        shot.takes.push_back(takeWith(1, std::nullopt, 9));
        shot.soundMode = row.mode;
        const Uuid id = shot.newTake();
        const HalvoTake &take = shot.takes.back();
        EXPECT_EQ(take.id, id);
        EXPECT_EQ(take.number, 4);
        EXPECT_EQ(take.cameraNumber, row.camera ? std::optional<std::int64_t>(8) : std::nullopt);
        EXPECT_EQ(take.soundNumber, row.sound ? std::optional<std::int64_t>(10) : std::nullopt);
        EXPECT_EQ(take.soundMode, row.mode);
        EXPECT_EQ(take.parameters["iso"], "1600");
        EXPECT_EQ(take.result, TakeResult::pending);
        EXPECT_EQ(take.stars, 0);
        EXPECT_TRUE(take.cameraFile.empty() && take.mixerFile.empty() && take.notes.empty());
    }

    Shot first = Shot::make("01", "", {});
    first.newTake();
    EXPECT_EQ(first.takes[0].number, 1);
    EXPECT_EQ(first.takes[0].cameraNumber, 1);
    EXPECT_EQ(first.takes[0].soundNumber, 1);

    Shot full = Shot::make("01", "", {});
    full.takes.push_back(takeWith(maxInt, maxInt, maxInt));
    full.newTake();
    EXPECT_EQ(full.takes.back().number, 1);
    EXPECT_EQ(full.takes.back().cameraNumber, 1);
}

TEST(Shot, SetSoundModeFillsOnlyMissingNumbers)
{
    Shot shot = Shot::make("01", "", {});
    shot.takes.push_back(takeWith(1, 4, 6));
    shot.takes.push_back(takeWith(2, std::nullopt, std::nullopt));
    shot.takes.push_back(takeWith(3, 2, std::nullopt));
    const Uuid bare = shot.takes[1].id;
    const Uuid withCamera = shot.takes[2].id;

    Shot mos = shot;
    mos.setSoundMode(SoundMode::mos, bare);
    EXPECT_EQ(mos.takes[1].cameraNumber, 5);
    EXPECT_EQ(mos.takes[1].soundNumber, std::nullopt);
    EXPECT_EQ(mos.takes[1].soundMode, SoundMode::mos);

    Shot room = shot;
    room.setSoundMode(SoundMode::roomTone, bare);
    EXPECT_EQ(room.takes[1].cameraNumber, std::nullopt);
    EXPECT_EQ(room.takes[1].soundNumber, 7);

    Shot sync = shot;
    sync.setSoundMode(SoundMode::sync, withCamera);
    EXPECT_EQ(sync.takes[2].cameraNumber, 2); // never changed
    EXPECT_EQ(sync.takes[2].soundNumber, 7);
    EXPECT_EQ(sync.takes[0], shot.takes[0]);

    Shot numbered = shot;
    numbered.setSoundMode(SoundMode::roomTone, shot.takes[0].id);
    EXPECT_EQ(numbered.takes[0].cameraNumber, 4); // roomTone keeps an existing camera number
    EXPECT_EQ(numbered.takes[0].soundNumber, 6);

    Shot unknown = shot;
    unknown.setSoundMode(SoundMode::mos, Uuid::random());
    EXPECT_EQ(unknown, shot);
}

TEST(Shot, DerivedValues)
{
    Shot shot = Shot::make("01", "", {});
    EXPECT_EQ(shot.maxStars(), 0);
    EXPECT_FALSE(shot.complete());
    shot.takes.push_back(takeWith(1, 1, 1));
    shot.takes.back().stars = 2;
    shot.takes.push_back(takeWith(2, 2, 2));
    shot.takes.back().stars = 5;
    shot.takes.back().result = TakeResult::good;
    shot.cancelled = true;
    EXPECT_EQ(shot.maxStars(), 5);
    EXPECT_TRUE(shot.complete()); // independent of cancelled

    shot.setActions({});
    EXPECT_FALSE(shot.actionRecords);
    shot.setActions({ShotAction{Uuid::random(), "walk"}});
    ASSERT_TRUE(shot.actionRecords);
    EXPECT_EQ(shot.actions().front().description, "walk");
    shot.setActions({});
    EXPECT_FALSE(shot.actionRecords);

    EXPECT_FALSE(shot.scheduledEnd());
    shot.scheduledAt = Date{1000};
    shot.durationMinutes = 2;
    EXPECT_EQ(shot.scheduledEnd(), Date{1120});
    shot.durationMinutes = maxInt; // stays finite
    EXPECT_TRUE(std::isfinite(shot.scheduledEnd()->seconds));
    EXPECT_GT(shot.scheduledEnd()->seconds, 1e20);
    shot.scheduledAt = Date{std::numeric_limits<double>::max()};
    EXPECT_TRUE(std::isfinite(shot.scheduledEnd()->seconds));
}

TEST(HalvoMember, SelectedRolesAndSetRole)
{
    HalvoMember m = HalvoMember::make(HalvoRole::gaffer, "A");
    m.roles = std::vector<HalvoRole>{HalvoRole::grip, HalvoRole::gaffer, HalvoRole::grip};
    EXPECT_EQ(m.selectedRoles(), (std::vector<HalvoRole>{HalvoRole::grip, HalvoRole::gaffer}));

    m.setSelectedRoles({HalvoRole::editor, HalvoRole::editor});
    EXPECT_EQ(m.role, HalvoRole::editor);
    EXPECT_FALSE(m.roles.has_value()); // exactly one role: no list

    m.setRole(HalvoRole::colorist, true);
    EXPECT_EQ(m.role, HalvoRole::editor);
    EXPECT_EQ(m.roles, (std::vector<HalvoRole>{HalvoRole::editor, HalvoRole::colorist}));
    m.setRole(HalvoRole::colorist, true); // already present
    EXPECT_EQ(m.roles->size(), 2u);

    m.roles = std::vector<HalvoRole>{HalvoRole::editor, HalvoRole::grip, HalvoRole::editor};
    m.setRole(HalvoRole::editor, false); // removes every occurrence
    EXPECT_EQ(m.role, HalvoRole::grip);
    EXPECT_FALSE(m.roles.has_value());
    m.setRole(HalvoRole::grip, false);
    EXPECT_EQ(m.role, HalvoRole::custom);
    ASSERT_TRUE(m.roles.has_value());
    EXPECT_TRUE(m.roles->empty());
    EXPECT_TRUE(m.selectedRoles().empty());
}

TEST(HalvoMember, Title)
{
    struct Row {
        std::vector<HalvoRole> roles;
        std::string custom;
        bool english;
        std::string want;
    } rows[] = {
        {{}, "Drone", true, ""},
        {{HalvoRole::gaffer}, "", true, "Gaffer"},
        {{HalvoRole::gaffer}, "", false, "灯光师"},
        {{HalvoRole::custom}, "", true, "Custom role"},
        {{HalvoRole::custom}, " \u3000\n", false, "自定义职位"},
        {{HalvoRole::custom}, " Drone pilot ", true, " Drone pilot "},
        {{HalvoRole::executiveProducer, HalvoRole::custom}, "Drone", true, "Line producer / Drone"},
        {{HalvoRole::custom, HalvoRole::grip}, "无人机", false, "无人机 / 器械师"},
    };
    for (const Row &row : rows) {
        HalvoMember m = HalvoMember::unnamed();
        m.customRole = row.custom;
        m.setSelectedRoles(row.roles);
        EXPECT_EQ(m.title(row.english), row.want);
    }
}

TEST(HasPersonContact, EmptyTextMarksAbsent)
{
    CastMember c = CastMember::make("Hero", "Actor");
    EXPECT_FALSE(c.contact());
    c.setPhone(" ");
    EXPECT_EQ(c.phoneNumber, " "); // spaces are stored unchanged
    ASSERT_TRUE(c.contact());
    EXPECT_EQ(*c.contact(), (PersonContact{" ", "", ""}));
    c.setPhone("");
    EXPECT_FALSE(c.phoneNumber);
    c.setNotes("n");
    c.setEmail("e@x");
    EXPECT_EQ(*c.contact(), (PersonContact{"", "e@x", "n"}));

    Project p = Project::make("P");
    EXPECT_FALSE(p.directorContact());
    p.setDirectorEmail("d@x");
    EXPECT_EQ(p.directorContact(), (PersonContact{"", "d@x", ""}));
    p.setDirectorEmail("");
    EXPECT_FALSE(p.directorEmailAddress);

    CallSheetPerson row = CallSheetPerson::make();
    row.setEmail(" ");
    EXPECT_EQ(row.emailAddress, " ");
    row.setEmail("");
    EXPECT_FALSE(row.emailAddress);
}

TEST(Project, ListViewsStoreEmptyAsAbsent)
{
    Project p = Project::make("P");
    p.setHalvo({HalvoMember::unnamed()});
    p.setCast({CastMember::make("a", "b")});
    p.setCallSheets({CallSheet::make(Date{})});
    p.setRelatedFiles({RelatedFile{}});
    EXPECT_TRUE(p.halvoMembers && p.castMembers && p.callSheetRecords && p.relatedFileRecords);
    p.setHalvo({});
    p.setCast({});
    p.setCallSheets({});
    p.setRelatedFiles({});
    EXPECT_FALSE(p.halvoMembers || p.castMembers || p.callSheetRecords || p.relatedFileRecords);
    EXPECT_TRUE(p.halvo().empty());

    Act a = Act::make("A"), b = Act::make("B");
    a.insertShot(std::nullopt, {}, "a1");
    a.insertShot(std::nullopt, {}, "a2");
    b.insertShot(std::nullopt, {}, "b1");
    p.acts = {a, b};
    const std::vector<Shot> shots = p.shots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].title, "a1");
    EXPECT_EQ(shots[2].title, "b1");
}

TEST(CallSheet, KeysAndCalendarTimeKey)
{
    CallSheet sheet = CallSheet::make(Date{});
    EXPECT_EQ(sheet.calendarTimeKey(), "shootingStart");
    sheet.set("generalCall", " \n\u3000");
    EXPECT_EQ(sheet.calendarTimeKey(), "shootingStart");
    sheet.set("generalCall", " 07:00 ");
    EXPECT_EQ(sheet.calendarTimeKey(), "generalCall");
    sheet.set("generalCall", "TBC");
    EXPECT_EQ(sheet.calendarTimeKey(), "generalCall");

    EXPECT_EQ(sheet["notes"], "");
    CallSheet withEmpty = sheet;
    withEmpty.set("notes", "");
    EXPECT_EQ(withEmpty["notes"], "");
    EXPECT_NE(withEmpty, sheet);

    const Uuid id = *Uuid::parse("0a1b2c3d-0000-4000-8000-00000000abcd");
    EXPECT_EQ(CallSheet::personKey(id, "castID"), "person.0A1B2C3D-0000-4000-8000-00000000ABCD.castID");
    EXPECT_EQ(CallSheet::shotKey(id, "scene"), "shot.0A1B2C3D-0000-4000-8000-00000000ABCD.scene");
}

TEST(RelatedFile, LinkURL)
{
    struct Row {
        const char *in;
        std::optional<std::string> want;
    } rows[] = {
        {"", std::nullopt},
        {" \n\t ", std::nullopt},
        {"example.com", "https://example.com"},
        {"  example.com/path?q=1 \n", "https://example.com/path?q=1"},
        {"https://example.com/a b", std::nullopt},
        {"http://", std::nullopt},
        {"https://", std::nullopt},
        {"http:///path", std::nullopt},
        {"HTTPS://Example.com/X", "HTTPS://Example.com/X"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"ftp://files.example.com/a", "ftp://files.example.com/a"},
        {"javascript:alert(1)", std::nullopt},
        {"JavaScript:alert(1)", std::nullopt},
        {"data:text/html,hi", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"about:blank", std::nullopt},
        {"blob:https://example.com/uuid", std::nullopt},
        {":nothing", std::nullopt},
        {"1http://x", std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RelatedFile::linkURL(row.in), row.want) << row.in;
}

TEST(RelatedFile, UrlAndIdentity)
{
    RelatedFile link{Uuid::random(), RelatedFileKind::link, "Site", " example.com ", std::nullopt, ""};
    EXPECT_EQ(link.url(), "https://example.com");
    EXPECT_EQ(link.identity(), "https://example.com");
    link.location = "javascript:x";
    EXPECT_EQ(link.url(), "");
    EXPECT_EQ(link.identity(), "javascript:x");

    RelatedFile file{Uuid::random(), RelatedFileKind::file, "Plan", "/tmp/a/../b/./plan 1.pdf", std::nullopt, ""};
    EXPECT_EQ(file.identity(), "/tmp/b/plan 1.pdf");
    EXPECT_EQ(file.url(), "file:///tmp/b/plan%201.pdf");
    RelatedFile folder{Uuid::random(), RelatedFileKind::folder, "Dir", "/tmp/dir/", std::nullopt, ""};
    EXPECT_EQ(folder.identity(), "/tmp/dir");
    RelatedFile relative{Uuid::random(), RelatedFileKind::file, "", "notes.txt", std::nullopt, ""};
    EXPECT_EQ(relative.identity(), QDir::cleanPath(QDir::currentPath() + "/notes.txt").toStdString());
}

TEST(Project, AttachSkipsSameKindAndIdentity)
{
    Project p = Project::make("P");
    const RelatedFile link{Uuid::random(), RelatedFileKind::link, "a", "example.com", std::nullopt, ""};
    const RelatedFile sameLink{Uuid::random(), RelatedFileKind::link, "b", " https://example.com\n", std::nullopt, ""};
    const RelatedFile file{Uuid::random(), RelatedFileKind::file, "f", "/tmp/x", std::nullopt, ""};
    const RelatedFile sameFile{Uuid::random(), RelatedFileKind::file, "g", "/tmp/y/../x", std::nullopt, ""};
    const RelatedFile folder{Uuid::random(), RelatedFileKind::folder, "d", "/tmp/x", std::nullopt, ""};

    EXPECT_TRUE(p.attach(link));
    EXPECT_FALSE(p.attach(sameLink));
    EXPECT_TRUE(p.attach(file));
    EXPECT_FALSE(p.attach(sameFile));
    EXPECT_TRUE(p.attach(folder)); // another kind
    ASSERT_EQ(p.relatedFiles().size(), 3u);
    EXPECT_EQ(p.relatedFiles()[0], link);
    EXPECT_EQ(p.relatedFiles()[2], folder);
}

TEST(Library, MediaKeysAndKeyForm)
{
    const std::string k1(64, 'a'), k2(64, '1');
    Library library;
    Project p = Project::make("P");
    Act act = Act::make("A");
    act.insertShot(std::nullopt, {}, "");
    act.insertShot(std::nullopt, {}, "");
    act.shots[0].imageKey = k1;
    p.acts.push_back(act);
    p.scriptDocument = ProjectScript{"", "", k2, {ScriptOriginal{k2, "s.pdf", "pdf"}}};
    library.projects.push_back(p);
    EXPECT_EQ(library.mediaKeys(), (std::set<std::string>{k1, k2}));

    struct Row {
        std::string key;
        bool ok;
    } rows[] = {
        {std::string(64, 'f'), true},
        {std::string(63, 'a'), false},
        {std::string(65, 'a'), false},
        {std::string(63, 'a') + "A", false},
        {std::string(63, 'a') + "g", false},
        {"../../etc/passwd", false},
        {std::string(61, 'a') + "/..", false},
        {"", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(isMediaKey(row.key), row.ok) << row.key;
}

// ---- merging staff members ----

namespace {

struct MergeFixture {
    Project project = Project::make("P");
    Uuid target, other, bystander;

    MergeFixture()
    {
        HalvoMember t = HalvoMember::make(HalvoRole::gaffer, "  ");
        HalvoMember o = HalvoMember::make(HalvoRole::grip, "Wang");
        HalvoMember b = HalvoMember::make(HalvoRole::editor, "Zhao");
        target = t.id;
        other = o.id;
        bystander = b.id;
        project.setHalvo({b, t, o});
    }
    HalvoMember &member(const Uuid &id)
    {
        for (HalvoMember &m : *project.halvoMembers)
            if (m.id == id)
                return m;
        throw std::runtime_error("no member");
    }
};

} // namespace

TEST(MergeHalvoMember, RefusesSameOrMissing)
{
    MergeFixture f;
    const Project before = f.project;
    EXPECT_FALSE(f.project.mergeHalvoMember(f.target, f.target, true));
    EXPECT_FALSE(f.project.mergeHalvoMember(Uuid::random(), f.target, true));
    EXPECT_FALSE(f.project.mergeHalvoMember(f.other, Uuid::random(), true));
    EXPECT_EQ(f.project, before);
    Project empty = Project::make("E");
    EXPECT_FALSE(empty.mergeHalvoMember(f.other, f.target, true));
}

TEST(MergeHalvoMember, FieldRules)
{
    struct Row {
        const char *name;
        std::string targetText, otherText;
        std::optional<std::string> wantJoined;      // phone, e-mail, customRole
        std::optional<std::string> wantNotes;
    } rows[] = {
        {"both empty", "", "", std::nullopt, std::nullopt},
        {"target only", "t", "", "t", "t"},
        {"other only", "", "o", "o", "o"},
        {"equal", "x", "x", "x", "x"},
        {"differ", "t", "o", "t / o", "t\n\no"},
        {"spaces count as text", " ", "o", "  / o", " \n\no"},
    };
    for (const Row &row : rows) {
        MergeFixture f;
        HalvoMember &t = f.member(f.target);
        HalvoMember &o = f.member(f.other);
        t.setPhone(row.targetText);
        t.setEmail(row.targetText);
        t.setNotes(row.targetText);
        t.customRole = row.targetText;
        o.setPhone(row.otherText);
        o.setEmail(row.otherText);
        o.setNotes(row.otherText);
        o.customRole = row.otherText;
        ASSERT_TRUE(f.project.mergeHalvoMember(f.other, f.target, true)) << row.name;
        const HalvoMember &merged = f.member(f.target);
        EXPECT_EQ(merged.phoneNumber, row.wantJoined) << row.name;
        EXPECT_EQ(merged.emailAddress, row.wantJoined) << row.name;
        EXPECT_EQ(merged.customRole, row.wantJoined.value_or("")) << row.name;
        EXPECT_EQ(merged.personNotes, row.wantNotes) << row.name;
    }
}

TEST(MergeHalvoMember, KeepsPlaceNameAndRoles)
{
    MergeFixture f;
    f.member(f.target).setSelectedRoles({HalvoRole::gaffer, HalvoRole::grip});
    f.member(f.other).setSelectedRoles({HalvoRole::grip, HalvoRole::soundMixer});
    ASSERT_TRUE(f.project.mergeHalvoMember(f.other, f.target, true));
    ASSERT_EQ(f.project.halvo().size(), 2u);
    EXPECT_EQ(f.project.halvo()[0].id, f.bystander);
    EXPECT_EQ(f.project.halvo()[1].id, f.target);
    const HalvoMember &merged = f.member(f.target);
    EXPECT_EQ(merged.name, "Wang"); // the target's own name was blank
    EXPECT_EQ(merged.selectedRoles(),
              (std::vector<HalvoRole>{HalvoRole::gaffer, HalvoRole::grip, HalvoRole::soundMixer}));

    MergeFixture named;
    named.member(named.target).name = "Li";
    named.project.mergeHalvoMember(named.other, named.target, false);
    EXPECT_EQ(named.member(named.target).name, "Li");
}

TEST(MergeHalvoMember, RelinksAndFoldsCallSheetRows)
{
    MergeFixture f;
    f.member(f.target).name = "Li";
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson typed = CallSheetPerson::make();
    typed.name = "Guest";
    CallSheetPerson targetRow = CallSheetPerson::make();
    targetRow.sourceID = f.target;
    targetRow.callTime = "06:30";
    targetRow.notes = "bring lamp";
    CallSheetPerson otherRow = CallSheetPerson::make();
    otherRow.sourceID = f.other;
    otherRow.callTime = "07:00";
    otherRow.phone = "555-0199";
    CallSheetPerson bystanderRow = CallSheetPerson::make();
    bystanderRow.sourceID = f.bystander;
    sheet.people = {targetRow, typed, otherRow, bystanderRow};
    sheet.set(CallSheet::personKey(targetRow.id, "castID"), "12");
    sheet.set(CallSheet::personKey(otherRow.id, "castID"), "14");
    sheet.set(CallSheet::personKey(otherRow.id, "status"), "hold");

    CallSheet onlyOther = CallSheet::make(Date{});
    CallSheetPerson lone = otherRow;
    lone.id = Uuid::random();
    onlyOther.people = {lone};
    f.project.setCallSheets({sheet, onlyOther});

    ASSERT_TRUE(f.project.mergeHalvoMember(f.other, f.target, true));
    const std::vector<CallSheet> sheets = f.project.callSheets();
    const CallSheet &s = sheets[0];
    ASSERT_EQ(s.people.size(), 3u);
    const CallSheetPerson &kept = s.people[0];
    EXPECT_EQ(kept.id, targetRow.id);
    EXPECT_EQ(kept.sourceID, f.target);
    EXPECT_EQ(kept.name, "Li");
    EXPECT_EQ(kept.role, "Gaffer / Grip");
    EXPECT_EQ(kept.callTime, "06:30");
    EXPECT_EQ(kept.phone, "555-0199");
    EXPECT_EQ(kept.notes, "bring lamp\n\nOther call time: 07:00\nCast ID: 14");
    EXPECT_EQ(s[CallSheet::personKey(kept.id, "castID")], "12");
    EXPECT_EQ(s[CallSheet::personKey(kept.id, "status")], "hold");
    EXPECT_EQ(s.people[1].name, "Guest");
    EXPECT_EQ(s.people[2].sourceID, f.bystander);

    ASSERT_EQ(sheets[1].people.size(), 1u);
    EXPECT_EQ(sheets[1].people[0].sourceID, f.target);
    EXPECT_EQ(sheets[1].people[0].id, lone.id);
    EXPECT_EQ(sheets[1].people[0].role, "Gaffer / Grip");
}

TEST(MergeHalvoMember, FoldedRowsFollowTheContactBaselines)
{
    // Chinese labels, edited values kept and recorded, baselines taken from the second row.
    MergeFixture f;
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson a = CallSheetPerson::make();
    a.sourceID = f.target;
    a.phone = "555-0101";
    a.syncedContact = PersonContact{"555-0100", "", ""};
    CallSheetPerson b = CallSheetPerson::make();
    b.sourceID = f.other;
    b.phone = "555-0199";
    b.setEmail("b@x");
    b.syncedContact = PersonContact{"555-0100", "b@x", ""};
    sheet.people = {a, b};
    f.project.setCallSheets({sheet});

    ASSERT_TRUE(f.project.mergeHalvoMember(f.other, f.target, false));
    const CallSheetPerson kept = f.project.callSheets()[0].people.at(0);
    EXPECT_EQ(f.project.callSheets()[0].people.size(), 1u);
    EXPECT_EQ(kept.phone, "555-0101");
    EXPECT_EQ(kept.emailAddress, "b@x"); // the first row's empty e-mail is its baseline's: not edited
    EXPECT_EQ(kept.notes, "合并前电话: 555-0199");
    EXPECT_EQ(kept.syncedContact, a.syncedContact);
    EXPECT_EQ(kept.role, "灯光师 / 器械师");
}

// ---- folding one person's call-sheet rows ----

namespace {

CallSheetPerson linkedRow(const Uuid &source)
{
    CallSheetPerson row = CallSheetPerson::make();
    row.sourceID = source;
    return row;
}

} // namespace

TEST(CoalescePeople, FewerThanTwoRowsChangeNothing)
{
    const Uuid person = Uuid::random();
    CallSheet sheet = CallSheet::make(Date{});
    EXPECT_EQ(sheet.coalescePeople(person, true), 0u);
    sheet.people = {linkedRow(person), linkedRow(Uuid::random()), CallSheetPerson::make()};
    const CallSheet before = sheet;
    EXPECT_EQ(sheet.coalescePeople(person, true), 0u);
    EXPECT_EQ(sheet, before);
}

TEST(CoalescePeople, KeepsFirstRowPlaceAndId)
{
    const Uuid person = Uuid::random();
    CallSheet sheet = CallSheet::make(Date{});
    CallSheetPerson a = linkedRow(person);
    a.name = "Li";
    CallSheetPerson b = a;
    b.id = Uuid::random();
    CallSheetPerson c = a;
    c.id = Uuid::random();
    const CallSheetPerson typed = CallSheetPerson::make();
    sheet.people = {typed, a, typed, b, c};
    sheet.people[2].id = Uuid::random();
    const Uuid middle = sheet.people[2].id;

    EXPECT_EQ(sheet.coalescePeople(person, true), 2u);
    ASSERT_EQ(sheet.people.size(), 3u);
    EXPECT_EQ(sheet.people[1], a); // rows that differ only in id: the first, unchanged
    EXPECT_EQ(sheet.people[2].id, middle);
}

TEST(CoalescePeople, FieldRules)
{
    struct Side {
        std::string phone;
        std::optional<std::string> email;
        std::string notes;
        std::string callTime;
        std::optional<PersonContact> baseline;
    };
    struct Row {
        const char *name;
        Side first, second;
        bool english;
        std::string wantPhone;
        std::optional<std::string> wantEmail;
        std::string wantCallTime;
        std::string wantNotes;
    } rows[] = {
        {"call time kept, other recorded", {"", {}, "", "06:30", {}}, {"", {}, "", "07:00", {}}, true,
         "", {}, "06:30", "Other call time: 07:00"},
        {"empty call time filled, nothing recorded", {"", {}, "", "", {}}, {"", {}, "", "07:00", {}}, true,
         "", {}, "07:00", ""},
        {"unedited phone yields to an edited one",
         {"555-0100", {}, "", "", PersonContact{"555-0100", "", ""}}, {"555-0199", {}, "", "", {}}, true,
         "555-0199", {}, "", ""},
        {"both phones edited: first kept, second recorded",
         {"555-0101", {}, "", "", PersonContact{"555-0100", "", ""}},
         {"555-0199", {}, "", "", PersonContact{"555-0100", "", ""}}, false,
         "555-0101", {}, "", "合并前电话: 555-0199"},
        {"typed notes beat baseline notes",
         {"", {}, "typed", "", {}}, {"", {}, "project", "", PersonContact{"", "", "project"}}, true,
         "", {}, "", "typed"},
        {"e-mail equal to its baseline fills an empty one",
         {"", {}, "", "", {}}, {"", "b@x", "", "", PersonContact{"", "b@x", ""}}, true,
         "", "b@x", "", ""},
        {"repeated part kept once",
         {"", {}, "Other call time: 07:00", "06:30", {}}, {"", {}, "", "07:00", {}}, true,
         "", {}, "06:30", "Other call time: 07:00"},
        {"recorded parts in field order",
         {"1", "a@x", "n1", "06:00", {}}, {"2", "b@x", "n2", "07:00", {}}, true,
         "1", "a@x", "06:00",
         "n1\n\nOther phone: 2\n\nOther email: b@x\n\nOther call time: 07:00\n\nOther person notes: n2"},
    };
    for (const Row &row : rows) {
        const Uuid person = Uuid::random();
        CallSheet sheet = CallSheet::make(Date{});
        CallSheetPerson a = linkedRow(person), b = linkedRow(person);
        a.phone = row.first.phone;
        a.emailAddress = row.first.email;
        a.notes = row.first.notes;
        a.callTime = row.first.callTime;
        a.syncedContact = row.first.baseline;
        b.phone = row.second.phone;
        b.emailAddress = row.second.email;
        b.notes = row.second.notes;
        b.callTime = row.second.callTime;
        b.syncedContact = row.second.baseline;
        sheet.people = {a, b};
        ASSERT_EQ(sheet.coalescePeople(person, row.english), 1u) << row.name;
        const CallSheetPerson &kept = sheet.people.at(0);
        EXPECT_EQ(kept.phone, row.wantPhone) << row.name;
        EXPECT_EQ(kept.emailAddress, row.wantEmail) << row.name;
        EXPECT_EQ(kept.callTime, row.wantCallTime) << row.name;
        EXPECT_EQ(kept.notes, row.wantNotes) << row.name;
        EXPECT_EQ(kept.syncedContact, row.first.baseline ? row.first.baseline : row.second.baseline) << row.name;
    }
}

TEST(CoalescePeople, PersonExtras)
{
    for (bool english : {true, false}) {
        const Uuid person = Uuid::random();
        CallSheet sheet = CallSheet::make(Date{});
        CallSheetPerson a = linkedRow(person), b = linkedRow(person);
        a.notes = "note";
        sheet.people = {a, b};
        sheet.set(CallSheet::personKey(a.id, "castID"), "12");
        sheet.set(CallSheet::personKey(b.id, "castID"), "14");
        sheet.set(CallSheet::personKey(a.id, "pickup"), "");
        sheet.set(CallSheet::personKey(b.id, "pickup"), "08:00 van");
        sheet.set(CallSheet::personKey(b.id, "department"), "camera");
        sheet.set(CallSheet::personKey(a.id, "status"), "W");
        sheet.set(CallSheet::personKey(b.id, "status"), "W");
        ASSERT_EQ(sheet.coalescePeople(person, english), 1u);
        const Uuid kept = sheet.people.at(0).id;
        EXPECT_EQ(sheet[CallSheet::personKey(kept, "castID")], "12");
        EXPECT_EQ(sheet[CallSheet::personKey(kept, "pickup")], "08:00 van");
        EXPECT_EQ(sheet[CallSheet::personKey(kept, "department")], "camera");
        EXPECT_EQ(sheet[CallSheet::personKey(kept, "status")], "W");
        EXPECT_EQ(sheet.people[0].notes, english ? "note\nCast ID: 14" : "note\n演员编号: 14");
    }
}

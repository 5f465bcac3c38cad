#include "model/HalvoError.h"
#include "model/Records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace halvo;

namespace {

const std::string key64 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// One record of every kind, all within the limits.
Library fullLibrary()
{
    Project project = Project::make("Film");
    Act act = Act::make("Act 1");
    act.insertShot(std::nullopt, {}, "Wide");
    Shot &shot = act.shots.front();
    shot.imageKey = key64;
    shot.strokes = {Stroke::make({{0, 0}, {1, 1}, {0.5, 0.25}})};
    shot.scheduledAt = Date{1000};
    shot.durationMinutes = 10080;
    shot.newTake();
    shot.takes.front().stars = 5;
    project.acts.push_back(act);
    project.setHalvo({HalvoMember::make(HalvoRole::gaffer, "Li")});
    project.setCast({CastMember::make("Hero", "Wang")});
    project.setRelatedFiles({RelatedFile{Uuid::random(), RelatedFileKind::link, "site", "example.com", {}, ""}});
    CallSheet sheet = CallSheet::make(Date{5000});
    sheet.timeZoneID = "America/New_York";
    sheet.people.push_back(CallSheetPerson::make());
    project.setCallSheets({sheet});
    project.scriptDocument = ProjectScript{"Script", "INT. ROOM", key64, {ScriptOriginal{key64, "draft.pdf", "pdf"}}};
    Library library;
    library.projects = {project, Project::make("Second")};
    return library;
}

Project &first(Library &l) { return l.projects.front(); }
Shot &firstShot(Library &l) { return first(l).acts.front().shots.front(); }
HalvoTake &firstTake(Library &l) { return firstShot(l).takes.front(); }
CallSheet &firstSheet(Library &l) { return first(l).callSheetRecords->front(); }
ProjectScript &script(Library &l) { return *first(l).scriptDocument; }

bool valid(const Library &library)
{
    try {
        library.validate();
        return true;
    } catch (const HalvoError &error) {
        EXPECT_EQ(error.errorCase(), HalvoError::Case::invalidBackup);
        return false;
    }
}

} // namespace

TEST(Validate, AcceptsTheEmptyAndAFullLibrary)
{
    EXPECT_TRUE(valid(Library()));
    EXPECT_TRUE(valid(fullLibrary()));

    Library edge = fullLibrary();
    firstShot(edge).durationMinutes = 1;
    firstTake(edge).stars = 0;
    script(edge).text = std::string(1'000'000, 'a');
    script(edge).originals.front().name = std::string(2048, 'n');
    script(edge).originals.push_back(ScriptOriginal{std::string(64, 'f'), "名.docx", "docx"});
    script(edge).originals.push_back(ScriptOriginal{std::string(64, '0'), "t", "txt"});
    firstSheet(edge).timeZoneID = "Asia/Calcutta"; // an old alias the zone database still knows
    EXPECT_TRUE(valid(edge));

    for (const char *zone : {"UTC", "America/Argentina/Buenos_Aires", "Etc/GMT+5", "Etc/GMT-14", "EST5EDT",
                             "America/Port-au-Prince", "UTC+05:30",
                             "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30"}) { // POSIX rules, as TZ may hold
        firstSheet(edge).timeZoneID = zone;
        EXPECT_TRUE(valid(edge)) << zone;
    }
}

TEST(Validate, RefusesEveryBrokenRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char *name;
        std::function<void(Library &)> breakIt;
    } rows[] = {
        {"format", [](Library &l) { l.format = "Other"; }},
        {"version", [](Library &l) { l.version = 2; }},
        {"duplicate project", [](Library &l) { l.projects.push_back(l.projects.front()); }},
        {"people row reuses a take id", [](Library &l) { firstSheet(l).people.front().id = firstTake(l).id; }},
        {"act reuses a project id", [](Library &l) { first(l).acts.front().id = l.projects.back().id; }},
        {"cast reuses a staff id", [](Library &l) { first(l).castMembers->front().id = first(l).halvoMembers->front().id; }},
        {"related file reuses a shot id", [](Library &l) { first(l).relatedFileRecords->front().id = firstShot(l).id; }},
        {"sheet reuses its row id", [](Library &l) { firstSheet(l).id = firstSheet(l).people.front().id; }},
        {"two takes with one id", [](Library &l) { firstShot(l).takes.push_back(firstTake(l)); firstShot(l).takes.back().number = 2; }},
        {"duration 0", [](Library &l) { firstShot(l).durationMinutes = 0; }},
        {"duration 10081", [](Library &l) { firstShot(l).durationMinutes = 10081; }},
        {"duration negative", [](Library &l) { firstShot(l).durationMinutes = -30; }},
        {"point x 1.0001", [](Library &l) { firstShot(l).strokes.front().points.push_back({1.0001, 0.5}); }},
        {"point y below 0", [=](Library &l) { firstShot(l).strokes.front().points.push_back({0.5, -0.0001}); }},
        {"point NaN", [=](Library &l) { firstShot(l).strokes.front().points.push_back({nan, 0.5}); }},
        {"point infinite", [=](Library &l) { firstShot(l).strokes.front().points.push_back({0.5, inf}); }},
        {"stars 6", [](Library &l) { firstTake(l).stars = 6; }},
        {"stars -1", [](Library &l) { firstTake(l).stars = -1; }},
        {"take number 0", [](Library &l) { firstTake(l).number = 0; }},
        {"image key path", [](Library &l) { firstShot(l).imageKey = "../../etc/passwd"; }},
        {"image key upper case", [](Library &l) { firstShot(l).imageKey = "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef"; }},
        {"image key empty", [](Library &l) { firstShot(l).imageKey = ""; }},
        {"sheet date NaN", [=](Library &l) { firstSheet(l).date = Date{nan}; }},
        {"sheet date infinite", [=](Library &l) { firstSheet(l).date = Date{-inf}; }},
        {"unknown time zone", [](Library &l) { firstSheet(l).timeZoneID = "Mars/Olympus"; }},
        {"empty time zone", [](Library &l) { firstSheet(l).timeZoneID = ""; }},
        // A zone name is looked up as a file under the zone database: it must never leave it.
        {"time zone path up", [](Library &l) { firstSheet(l).timeZoneID = "../../../usr/share/zoneinfo/UTC"; }},
        {"time zone path down and up", [](Library &l) { firstSheet(l).timeZoneID = "Europe/../Europe/Berlin"; }},
        {"time zone dot segment", [](Library &l) { firstSheet(l).timeZoneID = "Europe/./Berlin"; }},
        {"time zone absolute path", [](Library &l) { firstSheet(l).timeZoneID = "/usr/share/zoneinfo/UTC"; }},
        {"time zone with NUL", [](Library &l) { firstSheet(l).timeZoneID = std::string("UTC\0x", 5); }},
        {"time zone with space", [](Library &l) { firstSheet(l).timeZoneID = "Europe/Berlin "; }},
        {"time zone trailing slash", [](Library &l) { firstSheet(l).timeZoneID = "Europe/Berlin/"; }},
        {"time zone empty segment", [](Library &l) { firstSheet(l).timeZoneID = "Europe//Berlin"; }},
        {"scheduled NaN", [=](Library &l) { firstShot(l).scheduledAt = Date{nan}; }},
        {"take created infinite", [=](Library &l) { firstTake(l).createdAt = Date{inf}; }},
        {"script text 1,000,001 bytes", [](Library &l) { script(l).text = std::string(1'000'001, 'a'); }},
        {"script JSON over 1,800,000 bytes", [](Library &l) { script(l).text = std::string(1'000'000, '"'); }},
        {"original key upper case", [](Library &l) { script(l).originals.front().key = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"; }},
        {"original key 63 characters", [](Library &l) { script(l).originals.front().key = key64.substr(1); }},
        {"original key path", [](Library &l) { script(l).originals.front().key = "../" + key64.substr(3); }},
        {"original format doc", [](Library &l) { script(l).originals.front().format = "doc"; }},
        {"original format upper case", [](Library &l) { script(l).originals.front().format = "PDF"; }},
        {"original name empty", [](Library &l) { script(l).originals.front().name = ""; }},
        {"original name 2049 bytes", [](Library &l) { script(l).originals.front().name = std::string(2049, 'n'); }},
    };
    for (const Row &row : rows) {
        Library library = fullLibrary();
        row.breakIt(library);
        EXPECT_FALSE(valid(library)) << row.name;
    }
}

TEST(Validate, ScriptTextIsCountedInBytes)
{
    Library library = fullLibrary();
    std::string text;
    while (text.size() + 3 <= 1'000'000)
        text += "中";
    script(library).text = text; // 333,333 characters, 999,999 bytes
    EXPECT_TRUE(valid(library));
    script(library).text += "中"; // 1,000,002 bytes
    EXPECT_FALSE(valid(library));
}

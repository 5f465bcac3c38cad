#include "BenchLibrary.h"

#include <random>
#include <string>

namespace halvo::bench {

namespace {

class Generator {
public:
    Uuid id()
    {
        Uuid value;
        for (int i = 0; i < 16; i += 8) {
            const std::uint64_t bits = m_random();
            for (int k = 0; k < 8; ++k)
                value.bytes[std::size_t(i + k)] = std::uint8_t(bits >> (8 * k));
        }
        value.bytes[6] = std::uint8_t((value.bytes[6] & 0x0F) | 0x40);
        value.bytes[8] = std::uint8_t((value.bytes[8] & 0x3F) | 0x80);
        return value;
    }
    int below(int n) { return int(m_random() % std::uint64_t(n)); }
    double unit() { return double(m_random() >> 11) * 0x1.0p-53; }
    const char *pick(std::initializer_list<const char *> texts) { return texts.begin()[below(int(texts.size()))]; }
    std::string mediaKey()
    {
        static constexpr char hex[] = "0123456789abcdef";
        std::string key(64, '0');
        for (char &c : key)
            c = hex[below(16)];
        return key;
    }

private:
    std::mt19937_64 m_random{20260101};
};

Parameters shotParameters(Generator &g)
{
    Parameters p;
    p.values = {
        {"aperture", g.pick({"T2.8", "T4", "T5.6", "T2"})},
        {"aspect", "2.39:1"},
        {"focal", g.pick({"24mm", "35mm", "50mm", "85mm"})},
        {"fps", g.pick({"24", "23.976", "48"})},
        {"iso", g.pick({"800", "1280", "400"})},
        {"log", "LogC4"},
        {"manufacturer", "ARRI"},
        {"nd", g.pick({"", "0.3", "0.6", "1.2"})},
        {"resolution", "4.6K 3:2 Open Gate"},
        {"shutter", "172.8°"},
        {"wb", g.pick({"5600K", "3200K", "4300K"})},
    };
    return p;
}

Shot makeShot(Generator &g, int act, int index)
{
    Shot shot;
    shot.id = g.id();
    shot.code = std::to_string(act + 1) + "-" + std::to_string(index + 1);
    shot.title = std::string(g.pick({"街道远景", "Close-up on hands", "对话 / Dialogue", "Insert: letter"})) + " " + std::to_string(index);
    shot.description = g.pick({"She walks to the window and looks down at the street.",
                               "两人在桌前对视，镜头缓慢推进。",
                               "Wide establishing shot of the harbour at dawn, gulls in frame."});
    shot.framing = g.pick({"WS", "MS", "CU", "ECU"});
    shot.movement = g.pick({"Static", "Dolly in", "手持", "Crane up"});
    shot.soundDescription = g.pick({"", "Rain on the roof", "城市环境声"});
    shot.soundMode = index % 7 == 0 ? SoundMode::mos : SoundMode::sync;
    shot.parameters = shotParameters(g);
    if (index % 3 == 0)
        shot.imageKey = g.mediaKey();
    shot.scheduledAt = Date{789004800.0 + 1800.0 * index};
    if (index % 2 == 0)
        shot.shootingOrder = index / 2 + 1;
    if (index % 5 == 0)
        shot.priorityValue = ShotPriority::must;
    if (index % 4 == 0)
        shot.actionRecords = std::vector<ShotAction>{{g.id(), "Enter frame left"}, {g.id(), "坐下"}};
    shot.durationMinutes = 15 + g.below(60);
    shot.cancelled = index % 50 == 0;
    return shot;
}

HalvoTake makeTake(Generator &g, const Shot &shot, int number)
{
    HalvoTake take;
    take.id = g.id();
    take.number = number;
    take.cameraNumber = number;
    take.soundNumber = number;
    take.soundMode = shot.soundMode;
    take.cameraFile = "A00" + std::to_string(1 + number % 9) + "C0" + std::to_string(10 + number);
    take.mixerFile = "T" + std::to_string(number) + ".wav";
    take.notes = g.pick({"", "Boom in frame", "焦点偏软", "Good performance, slight bump at the end"});
    take.result = g.pick({"p", "g", "n"})[0] == 'g' ? TakeResult::good : TakeResult::pending;
    take.stars = g.below(6);
    take.parameters = shot.parameters;
    take.createdAt = Date{789004800.0 + 97.25 * number + g.unit()};
    return take;
}

Stroke makeStroke(Generator &g)
{
    Stroke stroke;
    stroke.id = g.id();
    const int points = 20 + g.below(40);
    for (int i = 0; i < points; ++i)
        stroke.points.push_back({g.unit(), g.unit()});
    return stroke;
}

CallSheet makeSheet(Generator &g, const Project &project, int day, int people, int fields)
{
    CallSheet sheet;
    sheet.id = g.id();
    sheet.date = Date{789004800.0 + 86400.0 * day};
    sheet.timeZoneID = "Asia/Shanghai";
    const auto &shots = project.acts.front().shots;
    for (int i = 0; sheet.fields.size() < std::size_t(fields); ++i) {
        switch (i % 4) {
        case 0: sheet.set("generalCall", "06:30"); sheet.set("location", "上海市黄浦区中山东一路"); break;
        case 1: sheet.set(CallSheet::shotKey(shots[std::size_t(i) % shots.size()].id, "scene"), std::to_string(i)); break;
        case 2: sheet.set("plan." + g.id().text() + ".text", "Lunch / 午饭"); break;
        default: sheet.set("backgroundRow." + g.id().text() + ".description", "Passers-by, 12 people"); break;
        }
    }
    for (int i = 0; i < people; ++i) {
        CallSheetPerson row;
        row.id = g.id();
        if (i % 2 == 0)
            row.sourceID = g.id();
        row.isCast = i % 3 == 0;
        row.role = row.isCast ? "侦探" : "Gaffer";
        row.name = g.pick({"Zhang Wei", "李娜", "Ann Lee", "王芳"});
        row.callTime = "06:" + std::to_string(10 + i % 50);
        row.phone = "+86 138 0000 " + std::to_string(1000 + i);
        if (i % 2 == 0) {
            row.emailAddress = "crew" + std::to_string(i) + "@example.com";
            row.syncedContact = PersonContact{row.phone, *row.emailAddress, ""};
        }
        row.makeup = row.isCast ? "07:00" : "";
        row.wardrobe = row.isCast ? "07:20" : "";
        row.ready = row.isCast ? "08:00" : "";
        sheet.people.push_back(std::move(row));
    }
    return sheet;
}

} // namespace

Library largeLibrary(const LibraryShape &shape)
{
    Generator g;
    Library library;
    for (int p = 0; p < shape.projects; ++p) {
        Project project;
        project.id = g.id();
        project.title = "长片 Feature " + std::to_string(p + 1);
        project.director = "Lin Wei";
        project.directorPhoneNumber = "+86 138 0000 0000";
        project.notes = "Shooting schedule: 30 days.\n拍摄周期 30 天。";
        project.defaults = shotParameters(g);
        project.createdAt = Date{788918400.0 + p};
        std::vector<HalvoMember> crew;
        for (int i = 0; i < 25; ++i) {
            HalvoMember member;
            member.id = g.id();
            member.role = allHalvoRoles[std::size_t(i) % allHalvoRoles.size()];
            member.name = "Crew " + std::to_string(i);
            member.phoneNumber = "+86 139 0000 " + std::to_string(1000 + i);
            crew.push_back(member);
        }
        project.halvoMembers = crew;
        const int acts = 10;
        for (int a = 0; a < acts; ++a) {
            Act act;
            act.id = g.id();
            act.title = "第" + std::to_string(a + 1) + "场";
            const int shots = shape.shotsPerProject / acts + (a < shape.shotsPerProject % acts ? 1 : 0);
            for (int s = 0; s < shots; ++s) {
                const int index = a * (shape.shotsPerProject / acts) + s;
                Shot shot = makeShot(g, a, index);
                if (shape.strokeEvery > 0 && index % shape.strokeEvery == 0)
                    shot.strokes = {makeStroke(g), makeStroke(g)};
                for (int t = 1; t <= shape.takesPerShot; ++t)
                    shot.takes.push_back(makeTake(g, shot, t));
                act.shots.push_back(std::move(shot));
            }
            project.acts.push_back(std::move(act));
        }
        library.projects.push_back(std::move(project));
    }
    for (int day = 0; day < shape.callSheets && shape.projects > 0; ++day) {
        Project &project = library.projects[std::size_t(day % shape.projects)];
        if (project.acts.empty() || project.acts.front().shots.empty())
            continue;
        if (!project.callSheetRecords)
            project.callSheetRecords.emplace();
        project.callSheetRecords->push_back(makeSheet(g, project, day, shape.peoplePerSheet, shape.fieldsPerSheet));
    }
    return library;
}

} // namespace halvo::bench

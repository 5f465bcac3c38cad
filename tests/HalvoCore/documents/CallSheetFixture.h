#pragma once

#include "callsheet/CallSheetSites.h"
#include "callsheet/CallSheetTables.h"
#include "model/Records.h"

#include <QDateTime>
#include <QTimeZone>

#include <string>

namespace halvo::test {

inline Date at(int year, int month, int day, int hour, int minute, const char *zone = "Asia/Shanghai")
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone)));
}

inline CallSheetPerson person(bool cast, std::string role, std::string name, std::string call = {})
{
    CallSheetPerson p = CallSheetPerson::make();
    p.isCast = cast;
    p.role = std::move(role);
    p.name = std::move(name);
    p.callTime = std::move(call);
    return p;
}

// A small sheet: a day, a zone, no fields.
inline CallSheet emptySheet()
{
    CallSheet sheet = CallSheet::make(at(2024, 3, 5, 8, 0));
    sheet.timeZoneID = "Asia/Shanghai";
    return sheet;
}

struct Fixture {
    Project project;
    CallSheet sheet;
};

// A full sheet with long bilingual texts, many people and many running-order entries, so that
// supplement pages appear.
inline Fixture largeFixture()
{
    Fixture f;
    f.project = Project::make("长夜将尽 The Long Night");
    f.project.director = "周远 Zhou Yuan";
    Act act = Act::make("第一幕 Harbour");
    for (int i = 0; i < 3; ++i) {
        Shot shot = Shot::make("1-" + std::to_string(i + 1), "码头追逐 Dock chase " + std::to_string(i + 1), {});
        shot.description = "Night exterior, rain towers 雨塔 and a crane";
        shot.scheduledAt = at(2024, 3, 5, 9 + i, 0);
        shot.durationMinutes = 17;
        act.shots.push_back(shot);
    }
    f.project.acts.push_back(act);

    CallSheet &s = f.sheet;
    s = emptySheet();
    s.set("company", "北风影业 Northwind Pictures");
    s.set("officeAddress", "上海市徐汇区漕溪北路 88 号\n88 Caoxi North Road, Shanghai");
    s.set("productionContact", "+86 21 5555 0100");
    s.set("producer", "李敏 Li Min");
    s.set("assistantDirector", "Carla Jensen");
    s.set("associateProducer", "王磊 Wang Lei");
    s.set("upm", "Tom Becker");
    s.set("generalCall", "06:30");
    s.set("setMedic", "Dr. Ana Ruiz +86 139 0000 1111");
    s.set("shootDay", "12");
    s.set("breakfast", "06:00");
    s.set("shootingStart", "07:30");
    s.set("lunch", "12:30");
    s.set("dinner", "18:30");
    s.set("wrap", "20:00");
    s.set("weather", "小雨转阴 Light rain, then cloudy");
    s.set("temperature", "12–17 °C");
    s.set("sunrise", "06:12");
    s.set("sunset", "18:04");
    s.set("overtimePolicy", "Overtime after 12 hours needs the producer's approval 超时需制片批准");
    s.set("scriptVersion", "Blue revision 蓝色修订版");
    s.set("version", "v3");
    s.set("safety", "Wet decks: non-slip boots required on the pier 码头湿滑，必须穿防滑靴");
    s.set("location", "外高桥码头 Waigaoqiao Pier");
    s.set("address", "上海市浦东新区港城路 2 号\nNo. 2 Gangcheng Road, Pudong");
    s.set("otherLocations", "Base camp at Gate 4");
    s.set("scriptPages", "4 3/8");
    s.set("transport", "Shuttle vans leave the hotel at 05:45 穿梭车 05:45 从酒店出发");
    s.set("walkieChannels", "Ch 1 Production\nCh 2 Camera\nCh 3 Grip/Electric\nCh 4 Sound\nCh 5 Locations");
    s.set("notes", "No drones without clearance. 无许可禁止无人机。");
    s.set("hospital", "浦东人民医院 Pudong People's Hospital");
    s.set("hospitalAddress", "川沙路 490 号 490 Chuansha Road");
    s.set("hospitalPhone", "+86 21 5555 0120");
    s.set("emergency", "110");
    s.set("policePhone", "+86 21 5555 0110");
    s.set("firePhone", "+86 21 5555 0119");
    s.set("quote", "Rain is just light that fell. 雨是落下的光。");
    s.set("map", "https://maps.example/waigaoqiao-gate-4");
    s.set("parking", "Crew parking at lot C only 剧组车辆只停 C 区");
    s.set("breakfastHalvoCount", "45");
    s.set("breakfastBGCount", "30");
    s.set("lunchHalvoCount", "48");
    s.set("instruction.props", "Two hero lanterns, one stunt lantern 两盏主灯笼，一盏特技灯笼");
    s.set("instruction.camera",
          "Crane on the pier from 09:00; the second unit shoots plates at the gate while the main unit rehearses "
          "摄影机升降臂 09:00 上码头");
    s.set("instruction.sound", "Plant mics in the warehouse");

    const char *const staffRoles[][3] = {
        {"Director", "周远 Zhou Yuan", "06:00"},       {"Producer", "李敏 Li Min", "06:00"},
        {"1st AD", "Carla Jensen", "05:45"},           {"Director of Photography", "Hideo Sato", "06:00"},
        {"Gaffer", "马强 Ma Qiang", "05:30"},           {"Sound Mixer", "Lena Vogt", "06:15"},
        {"Boom Operator", "陈一 Chen Yi", "06:15"},     {"Art Director", "Priya Nair", "06:00"},
        {"SFX Makeup", "Olga Petrova", "05:00"},        {"Makeup Artist", "林芳 Lin Fang", "05:00"},
        {"Costume", "Sam Okafor", "05:30"},             {"Transport Captain", "赵刚 Zhao Gang", "05:00"},
        {"Casting Director", "Mia Chen", "08:00"},      {"Casting Associate", "Noah Park", "08:00"},
        {"Casting Assistant", "Ivy Lam", "08:00"},      {"Extras Casting", "Omar Haddad", "08:00"},
        {"Caterer", "刘厨 Liu Chu", "04:30"},           {"Script Supervisor", "Ruth Klein", "06:30"},
        {"Line Producer", "Dev Patel", "06:00"},        {"Production Accountant", "孙会计 Sun Kuaiji", "09:00"},
        {"摄影指导", "郭摄 Guo She", "06:00"},           {"Camera Operator", "Luis Mora", "06:00"},
    };
    int n = 0;
    for (const auto &row : staffRoles) {
        CallSheetPerson p = person(false, row[0], row[1], row[2]);
        p.phone = "+86 138 0000 " + std::to_string(1000 + n);
        if (n % 3 == 0)
            p.setEmail("crew" + std::to_string(n) + "@northwind.example");
        if (n == 4)
            p.notes = "Brings the generator truck 负责发电车";
        s.people.push_back(p);
        ++n;
    }
    const char *const castRows[][3] = {
        {"Detective Wu 吴探长", "张伟 Zhang Wei", "07:00"},
        {"Harbour master", "Eleanor Whitfield-Montgomery", "08:00"},
        {"Smuggler 走私者", "李娜 Li Na", "09:30"},
    };
    for (int i = 0; i < 12; ++i) {
        const auto &row = castRows[i % 3];
        CallSheetPerson p = person(true, row[0], std::string(row[1]) + (i >= 3 ? " " + std::to_string(i) : ""), row[2]);
        p.phone = "+86 137 0000 " + std::to_string(2000 + i);
        if (i == 0) {
            p.setEmail("zhang.wei@agency.example");
            p.notes = "Allergic to shellfish 对贝类过敏";
        }
        p.makeup = "07:30";
        p.wardrobe = "08:00";
        s.people.push_back(p);
    }
    s.set(CallSheet::personKey(s.people[22].id, "castID"), "1A");

    for (int i = 0; i < 5; ++i) {
        const Uuid plan = addPlan(s);
        s.set(planKey(plan, "start"), i == 0 ? "09:17" : std::to_string(13 + i) + ":00");
        s.set(planKey(plan, "duration"), "90");
        s.set(planKey(plan, "event"), "Company move and turnover 转场与交接 " + std::to_string(i + 1));
        s.set(planKey(plan, "scene"), std::to_string(20 + i));
        s.set(planKey(plan, "notes"), "Hold the crane 保留升降臂");
        s.set(planKey(plan, "people"), "Wu, Li");
    }
    const Uuid second = addSite(s);
    s.set(siteKey(s, second, "name"), "Gate 4 Warehouse 四号门仓库");
    s.set(siteKey(s, second, "address"), "港城路 18 号 18 Gangcheng Road");
    s.set(siteKey(s, second, "hospitalPhone"), "+86 21 5555 0999");

    for (int i = 0; i < 12; ++i) {
        const auto row = *addTableRow(s, backgroundTable);
        s.set(tableKey(backgroundTable, row, "count"), std::to_string(2 + i));
        s.set(tableKey(backgroundTable, row, "description"),
              i == 1 ? "Dock workers in rain gear with hooks and ropes 穿雨衣的码头工人" : "Passers-by 路人");
        s.set(tableKey(backgroundTable, row, "report"), "06:30");
    }
    // A blank row past the table prints nothing.
    (void)*addTableRow(s, backgroundTable);
    s.set("background", "Bring your own umbrellas 自带雨伞");
    for (int i = 0; i < 5; ++i) {
        const auto row = *addTableRow(s, advanceTable);
        s.set(tableKey(advanceTable, row, "date"), "03-0" + std::to_string(6 + i));
        s.set(tableKey(advanceTable, row, "scenes"), std::to_string(30 + i));
        s.set(tableKey(advanceTable, row, "description"), "INT. Warehouse 仓库内景");
    }
    for (const char *text : {"First memo: the ferry schedule changes on Friday 周五轮渡时刻表调整", "",
                             "Third memo 第三条备注"}) {
        const Uuid memo = addMemo(s);
        s.set(memoTextKey(memo), text);
    }
    std::string longMemo;
    for (int i = 0; i < 160; ++i)
        longMemo += "Paragraph " + std::to_string(i + 1) + " of the safety briefing 安全简报第 " + std::to_string(i + 1)
                    + " 段. ";
    longMemo += "LAST WORDS 结束语";
    const Uuid memo = addMemo(s);
    s.set(memoTextKey(memo), longMemo);
    return f;
}

} // namespace halvo::test

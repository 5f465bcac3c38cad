#include "callsheet/CallSheetFields.h"

#include <gtest/gtest.h>

#include <set>

namespace halvo {
namespace {

struct Expected {
    const char *key;
    const char *zh;
    const char *en;
    bool multiline;
};

void expectList(const std::vector<CallSheetField> &list, const std::vector<Expected> &expected)
{
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(list[i].key, expected[i].key);
        EXPECT_EQ(list[i].zh, expected[i].zh);
        EXPECT_EQ(list[i].en, expected[i].en);
        EXPECT_EQ(list[i].multiline, expected[i].multiline);
        EXPECT_EQ(list[i].label(true), expected[i].en);
        EXPECT_EQ(list[i].label(false), expected[i].zh);
    }
}

TEST(CallSheetFields, SectionsHoldFiftyFourDistinctKeysInSixSections)
{
    const auto &sections = CallSheetFields::sections();
    ASSERT_EQ(sections.size(), 6u);
    const std::vector<std::size_t> sizes{10, 7, 8, 16, 10, 3};
    const std::vector<std::pair<const char *, const char *>> titles{
        {"基本安排", "Day overview"},       {"场地与交通", "Locations & transport"}, {"联系人", "Contacts"},
        {"天气与用餐", "Weather & meals"}, {"应急与注意事项", "Emergency & notes"}, {"表格补充", "Table notes"},
    };
    std::set<std::string> keys;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].fields.size(), sizes[i]);
        EXPECT_EQ(sections[i].title(false), titles[i].first);
        EXPECT_EQ(sections[i].title(true), titles[i].second);
        for (const CallSheetField &field : sections[i].fields)
            EXPECT_TRUE(keys.insert(field.key).second) << field.key;
    }
    EXPECT_EQ(keys.size(), 54u);
    EXPECT_EQ(sections[0].fields[0].label(true), "Production company");
    EXPECT_EQ(sections[0].fields[0].label(false), "制作单位");
}

TEST(CallSheetFields, SectionFieldsExactly)
{
    const auto &s = CallSheetFields::sections();
    expectList(s[0].fields, {
        {"company", "制作单位", "Production company", false},
        {"version", "版本／状态", "Version / status", false},
        {"officeAddress", "制作办公室地址", "Production office address", true},
        {"shootDay", "第几拍摄日", "Shoot day", false},
        {"generalCall", "统一集合时间", "General call", false},
        {"shootingStart", "预计开拍", "Shooting starts", false},
        {"wrap", "预计收工", "Estimated wrap", false},
        {"scriptVersion", "剧本版本", "Script version", false},
        {"scriptPages", "剧本总页数", "Total script pages", false},
        {"overtimePolicy", "加班规定", "Overtime policy", true},
    });
    expectList(s[1].fields, {
        {"location", "主要场地名称", "Main location", false},
        {"address", "详细地址", "Street address", true},
        {"map", "地图链接／定位说明", "Map link / directions", false},
        {"basecamp", "集合点／驻地", "Meeting point / base camp", false},
        {"parking", "停车与入场说明", "Parking & access", true},
        {"transport", "接驳／交通安排", "Transport", true},
        {"otherLocations", "其他场地、地址及转场时间", "Other locations, addresses & moves", true},
    });
    expectList(s[2].fields, {
        {"productionContact", "制片联系人与电话", "Production contact & phone", false},
        {"assistantDirector", "现场统筹／副导演与电话", "AD / on-set contact & phone", false},
        {"locationContact", "场地联系人与电话", "Location contact & phone", false},
        {"producer", "本单制片人", "Producer for this sheet", false},
        {"director", "本单导演", "Director for this sheet", false},
        {"associateProducer", "联合制片", "Associate producer", false},
        {"upm", "制片主任", "Unit production manager", false},
        {"setMedic", "现场医护", "Set medic", false},
    });
    expectList(s[3].fields, {
        {"weather", "天气／温度", "Weather / temperature", false},
        {"temperature", "独立温度栏", "Separate temperature box", false},
        {"sunrise", "日出", "Sunrise", false},
        {"sunset", "日落", "Sunset", false},
        {"breakfast", "早餐时间与地点", "Breakfast time & location", false},
        {"lunch", "午餐时间与地点", "Lunch time & location", false},
        {"dinner", "晚餐时间与地点", "Dinner time & location", false},
        {"breakfastHalvoCount", "早餐剧组份数", "Breakfast halvo meals", false},
        {"breakfastBGCount", "早餐群众演员份数", "Breakfast background meals", false},
        {"breakfastTotalCount", "早餐总份数（留空自动合计）", "Breakfast total (blank totals counts)", false},
        {"lunchHalvoCount", "第一餐剧组份数", "First-meal halvo meals", false},
        {"lunchBGCount", "第一餐群众演员份数", "First-meal background meals", false},
        {"lunchTotalCount", "第一餐总份数（留空自动合计）", "First-meal total (blank totals counts)", false},
        {"dinnerHalvoCount", "第二餐剧组份数", "Second-meal halvo meals", false},
        {"dinnerBGCount", "第二餐群众演员份数", "Second-meal background meals", false},
        {"dinnerTotalCount", "第二餐总份数（留空自动合计）", "Second-meal total (blank totals counts)", false},
    });
    expectList(s[4].fields, {
        {"hospital", "就近医院名称", "Nearest hospital", false},
        {"hospitalAddress", "医院地址", "Hospital address", true},
        {"hospitalPhone", "医院联系电话", "Hospital phone", false},
        {"emergency", "当地紧急联系电话", "Local emergency number", false},
        {"safety", "安全／场地要求", "Safety / location requirements", true},
        {"notes", "其他通告", "Additional instructions", true},
        {"policePhone", "警察联系电话", "Police phone", false},
        {"firePhone", "消防联系电话", "Fire phone", false},
        {"walkieChannels", "对讲机频道", "Walkie channels", true},
        {"quote", "今日提示", "Quote of the day", true},
    });
    expectList(s[5].fields, {
        {"background", "群众演员补充说明", "Background notes", true},
        {"backgroundTotal", "群众演员总数（可覆盖自动合计）", "Total extras (optional override)", false},
        {"advanceSchedule", "后续拍摄补充说明", "Advance schedule notes", true},
    });
}

TEST(CallSheetFields, DetailListsExactly)
{
    expectList(CallSheetFields::castDetails(), {
        {"castID", "演员编号", "Cast ID", false},
        {"status", "状态", "Status", false},
        {"pickup", "接送时间／安排", "Pickup time / arrangements", false},
        {"blocking", "走位时间", "Blocking time", false},
    });
    expectList(CallSheetFields::shotDetails(), {
        {"scene", "通告场次（留空沿用镜号）", "Scene (blank uses shot code)", false},
        {"description", "本单场景与内容", "Description for this sheet", true},
        {"cast", "出演人物／演员编号", "Cast / cast IDs", false},
        {"dayNight", "昼夜／日序", "D/N - script day", false},
        {"pages", "剧本页数", "Script pages", false},
        {"locationNotes", "地点／备注", "Location / notes", true},
    });
    expectList(CallSheetFields::planDetails(), {
        {"scene", "场次", "Scene", false},
        {"dayNight", "昼夜／日序", "D/N - script day", false},
        {"pages", "剧本页数", "Script pages", false},
    });
    expectList(CallSheetFields::backgroundDetails(), {
        {"count", "人数", "Count", false},
        {"description", "说明", "Description", true},
        {"report", "报到时间／地点", "Report time / place", false},
        {"setCall", "就绪时间", "Set call", false},
        {"scenes", "场次", "Scenes", false},
    });
    expectList(CallSheetFields::advanceDetails(), {
        {"date", "拍摄日期", "Shoot date", false},
        {"scenes", "场次", "Scenes", false},
        {"description", "场景与内容", "Sets & descriptions", true},
        {"cast", "演员／编号", "Cast / IDs", false},
        {"dayNight", "昼夜／日序", "D/N - script day", false},
        {"pages", "剧本页数", "Script pages", false},
        {"location", "地点／备注", "Location / notes", true},
    });
    expectList(CallSheetFields::instructions(), {
        {"instruction.setDressing", "陈设", "Set dressing", true},
        {"instruction.props", "道具", "Props", true},
        {"instruction.makeupHair", "化妆／发型", "Makeup / hair", true},
        {"instruction.wardrobe", "服装", "Wardrobe", true},
        {"instruction.sfx", "特殊效果", "Special effects", true},
        {"instruction.camera", "摄影", "Camera", true},
        {"instruction.gripElectric", "灯光／器械", "Grip / electric", true},
        {"instruction.sound", "录音", "Sound", true},
        {"instruction.location", "场地", "Locations", true},
        {"instruction.vehicles", "车辆", "Vehicles", true},
        {"instruction.stunts", "特技", "Stunts", true},
        {"instruction.animals", "动物", "Animals", true},
    });
}

TEST(CallSheetFields, DepartmentsExactly)
{
    const std::vector<std::array<const char *, 3>> expected{
        {"production", "制片／导演组", "Production"}, {"office", "制片办公室", "Production office"},
        {"accounting", "财务", "Accounting"},        {"script", "场记／编剧", "Script"},
        {"camera", "摄影", "Camera"},                {"ge", "灯光／器械", "Grip & electric"},
        {"sound", "录音", "Sound"},                  {"art", "美术", "Art"},
        {"sfx", "特殊效果", "Special effects"},      {"makeup", "化妆／发型", "Makeup / hair"},
        {"wardrobe", "服装", "Wardrobe"},            {"locations", "场地", "Locations"},
        {"casting", "选角", "Casting"},              {"catering", "餐饮", "Catering"},
    };
    const auto &departments = CallSheetFields::departments();
    ASSERT_EQ(departments.size(), 14u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(departments[i].key, expected[i][0]);
        EXPECT_EQ(departments[i].label(false), expected[i][1]);
        EXPECT_EQ(departments[i].label(true), expected[i][2]);
    }
    ASSERT_NE(CallSheetFields::department("ge"), nullptr);
    EXPECT_EQ(CallSheetFields::department("gripElectric"), nullptr);
}

TEST(CallSheetFields, PlainFieldLookup)
{
    ASSERT_NE(CallSheetFields::plainField("backgroundTotal"), nullptr);
    EXPECT_EQ(CallSheetFields::plainField("backgroundTotal")->en, "Total extras (optional override)");
    ASSERT_NE(CallSheetFields::plainField("instruction.props"), nullptr);
    EXPECT_EQ(CallSheetFields::plainField("instruction.props")->zh, "道具");
    EXPECT_EQ(CallSheetFields::plainField("castID"), nullptr);
    EXPECT_EQ(CallSheetFields::plainField("Company"), nullptr);
}

} // namespace
} // namespace halvo

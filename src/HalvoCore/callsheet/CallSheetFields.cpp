#include "CallSheetFields.h"

namespace halvo::CallSheetFields {

namespace {

CallSheetField one(const char *key, const char *zh, const char *en) { return {key, zh, en, false}; }
CallSheetField multi(const char *key, const char *zh, const char *en) { return {key, zh, en, true}; }

} // namespace

const std::vector<CallSheetSection> &sections()
{
    static const std::vector<CallSheetSection> list{
        {"基本安排",
         "Day overview",
         {
             one("company", "制作单位", "Production company"),
             one("version", "版本／状态", "Version / status"),
             multi("officeAddress", "制作办公室地址", "Production office address"),
             one("shootDay", "第几拍摄日", "Shoot day"),
             one("generalCall", "统一集合时间", "General call"),
             one("shootingStart", "预计开拍", "Shooting starts"),
             one("wrap", "预计收工", "Estimated wrap"),
             one("scriptVersion", "剧本版本", "Script version"),
             one("scriptPages", "剧本总页数", "Total script pages"),
             multi("overtimePolicy", "加班规定", "Overtime policy"),
         }},
        {"场地与交通",
         "Locations & transport",
         {
             one("location", "主要场地名称", "Main location"),
             multi("address", "详细地址", "Street address"),
             one("map", "地图链接／定位说明", "Map link / directions"),
             one("basecamp", "集合点／驻地", "Meeting point / base camp"),
             multi("parking", "停车与入场说明", "Parking & access"),
             multi("transport", "接驳／交通安排", "Transport"),
             multi("otherLocations", "其他场地、地址及转场时间", "Other locations, addresses & moves"),
         }},
        {"联系人",
         "Contacts",
         {
             one("productionContact", "制片联系人与电话", "Production contact & phone"),
             one("assistantDirector", "现场统筹／副导演与电话", "AD / on-set contact & phone"),
             one("locationContact", "场地联系人与电话", "Location contact & phone"),
             one("producer", "本单制片人", "Producer for this sheet"),
             one("director", "本单导演", "Director for this sheet"),
             one("associateProducer", "联合制片", "Associate producer"),
             one("upm", "制片主任", "Unit production manager"),
             one("setMedic", "现场医护", "Set medic"),
         }},
        {"天气与用餐",
         "Weather & meals",
         {
             one("weather", "天气／温度", "Weather / temperature"),
             one("temperature", "独立温度栏", "Separate temperature box"),
             one("sunrise", "日出", "Sunrise"),
             one("sunset", "日落", "Sunset"),
             one("breakfast", "早餐时间与地点", "Breakfast time & location"),
             one("lunch", "午餐时间与地点", "Lunch time & location"),
             one("dinner", "晚餐时间与地点", "Dinner time & location"),
             one("breakfastHalvoCount", "早餐剧组份数", "Breakfast halvo meals"),
             one("breakfastBGCount", "早餐群众演员份数", "Breakfast background meals"),
             one("breakfastTotalCount", "早餐总份数（留空自动合计）", "Breakfast total (blank totals counts)"),
             one("lunchHalvoCount", "第一餐剧组份数", "First-meal halvo meals"),
             one("lunchBGCount", "第一餐群众演员份数", "First-meal background meals"),
             one("lunchTotalCount", "第一餐总份数（留空自动合计）", "First-meal total (blank totals counts)"),
             one("dinnerHalvoCount", "第二餐剧组份数", "Second-meal halvo meals"),
             one("dinnerBGCount", "第二餐群众演员份数", "Second-meal background meals"),
             one("dinnerTotalCount", "第二餐总份数（留空自动合计）", "Second-meal total (blank totals counts)"),
         }},
        {"应急与注意事项",
         "Emergency & notes",
         {
             one("hospital", "就近医院名称", "Nearest hospital"),
             multi("hospitalAddress", "医院地址", "Hospital address"),
             one("hospitalPhone", "医院联系电话", "Hospital phone"),
             one("emergency", "当地紧急联系电话", "Local emergency number"),
             multi("safety", "安全／场地要求", "Safety / location requirements"),
             multi("notes", "其他通告", "Additional instructions"),
             one("policePhone", "警察联系电话", "Police phone"),
             one("firePhone", "消防联系电话", "Fire phone"),
             multi("walkieChannels", "对讲机频道", "Walkie channels"),
             multi("quote", "今日提示", "Quote of the day"),
         }},
        {"表格补充",
         "Table notes",
         {
             multi("background", "群众演员补充说明", "Background notes"),
             one("backgroundTotal", "群众演员总数（可覆盖自动合计）", "Total extras (optional override)"),
             multi("advanceSchedule", "后续拍摄补充说明", "Advance schedule notes"),
         }},
    };
    return list;
}

const std::vector<CallSheetField> &castDetails()
{
    static const std::vector<CallSheetField> list{
        one("castID", "演员编号", "Cast ID"),
        one("status", "状态", "Status"),
        one("pickup", "接送时间／安排", "Pickup time / arrangements"),
        one("blocking", "走位时间", "Blocking time"),
    };
    return list;
}

const std::vector<CallSheetField> &shotDetails()
{
    static const std::vector<CallSheetField> list{
        one("scene", "通告场次（留空沿用镜号）", "Scene (blank uses shot code)"),
        multi("description", "本单场景与内容", "Description for this sheet"),
        one("cast", "出演人物／演员编号", "Cast / cast IDs"),
        one("dayNight", "昼夜／日序", "D/N - script day"),
        one("pages", "剧本页数", "Script pages"),
        multi("locationNotes", "地点／备注", "Location / notes"),
    };
    return list;
}

const std::vector<CallSheetField> &planDetails()
{
    static const std::vector<CallSheetField> list{
        one("scene", "场次", "Scene"),
        one("dayNight", "昼夜／日序", "D/N - script day"),
        one("pages", "剧本页数", "Script pages"),
    };
    return list;
}

const std::vector<CallSheetField> &backgroundDetails()
{
    static const std::vector<CallSheetField> list{
        one("count", "人数", "Count"),
        multi("description", "说明", "Description"),
        one("report", "报到时间／地点", "Report time / place"),
        one("setCall", "就绪时间", "Set call"),
        one("scenes", "场次", "Scenes"),
    };
    return list;
}

const std::vector<CallSheetField> &advanceDetails()
{
    static const std::vector<CallSheetField> list{
        one("date", "拍摄日期", "Shoot date"),
        one("scenes", "场次", "Scenes"),
        multi("description", "场景与内容", "Sets & descriptions"),
        one("cast", "演员／编号", "Cast / IDs"),
        one("dayNight", "昼夜／日序", "D/N - script day"),
        one("pages", "剧本页数", "Script pages"),
        multi("location", "地点／备注", "Location / notes"),
    };
    return list;
}

const std::vector<CallSheetField> &instructions()
{
    static const std::vector<CallSheetField> list{
        multi("instruction.setDressing", "陈设", "Set dressing"),
        multi("instruction.props", "道具", "Props"),
        multi("instruction.makeupHair", "化妆／发型", "Makeup / hair"),
        multi("instruction.wardrobe", "服装", "Wardrobe"),
        multi("instruction.sfx", "特殊效果", "Special effects"),
        multi("instruction.camera", "摄影", "Camera"),
        multi("instruction.gripElectric", "灯光／器械", "Grip / electric"),
        multi("instruction.sound", "录音", "Sound"),
        multi("instruction.location", "场地", "Locations"),
        multi("instruction.vehicles", "车辆", "Vehicles"),
        multi("instruction.stunts", "特技", "Stunts"),
        multi("instruction.animals", "动物", "Animals"),
    };
    return list;
}

const std::vector<CallSheetDepartment> &departments()
{
    static const std::vector<CallSheetDepartment> list{
        {"production", "制片／导演组", "Production"},
        {"office", "制片办公室", "Production office"},
        {"accounting", "财务", "Accounting"},
        {"script", "场记／编剧", "Script"},
        {"camera", "摄影", "Camera"},
        {"ge", "灯光／器械", "Grip & electric"},
        {"sound", "录音", "Sound"},
        {"art", "美术", "Art"},
        {"sfx", "特殊效果", "Special effects"},
        {"makeup", "化妆／发型", "Makeup / hair"},
        {"wardrobe", "服装", "Wardrobe"},
        {"locations", "场地", "Locations"},
        {"casting", "选角", "Casting"},
        {"catering", "餐饮", "Catering"},
    };
    return list;
}

const CallSheetField *plainField(std::string_view key)
{
    for (const CallSheetSection &section : sections())
        for (const CallSheetField &field : section.fields)
            if (field.key == key)
                return &field;
    for (const CallSheetField &field : instructions())
        if (field.key == key)
            return &field;
    return nullptr;
}

const CallSheetDepartment *department(std::string_view key)
{
    for (const CallSheetDepartment &entry : departments())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

} // namespace halvo::CallSheetFields

#include "CallSheetTexts.h"

#include "BilingualTexts.h"

namespace halvo::pages::callsheet::CallSheetTexts {

namespace {

constexpr BilingualText workspaceEntries[] = {
    // Details tab.
    {"detailsNote",
     "Edit production contacts, meals, emergency details, walkie channels and the quote below. Blank "
     "producer/director values use project people; blank police/fire phones use the general emergency "
     "number.",
     "制作联络、用餐、应急、对讲频道与今日提示均可在下方填写。本单制片人／导演留空时沿用项目人员；警察／消防电话留空时"
     "沿用统一紧急电话。"},
    // People tab.
    {"castPanel", "Halvo & cast", "剧组与演员"},
    {"syncNote",
     "Sync added, changed and deleted project people; merge duplicate rows with a confirmed identity. Keep "
     "day-only people, manual contacts and daily arrangements. Conflicting arrangements are retained in "
     "person notes when merging.",
     "同步项目人员的新增、修改和删除；合并来源明确的重复记录。本单独立添加的人员、手改联系方式和当天安排保留；合并时不"
     "同的安排保存在人员备注。"},
    {"addPerson", "Add person", "添加人员"},
    {"backgroundPanel", "Background & atmosphere", "群众演员／背景人物"},
    {"backgroundNotesPanel", "Background notes & total", "群众演员补充"},
    {"backgroundNotes", "Background notes", "群众演员补充说明"},
    {"backgroundTotal", "Total extras (blank totals the rows)", "总数（留空时自动合计）"},
    // Shoot day tab; the zone label also titles the chooser.
    {"shootDayPanel", "Shoot date & call", "拍摄日期与集合"},
    {"shootDate", "Shoot date", "拍摄日期"},
    {"sheetTimeZone", "Sheet time zone", "本单时区"},
    {"timeZoneNote", "Changing the time zone keeps the displayed shoot date.", "更换时区会保留本单显示的拍摄日期。"},
    {"timeNote", "Use 24-hour time, e.g. 08:30. The calendar shows general call, or shooting start when call is blank.",
     "时间使用24小时制，例如08:30。集合时间自动显示在日历；留空则使用开拍时间。"},
    {"callTimeWarning", "Invalid call/start time. Use HH:mm.", "集合／开拍时间格式不正确，请使用HH:mm。"},
    {"dailyShotSchedule", "Daily shot schedule", "当日镜头安排"},
    {"noShots", "Schedule shots in their details to show them here.", "在分镜中安排拍摄时间后，会显示在这里。"},
    {"shotNote",
     "Enter this sheet’s scene, cast, D/N and pages. Blank descriptions or locations use the shot plan and "
     "main location.",
     "填写本单场次、演员、昼夜和页数。名称／内容或地点留空时沿用分镜与主要场地。"},
    {"openRunningOrder", "Edit call sheet running order →", "编辑通告单时间计划 →"},
    // Running order tab.
    {"runningOrderNote",
     "Entries with a valid start appear in Calendar automatically. Duration is optional; no end time is "
     "invented. Edits and removals update the calendar.",
     "每项填写开始时间后自动进入日历；时长可留空，不会虚构结束时间。修改和删除会直接更新日历。"},
    {"addScheduleEntry", "Add schedule entry", "添加时间安排"},
    {"advanceSchedule", "Advance schedule", "后续拍摄安排"},
    {"advanceScheduleNotes", "Advance schedule notes", "后续拍摄补充说明"},
    // Notes tab.
    {"generalReminders", "General reminders", "通用提醒"},
    {"additionalInstructions", "Additional instructions", "其他通告"},
    {"departmentInstructions", "Department instructions", "各部门特别指示"},
    {"editDepartmentInstructions", "Edit department instructions", "编辑各部门特别指示"},
    {"noteText", "Note text", "备注内容"},
    {"removeNote", "Remove note", "移除此备注"},
    {"notesHint", "Add separate notes for meals, wardrobe, props or on-set reminders.",
     "将餐饮、服装、道具或现场提醒分条记录。"},
    {"addNote", "Add note", "添加一条备注"},
    // A people row.
    {"castMember", "Cast member", "演员"},
    {"characterRole", "Character / role", "角色／职位"},
    {"name", "Name", "姓名"},
    {"phone", "Phone", "电话"},
    {"email", "Email", "邮箱"},
    {"callTime", "Call time", "到场时间"},
    {"makeupTime", "Makeup time", "化妆时间"},
    {"wardrobeTime", "Wardrobe time", "服装时间"},
    {"readyTime", "Ready time", "就绪时间"},
    {"callSheetDepartment", "Call-sheet department", "通告部门"},
    {"personNotes", "Person notes", "人员备注"},
    {"removePerson", "Remove person", "移除此人"},
    // A running-order entry.
    {"planStart", "Start time HH:mm", "开始时间 HH:mm"},
    {"planDuration", "Duration, minutes (optional)", "时长（分钟，可留空）"},
    {"planStartWarning", "Enter a valid 24-hour time, e.g. 09:15.", "请填写有效的24小时时间，例如09:15。"},
    {"planDurationWarning", "Leave duration blank or enter 1–10080 whole minutes.",
     "时长请留空或填写1–10080的整数分钟。"},
    {"planSite", "Use a sheet location", "使用本单地点"},
    {"address", "Address", "地址"},
    {"people", "People", "人物"},
    {"event", "Event", "事件"},
    {"scheduleNotes", "Schedule notes", "计划备注"},
    {"removeEntry", "Remove entry", "移除此安排"},
    // Row tables.
    {"removeRow", "Remove row", "移除此行"},
    {"addRow", "Add row", "添加一行"},
    // The time-zone chooser.
    {"cancel", "Cancel", "取消"},
    {"zoneSearch", "Search city, time zone or region", "搜索城市、时区或地区"},
    {"noZones", "No matching time zones", "没有匹配的时区"},
    // The editor window and its scrolling column.
    {"callSheetActions", "Call sheet actions", "通告单操作"},
    {"exportPdf", "Export PDF", "导出 PDF"},
    {"done", "Done", "完成"},
    {"removeQuestion", "Remove this item from this call sheet?", "从本通告单移除这一项？"},
    {"remove", "Remove", "移除"},
    {"callSheet", "Call sheet", "通告单"},
    {"removedSheet", "This call sheet was removed. Return to the project.", "这份通告单已移除。请返回项目。"},
    {"saveNote", "Edits save automatically. Work offline; project sync resumes online.",
     "编辑自动保存；离线可用，联网后随项目同步。"},
};

constexpr BilingualText listEntries[] = {
    {"callSheets", "Call sheets", "拍摄通告单"},
    {"newCallSheet", "New call sheet", "新建 Call Sheet"},
    {"intro", "Create a sheet for each shoot day with call times, locations and people, then export a PDF.",
     "按拍摄日填写集合时间、地址、人员与现场安排，再导出 PDF。"},
    {"edit", "Edit", "编辑"},
    {"exportPdf", "Export PDF", "导出 PDF"},
    {"deleteCallSheet", "Delete call sheet", "删除通告单"},
    {"deleteQuestion", "Delete this call sheet? Shot schedules and project personnel will stay unchanged.",
     "删除这份通告单？镜头排期和项目人员仍保留。"},
    {"cancel", "Cancel", "取消"},
};

constexpr BilingualText syncEntries[] = {
    {"syncProjectPeople", "Sync project people", "同步项目人员"},
    {"peopleSyncDetails", "People sync details", "人员同步详情"},
    {"done", "Done", "完成"},
    {"savedLocally", "Saved locally", "已保存到本机"},
    {"showLess", "Show less", "收起"},
    {"showFullText", "Show full text", "展开全文"},
};

} // namespace

QVariantMap workspace(bool english) { return textMap(workspaceEntries, english); }
QVariantMap list(bool english) { return textMap(listEntries, english); }
QVariantMap sync(bool english) { return textMap(syncEntries, english); }

} // namespace halvo::pages::callsheet::CallSheetTexts

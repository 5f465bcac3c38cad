#include "CalendarPageModel.h"

#include "CalendarFormat.h"
#include "PdfSaveFlow.h"
#include "RouteIds.h"

#include <QUuid>

namespace halvo::cal {

using pages::idText;

void CalendarPageModel::moveDay(int days)
{
    State s = state();
    const auto moved = movedDay(s.day, days, pageZone());
    if (!moved)
        return;
    s.day = s.month = *moved;
    setState(s);
}

void CalendarPageModel::moveMonth(int months)
{
    State s = state();
    const auto moved = movedMonth(s.day, s.month, months, pageZone());
    if (!moved)
        return;
    s.day = moved->day;
    s.month = moved->month;
    setState(s);
}

void CalendarPageModel::pickDay(int index)
{
    if (index < 0 || index >= int(m_monthCells.size()))
        return;
    const MonthCell cell = m_monthCells[std::size_t(index)];
    State s = state();
    s.day = cell.start;
    if (compact())
        s.mode = 1;
    if (!cell.inMonth)
        s.month = cell.start;
    setState(s);
}

void CalendarPageModel::goToday()
{
    State s = state();
    s.day = s.month = m_now();
    setState(s);
}

void CalendarPageModel::beginSchedule(const QString &shotID)
{
    if (loadFailed())
        return;
    const State s = state();
    const auto location = findShot(shotID);
    m_scheduleRequest = {
        {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("shotID"), location ? idText(location->shot->id) : QString()},
        {QStringLiteral("date"), s.day.toDateTime()},
        {QStringLiteral("projectID"), s.filter == QLatin1String("all") ? QString() : s.filter},
    };
    Q_EMIT scheduleRequestChanged();
}

void CalendarPageModel::endSchedule()
{
    if (m_scheduleRequest.isEmpty())
        return;
    m_scheduleRequest.clear();
    Q_EMIT scheduleRequestChanged();
}

void CalendarPageModel::openShot(const QString &shotID)
{
    const auto location = findShot(shotID);
    if (!location || !m_shell)
        return;
    QMetaObject::invokeMethod(
        m_shell, "go", Q_ARG(QString, pages::shotRoute(location->project->id, location->act->id, location->shot->id)));
}

void CalendarPageModel::removeSchedule(const QString &shotID)
{
    const auto location = findShot(shotID);
    if (!location || loadFailed())
        return;
    const Uuid projectID = location->project->id, actID = location->act->id, id = location->shot->id;
    m_store->checkpoint();
    m_store->updateShot(projectID, actID, id, [](Shot &shot) { shot.scheduledAt.reset(); });
}

void CalendarPageModel::openCallSheet(const QString &sheetID)
{
    const auto location = findSheet(sheetID);
    if (!location)
        return;
    m_selectedCallSheet = {{QStringLiteral("projectID"), idText(location->project->id)},
                           {QStringLiteral("sheetID"), idText(location->sheet->id)}};
    Q_EMIT selectedCallSheetChanged();
}

void CalendarPageModel::openPlan(const QString &sheetID)
{
    const auto location = findSheet(sheetID);
    if (!location)
        return;
    m_store->documents().callSheetSections()[location->sheet->id] = 3; // the running-order tab
    openCallSheet(sheetID);
}

void CalendarPageModel::closeCallSheet()
{
    if (m_selectedCallSheet.isEmpty())
        return;
    m_selectedCallSheet.clear();
    Q_EMIT selectedCallSheetChanged();
}

void CalendarPageModel::exportCallSheet(const QString &sheetID)
{
    const auto location = findSheet(sheetID);
    if (!location)
        return;
    // Copies: the flow saves first, and what the store then holds is what it prints.
    const Project project = *location->project;
    const CallSheet sheet = *location->sheet;
    pages::PdfExport::saveCallSheet(*m_store, project, sheet);
}

std::optional<ShotLocation> CalendarPageModel::findShot(const QString &shotID) const
{
    const auto id = pages::parseId(shotID);
    if (!id || !m_store)
        return std::nullopt;
    for (const ShotLocation &location : m_store->locations())
        if (location.shot->id == *id)
            return location;
    return std::nullopt;
}

std::optional<CallSheetLocation> CalendarPageModel::findSheet(const QString &sheetID) const
{
    const auto id = pages::parseId(sheetID);
    if (!id || !m_store)
        return std::nullopt;
    for (const CallSheetLocation &location : m_store->callSheetLocations())
        if (location.sheet->id == *id)
            return location;
    return std::nullopt;
}

QVariantMap CalendarPageModel::texts() const
{
    const bool en = english();
    const auto t = [en](const char *e, const char *z) { return pick(en, e, z); };
    return {
        {"section", t("Shoot planner", "拍摄计划")},
        {"title", t("Calendar", "日历")},
        {"subtitle", t("Choose a day. See every shot and call time.", "选一天，看当天每一镜与通告单。")},
        {"schedule", t("Schedule a shot", "新增排期")},
        {"project", t("Project", "项目")},
        {"viewLabel", t("Calendar view", "日历视图")},
        {"month", t("Month", "月")},
        {"day", t("Day", "日")},
        {"today", t("Today", "今天")},
        {"monthOverview", t("Month overview", "月计划")},
        {"dailyOrder", t("Daily running order", "当日日程")},
        {"legendShots", t("Shot scheduled", "镜头排期")},
        {"legendSheets", QStringLiteral("Call Sheet")},
        {"hint",
         t("Plan times in the shot editor. You can also add, edit or remove schedules here.",
           "主要在分镜中编排时间；这里也可新增、修改或移除安排。")},
        {"previousMonth", t("Previous month", "上个月")},
        {"nextMonth", t("Next month", "下个月")},
        {"previousDay", t("Previous day", "前一天")},
        {"nextDay", t("Next day", "后一天")},
        {"emptyTitle", t("The day is open", "这一天留给你安排")},
        {"emptyText",
         t("Schedule a shot, or set a call sheet date and call time in its project.",
           "为镜头添加拍摄时间，或在项目中给 Call Sheet 填写日期和集合时间。")},
        {"emptySchedule", t("Schedule a shot for this day", "为这一天安排镜头")},
        {"openShot", t("Open shot", "打开镜头")},
        {"editSchedule", t("Edit schedule…", "修改排期…")},
        {"removeSchedule", t("Remove schedule", "移除排期")},
        {"scheduleTip", t("Edit or remove schedule", "修改或移除排期")},
        {"complete", t("Complete", "已完成")},
        {"overlap", t("Time overlaps another shot", "时间与其他镜头重叠")},
        {"separator", QStringLiteral("·")},
        {"openCallSheet", t("Open call sheet", "打开拍摄通告单")},
        {"sheetActions", t("Call sheet actions", "通告单操作")},
        {"editCallSheet", t("Edit call sheet", "编辑通告单")},
        {"exportPdf", t("Export PDF", "导出 PDF")},
    };
}

} // namespace halvo::cal

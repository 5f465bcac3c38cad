#include "CalendarRows.h"

#include "CalendarFormat.h"
#include "callsheet/CallSheetDays.h"
#include "RouteIds.h"
#include "ShotRules.h"
#include "model/Enums.h"

namespace halvo::cal {

namespace {

QString text(const std::string &value) { return QString::fromStdString(value); }

QVariantMap shotRow(const ShotLocation &location, bool english, const OverlapIndex &overlaps, const QTimeZone &zone)
{
    const Shot &shot = *location.shot;
    const Date start = *shot.scheduledAt, end = *shot.scheduledEnd();
    const bool overnight = dayOf(start, zone) != dayOf(end, zone);
    return {
        {QStringLiteral("startText"), clockText(start, english, zone)},
        {QStringLiteral("endText"), clockText(end, english, zone)},
        {QStringLiteral("overnightText"),
         overnight ? pick(english, "Overnight · ", "跨日 · ") + dateRange(shot, zone) : QString()},
        {QStringLiteral("context"), text(location.project->title + " / " + location.act->title)},
        {QStringLiteral("title"), text(shot.code + " · " + shot.title)},
        {QStringLiteral("titleTip"), text(shot.title)},
        {QStringLiteral("priorityText"), pages::priorityLabel(shot.priority(), english)},
        {QStringLiteral("priorityName"), pages::priorityName(shot.priority(), english)},
        {QStringLiteral("durationText"), QString::number(shot.durationMinutes) + pick(english, " min", " 分钟")},
        {QStringLiteral("soundText"), text(title(shot.soundMode, english))},
        {QStringLiteral("complete"), shot.complete()},
        {QStringLiteral("overlaps"), overlaps.overlaps(shot)},
        {QStringLiteral("menuName"),
         english ? QStringLiteral("Schedule actions for shot ") + text(shot.code)
                 : QStringLiteral("镜头 ") + text(shot.code) + QStringLiteral(" 的排期操作")},
        {QStringLiteral("shotID"), pages::idText(shot.id)},
    };
}

QVariantMap sheetRow(const CallSheetLocation &location, bool english, const QTimeZone &zone)
{
    const CallSheet &sheet = *location.sheet;
    const auto time = callTime(sheet);
    const std::string version = sheet["version"];
    return {
        {QStringLiteral("startText"), time ? clockText(*time, english, zone) : QString()},
        {QStringLiteral("endText"),
         sheet.calendarTimeKey() == "generalCall" ? pick(english, "Call", "集合") : pick(english, "Start", "开拍")},
        {QStringLiteral("context"), text(location.project->title)},
        {QStringLiteral("title"),
         version.empty() ? QStringLiteral("Call Sheet") : QStringLiteral("Call Sheet · ") + text(version)},
        {QStringLiteral("location"), text(sheet["location"])},
        {QStringLiteral("address"), text(sheet["address"])},
        {QStringLiteral("sheetID"), pages::idText(sheet.id)},
    };
}

QVariantMap planRow(const CallSheetLocation &location, const CallSheetPlan &plan, bool english, const QTimeZone &zone)
{
    const CallSheet &sheet = *location.sheet;
    const auto start = planStart(sheet, plan);
    const auto minutes = plan.duration();
    const std::string event = plan["event"];
    return {
        {QStringLiteral("startText"), start ? clockText(*start, english, zone) : QString()},
        {QStringLiteral("endText"),
         minutes ? QString::number(*minutes) + pick(english, " min", " 分钟")
                 : pick(english, "No duration", "时长未填")},
        {QStringLiteral("context"), text(location.project->title) + QStringLiteral(" · Call Sheet")},
        {QStringLiteral("title"), event.empty() ? pick(english, "Call sheet entry", "通告单安排") : text(event)},
        {QStringLiteral("address"), text(planAddress(sheet, plan))},
        {QStringLiteral("people"), text(plan["people"])},
        {QStringLiteral("notes"), text(plan["notes"])},
        {QStringLiteral("accessibleName"), pick(english, "Edit call sheet entry: ", "编辑通告单安排：") + text(event)},
        {QStringLiteral("sheetID"), pages::idText(sheet.id)},
    };
}

} // namespace

QByteArrayList cellRoles()
{
    return {"id", "dayNumber", "shots", "sheets", "selected", "inMonth", "today", "busy", "accessibleName"};
}

QByteArrayList agendaRoles()
{
    return {"id",        "kind",     "first",    "startText",      "endText",      "overnightText",
            "context",   "title",    "titleTip", "priorityText",   "priorityName", "durationText",
            "soundText", "complete", "overlaps", "menuName",       "shotID",       "location",
            "address",   "people",   "notes",    "accessibleName", "sheetID"};
}

QVariantMap cellRow(const MonthCell &cell, bool english)
{
    const QString counts = english
        ? QStringLiteral("%1 scheduled shots · %2 call sheets").arg(cell.shots).arg(cell.sheets)
        : QStringLiteral("%1 镜 · %2 份通告单").arg(cell.shots).arg(cell.sheets);
    return {
        {QStringLiteral("id"), cell.date.toString(Qt::ISODate)},
        {QStringLiteral("dayNumber"), QString::number(cell.date.day())},
        {QStringLiteral("shots"), cell.shots},
        {QStringLiteral("sheets"), cell.sheets},
        {QStringLiteral("selected"), cell.selected},
        {QStringLiteral("inMonth"), cell.inMonth},
        {QStringLiteral("today"), cell.today},
        {QStringLiteral("busy"), cell.shots + cell.sheets > 0},
        {QStringLiteral("accessibleName"), cellDateText(cell.date, english) + QStringLiteral(" · ") + counts},
    };
}

QVariantMap agendaRow(const AgendaItem &item, bool first, bool english, const OverlapIndex &overlaps,
                      const QTimeZone &zone)
{
    QVariantMap row;
    switch (item.kind) {
    case AgendaItem::Kind::shot:
        row = shotRow(item.shot, english, overlaps, zone);
        row.insert(QStringLiteral("kind"), QStringLiteral("shot"));
        break;
    case AgendaItem::Kind::callSheet:
        row = sheetRow(item.sheet, english, zone);
        row.insert(QStringLiteral("kind"), QStringLiteral("callSheet"));
        break;
    case AgendaItem::Kind::plan:
        row = planRow(item.sheet, item.plan, english, zone);
        row.insert(QStringLiteral("kind"), QStringLiteral("plan"));
        break;
    }
    row.insert(QStringLiteral("id"), pages::idText(item.id));
    row.insert(QStringLiteral("first"), first);
    return row;
}

} // namespace halvo::cal

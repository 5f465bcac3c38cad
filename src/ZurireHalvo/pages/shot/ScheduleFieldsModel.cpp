#include "ScheduleFieldsModel.h"

#include "DateText.h"
#include "ShotRules.h"

namespace halvo::pages {

ScheduleFieldsModel::ScheduleFieldsModel(QObject *parent) : RecordPageModel(parent) { }

bool ScheduleFieldsModel::scheduled() const
{
    const Shot *shot = findShot();
    return shot && shot->scheduledAt;
}

QDateTime ScheduleFieldsModel::start() const
{
    const Shot *shot = findShot();
    return shot && shot->scheduledAt ? shot->scheduledAt->toDateTime() : QDateTime();
}

QString ScheduleFieldsModel::durationText() const
{
    const Shot *shot = findShot();
    return QString::number(shot ? shot->durationMinutes : 30);
}

QString ScheduleFieldsModel::endText() const
{
    const Shot *shot = findShot();
    const std::optional<Date> end = shot ? shot->scheduledEnd() : std::nullopt;
    return end ? dateText(end->toDateTime(), english()) : QString();
}

void ScheduleFieldsModel::editShot(const std::function<void(Shot &)> &change)
{
    if (store())
        store()->updateShot(ids().project(), ids().act(), ids().shot(), change);
    written();
}

void ScheduleFieldsModel::setScheduled(bool on)
{
    const std::optional<Date> start = on ? std::optional(Date::fromDateTime(secondsRule(m_clock()))) : std::nullopt;
    editShot([&](Shot &shot) { shot.scheduledAt = start; });
}

void ScheduleFieldsModel::setStart(const QDateTime &start)
{
    if (!start.isValid()) {
        written();
        return;
    }
    const Date value = Date::fromDateTime(secondsRule(start));
    editShot([&](Shot &shot) { shot.scheduledAt = value; });
}

void ScheduleFieldsModel::commitDuration(const QString &text)
{
    const std::optional<std::int64_t> minutes = parseWholeNumber(text);
    if (!minutes) {
        written();
        return;
    }
    editShot([&](Shot &shot) { shot.durationMinutes = clampDuration(*minutes); });
}

QVariantMap ScheduleFieldsModel::texts() const
{
    return {{QStringLiteral("toggle"), tr2("Schedule shoot", "安排拍摄")},
            {QStringLiteral("start"), tr2("Start time", "开始时间")},
            {QStringLiteral("minutes"), tr2("Minutes", "时长（分钟）")},
            {QStringLiteral("durationLabel"), tr2("Shoot duration in minutes", "拍摄时长（分钟）")},
            {QStringLiteral("end"), tr2("End", "结束")},
            {QStringLiteral("hint"),
             tr2("Set a date and time to show this shot in the calendar.", "设置日期与时间后，会自动显示在日历。")}};
}

// The values the fields are made of, not their texts: this runs on every change of the
// library (each keystroke anywhere), and formatting the end each time reads the time zone.
QVariant ScheduleFieldsModel::shownState() const
{
    const Shot *shot = findShot();
    const bool scheduled = shot && shot->scheduledAt;
    return QVariantList{shot != nullptr, scheduled, scheduled ? shot->scheduledAt->seconds : 0.0,
                        shot ? qint64(shot->durationMinutes) : qint64(0), language()};
}

} // namespace halvo::pages

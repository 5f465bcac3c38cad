#include "ShotScheduleModel.h"
#include "DateText.h"

#include "ShotRules.h"

#include "model/Schedule.h"

#include <QLocale>

namespace halvo::pages {

ShotScheduleModel::ShotScheduleModel(QObject *parent)
    : StorePageModel(parent), m_rows({QStringLiteral("actID"), QStringLiteral("orderText"), QStringLiteral("placeText"),
                                      QStringLiteral("priorityText"), QStringLiteral("startText"),
                                      QStringLiteral("cancelledText"), QStringLiteral("actionsText")})
{
}

void ShotScheduleModel::setProjectText(const QString &id)
{
    m_project = parseId(id).value_or(Uuid());
    Q_EMIT projectChanged();
    notify();
}

bool ShotScheduleModel::missing() const { return !store() || !store()->project(m_project); }

void ShotScheduleModel::setByDay(bool on)
{
    if (on == m_byDay)
        return;
    m_byDay = on;
    Q_EMIT filterChanged();
    notify();
}

QDate ShotScheduleModel::dayDate() const { return m_day.toDateTime().toTimeZone(m_zone).date(); }

void ShotScheduleModel::setDayDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const auto noon = Calendar::instant(date.year(), date.month(), date.day(), 12, 0, 0, m_zone);
    if (!noon || *noon == m_day)
        return;
    m_day = *noon;
    Q_EMIT filterChanged();
    notify();
}

void ShotScheduleModel::setZone(const QTimeZone &zone)
{
    m_zone = zone;
    notify();
}

QVariantMap ShotScheduleModel::row(const ScheduledShot &entry) const
{
    const Shot &s = entry.shot;
    QStringList actions;
    const auto list = s.actions();
    for (std::size_t i = 0; i < list.size(); ++i)
        actions.append(QString::number(i + 1) + QStringLiteral(". ") + QString::fromStdString(list[i].description));
    const QString start = s.scheduledAt ? numericDateTimeText(s.scheduledAt->toDateTime(), QLocale::system(), m_zone)
            + QStringLiteral(" · %1 min").arg(s.durationMinutes)
                                        : QString();
    return {{QStringLiteral("id"), idText(s.id)},
            {QStringLiteral("actID"), idText(entry.actID)},
            {QStringLiteral("orderText"),
             s.shootingOrder ? QString::number(*s.shootingOrder) : pick("未定序", "Unsequenced")},
            {QStringLiteral("placeText"), QString::fromStdString(entry.actTitle + " · " + s.code + " · " + s.title)},
            {QStringLiteral("priorityText"), priorityLabel(s.priority(), english())},
            {QStringLiteral("startText"), start},
            {QStringLiteral("cancelledText"),
             s.cancelled ? pick("已取消拍摄 · 记录保留", "Cancelled · records retained") : QString()},
            {QStringLiteral("actionsText"), actions.join(QLatin1Char('\n'))}};
}

void ShotScheduleModel::refresh()
{
    std::vector<QVariantMap> rows;
    if (const auto p = store() ? store()->project(m_project) : std::nullopt)
        for (const ScheduledShot &entry :
             ShotSchedule::entries(*p, m_byDay ? std::optional(m_day) : std::nullopt, m_zone))
            rows.push_back(row(entry));
    m_rows.apply(rows);
}

void ShotScheduleModel::open(const QString &actID, const QString &shotID)
{
    const auto act = parseId(actID);
    const auto shot = parseId(shotID);
    if (act && shot)
        Q_EMIT navigate(shotRoute(m_project, *act, *shot));
}

QVariantMap ShotScheduleModel::texts() const
{
    return {
        {QStringLiteral("heading"), pick("拍摄顺序表", "Shot schedule")},
        {QStringLiteral("filter"), pick("按拍摄日查看", "Filter by shooting day")},
        {QStringLiteral("day"), pick("拍摄日", "Shooting day")},
        {QStringLiteral("explanation"),
         pick("跨幕排序。点击镜头编辑顺序、重要程度及动作。未定序排在最后；重复顺序按剧情顺序排列。",
              "Across all acts. Open a shot to edit sequence, priority and actions. Unsequenced shots follow; ties "
              "retain story order.")},
        {QStringLiteral("empty"),
         pick("此视图没有镜头；关闭日期筛选可查看全部。",
              "No shots in this view. Turn off the day filter to see all shots.")},
    };
}

} // namespace halvo::pages

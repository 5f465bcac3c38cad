#include "ScheduleSheetModel.h"

#include "CalendarDays.h"
#include "CalendarFormat.h"
#include "DateText.h"
#include "RouteIds.h"
#include "model/Schedule.h"
#include "model/Text.h"

#include <charconv>

namespace halvo::cal {

namespace {
constexpr std::int64_t maxMinutes = 10080;

QString text(const std::string &value) { return QString::fromStdString(value); }

std::optional<Uuid> idFrom(const QVariant &value) { return pages::parseId(value.toString()); }
} // namespace

ScheduleSheetModel::ScheduleSheetModel(QObject *parent) : QObject(parent), m_date(Date::now()) { }

void ScheduleSheetModel::setStore(HalvoStore *store)
{
    if (!followStore(m_store, m_watch, store, this, &ScheduleSheetModel::changed))
        return;
    if (!m_request.isEmpty())
        appear();
    Q_EMIT changed();
}

void ScheduleSheetModel::setRequest(const QVariantMap &request)
{
    m_request = request;
    m_initial = idFrom(request.value(QStringLiteral("shotID")));
    const QDateTime day = request.value(QStringLiteral("date")).toDateTime();
    m_initialDate = day.isValid() ? Date::fromDateTime(day) : m_now();
    m_projectID = idFrom(request.value(QStringLiteral("projectID")));
    appear();
    Q_EMIT changed();
}

void ScheduleSheetModel::appear()
{
    if (m_initial) {
        m_selected = pages::idText(*m_initial);
    } else {
        const std::vector<ShotLocation> offered = locations();
        m_selected.clear();
        for (const ShotLocation &location : offered)
            if (!location.shot->scheduledAt) {
                m_selected = pages::idText(location.shot->id);
                break;
            }
        if (m_selected.isEmpty() && !offered.empty())
            m_selected = pages::idText(offered.front().shot->id);
    }
    loadSelection();
}

void ScheduleSheetModel::loadSelection()
{
    const auto location = selectedLocation();
    if (!location)
        return;
    const Shot &shot = *location->shot;
    const QTimeZone zone = pageZone();
    if (shot.scheduledAt) {
        m_date = ShootSchedule::minute(*shot.scheduledAt, zone);
    } else {
        const QDateTime now = m_now().toDateTime().toTimeZone(zone);
        const int hour = now.isValid() ? now.time().hour() : 9, minute = now.isValid() ? now.time().minute() : 0;
        const QDate day = dayOf(m_initialDate, zone);
        const auto at = day.isValid() ? Calendar::instant(day.year(), day.month(), day.day(), hour, minute, 0, zone)
                                      : std::nullopt;
        m_date = at.value_or(m_initialDate);
    }
    m_durationText = QString::number(shot.durationMinutes);
}

void ScheduleSheetModel::setSelected(const QString &selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    loadSelection();
    Q_EMIT changed();
}

void ScheduleSheetModel::setDate(const QDateTime &date)
{
    if (!date.isValid() || Date::fromDateTime(date) == m_date)
        return;
    m_date = Date::fromDateTime(date);
    Q_EMIT changed();
}

void ScheduleSheetModel::setDurationText(const QString &text)
{
    if (text == m_durationText)
        return;
    m_durationText = text;
    Q_EMIT changed();
}

std::vector<ShotLocation> ScheduleSheetModel::locations() const
{
    std::vector<ShotLocation> offered;
    if (!m_store)
        return offered;
    for (const ShotLocation &location : m_store->locations())
        if (!location.shot->cancelled && (!m_projectID || location.project->id == *m_projectID))
            offered.push_back(location);
    return offered;
}

std::optional<ShotLocation> ScheduleSheetModel::selectedLocation() const
{
    for (const ShotLocation &location : locations())
        if (pages::idText(location.shot->id) == m_selected)
            return location;
    return std::nullopt;
}

std::optional<std::int64_t> ScheduleSheetModel::duration() const
{
    const std::string typed = m_durationText.toStdString();
    std::string_view digits = Text::trimmed(typed);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // The sign joins the digits so that the lowest 64-bit value still reads.
    const std::string signedText = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (error != std::errc() || end != signedText.data() + signedText.size())
        return std::nullopt;
    return value;
}

bool ScheduleSheetModel::validDuration() const
{
    const auto minutes = duration();
    return minutes && *minutes >= 1 && *minutes <= maxMinutes;
}

bool ScheduleSheetModel::valid() const
{
    return selectedLocation() && validDuration() && m_store && !m_store->loader().failed();
}

Date ScheduleSheetModel::start() const { return ShootSchedule::minute(m_date, pageZone()); }

std::vector<ShotLocation> ScheduleSheetModel::conflicts() const
{
    const auto location = selectedLocation();
    if (!location || !validDuration())
        return {};
    Shot candidate = *location->shot;
    candidate.scheduledAt = start();
    candidate.durationMinutes = *duration();
    std::vector<ShotLocation> found;
    for (const ShotLocation &other : m_store->locations())
        if (!other.shot->cancelled && ShootSchedule::overlaps(candidate, *other.shot))
            found.push_back(other);
    return found;
}

QVariantList ScheduleSheetModel::shotOptions() const
{
    QVariantList options;
    for (const ShotLocation &location : locations())
        options.push_back(QVariantMap{{QStringLiteral("value"), pages::idText(location.shot->id)},
                                      {QStringLiteral("title"),
                                       text(location.project->title + " / " + location.act->title + " / "
                                            + location.shot->code + " " + location.shot->title)}});
    return options;
}

QString ScheduleSheetModel::statusText() const
{
    if (!validDuration())
        return pick(english(), "Use a duration between 1 and 10080 minutes.", "时长需为 1–10080 分钟。");
    return pick(english(), "Planned end: ", "预计结束：")
        + pages::dateText(start().adding(double(*duration() * 60)).toDateTime(), english(), pageZone());
}

bool ScheduleSheetModel::alreadyScheduled() const
{
    const auto location = selectedLocation();
    return !m_initial && location && location->shot->scheduledAt;
}

QString ScheduleSheetModel::conflictTitle() const
{
    const int n = conflictCount();
    return english() ? QStringLiteral("Overlaps %1 scheduled shots").arg(n)
                     : QStringLiteral("与 %1 个镜头时间重叠").arg(n);
}

QStringList ScheduleSheetModel::conflictLines() const
{
    QStringList lines;
    for (const ShotLocation &other : conflicts()) {
        if (lines.size() == 3)
            break;
        lines.push_back(text(other.project->title + " / " + other.shot->code + " · " + other.shot->title));
    }
    return lines;
}

int ScheduleSheetModel::stepperValue() const { return int(validDuration() ? *duration() : 30); }

void ScheduleSheetModel::step(int delta)
{
    const std::int64_t next = std::clamp<std::int64_t>(stepperValue() + std::int64_t(delta), 1, maxMinutes);
    setDurationText(QString::number(next));
}

bool ScheduleSheetModel::save()
{
    if (!valid())
        return false;
    const ShotLocation location = *selectedLocation();
    const Uuid projectID = location.project->id, actID = location.act->id, shotID = location.shot->id;
    const Date at = start();
    const std::int64_t minutes = *duration();
    m_store->checkpoint();
    m_store->updateShot(projectID, actID, shotID, [&](Shot &shot) {
        shot.scheduledAt = at;
        shot.durationMinutes = minutes;
    });
    return true;
}

QVariantMap ScheduleSheetModel::texts() const
{
    const bool en = english();
    const auto t = [en](const char *e, const char *z) { return pick(en, e, z); };
    return {
        {"eyebrow", t("Schedule", "拍摄安排")},
        {"title", t("Shoot schedule", "拍摄排期")},
        {"shot", t("Shot", "镜头")},
        {"start", t("Shoot date and start time", "拍摄日期与开始时间")},
        {"duration", t("Planned duration", "预计时长")},
        {"minutes", t("Minutes", "分钟")},
        {"durationName", t("Planned duration in minutes", "预计时长，分钟")},
        {"min", t("min", "分钟")},
        {"adjust", t("Adjust duration", "调整时长")},
        {"shorter", t("One minute shorter", "缩短 1 分钟")},
        {"longer", t("One minute longer", "延长 1 分钟")},
        {"already",
         t("This shot is already scheduled. Saving updates its existing time.",
           "这个镜头已有排期；保存后会更新为上方的时间。")},
        {"canSave",
         t("You can still save. Check the production plan before proceeding.", "可继续保存；请确认现场安排。")},
        {"cancel", t("Cancel", "取消")},
        {"save", t("Save schedule", "保存排期")},
    };
}

} // namespace halvo::cal

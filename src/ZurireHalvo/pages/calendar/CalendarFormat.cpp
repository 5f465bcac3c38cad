#include "CalendarFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <optional>

namespace halvo::cal {

namespace {

QLocale localeOf(bool english)
{
    return english ? QLocale(QLocale::English, QLocale::UnitedStates)
                   : QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

// The wall-clock reading of the instant in the computer's zone, as a UTC date-time (building a
// date-time in the zone costs far more, and agendas format hundreds of times).
std::optional<QDateTime> wallClock(Date instant, const QTimeZone &zone)
{
    if (!std::isfinite(instant.seconds) || std::fabs(instant.seconds) > 1e13)
        return std::nullopt;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(instant.unixSeconds() * 1000.0)),
                                                         QTimeZone::utc());
    return utc.addSecs(zone.offsetFromUtc(utc));
}

QString format(Date instant, bool english, const QTimeZone &zone, const char *en, const char *zh)
{
    const auto wall = wallClock(instant, zone);
    if (!wall)
        return {};
    return localeOf(english).toString(*wall, QString::fromUtf8(english ? en : zh));
}

QString twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

QString monthAndDay(Date instant, const QTimeZone &zone)
{
    const auto wall = wallClock(instant, zone);
    return wall ? twoDigits(wall->date().month()) + QLatin1Char('/') + twoDigits(wall->date().day()) : QString();
}

} // namespace

QString clockText(Date instant, bool english, const QTimeZone &zone)
{
    const auto wall = wallClock(instant, zone);
    if (!wall)
        return {};
    const QTime time = wall->time();
    if (!english)
        return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') + twoDigits(time.minute())
        + QLatin1String(time.hour() < 12 ? " AM" : " PM");
}

QString dayTitle(Date instant, bool english, const QTimeZone &zone)
{
    return format(instant, english, zone, "dddd, MMMM d", "M月d日 dddd");
}

QString monthTitle(Date instant, bool english, const QTimeZone &zone)
{
    return format(instant, english, zone, "MMMM yyyy", "yyyy年M月");
}

QString cellDateText(const QDate &day, bool english)
{
    return localeOf(english).toString(day, QString::fromUtf8(english ? "MMM d, yyyy" : "yyyy年M月d日"));
}

QString dateRange(const Shot &shot, const QTimeZone &zone)
{
    if (!shot.scheduledAt)
        return {}; // both interface locales write two-digit month and day
    return monthAndDay(*shot.scheduledAt, zone) + QChar(0x2013) + monthAndDay(*shot.scheduledEnd(), zone);
}

} // namespace halvo::cal

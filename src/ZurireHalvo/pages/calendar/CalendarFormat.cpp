#include "CalendarFormat.h"

#include "CalendarDays.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace halvo::cal {

namespace {

QLocale localeOf(bool english)
{
    return english ? QLocale(QLocale::English, QLocale::UnitedStates)
                   : QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

QString format(Date instant, bool english, const char *en, const char *zh)
{
    if (!std::isfinite(instant.seconds) || std::fabs(instant.seconds) > 1e13)
        return {};
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(instant.unixSeconds() * 1000.0)), pageZone());
    return localeOf(english).toString(moment, QString::fromUtf8(english ? en : zh));
}

} // namespace

QString clockText(Date instant, bool english)
{
    return format(instant, english, "h:mm AP", "HH:mm");
}

QString dayTitle(Date instant, bool english)
{
    return format(instant, english, "dddd, MMMM d", "M月d日 dddd");
}

QString monthTitle(Date instant, bool english)
{
    return format(instant, english, "MMMM yyyy", "yyyy年M月");
}

QString cellDateText(const QDate &day, bool english)
{
    return localeOf(english).toString(day, QString::fromUtf8(english ? "MMM d, yyyy" : "yyyy年M月d日"));
}

QString endText(Date instant, bool english)
{
    return format(instant, english, "MMM d, h:mm AP", "M月d日 HH:mm");
}

QString dateRange(const Shot &shot, bool english)
{
    if (!shot.scheduledAt)
        return {};
    return format(*shot.scheduledAt, english, "MM/dd", "MM/dd") + QString(QChar(0x2013))
         + format(*shot.scheduledEnd(), english, "MM/dd", "MM/dd");
}

} // namespace halvo::cal

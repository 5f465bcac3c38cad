#include "DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace halvo::pages {

namespace {
QString shownIn(const QDateTime &instant, bool english, const QTimeZone &zone, const char *en, const char *zh)
{
    if (!instant.isValid())
        return {};
    const QDateTime shown = zone.isValid() ? instant.toTimeZone(zone) : instant.toLocalTime();
    if (english)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(shown, QString::fromUtf8(en));
    return QLocale(QLocale::Chinese, QLocale::China).toString(shown, QString::fromUtf8(zh));
}
} // namespace

QString dateText(const QDateTime &instant, bool english, const QTimeZone &zone)
{
    return shownIn(instant, english, zone, "MMM d, h:mm AP", "M月d日 HH:mm");
}

QString dayText(const QDateTime &instant, bool english, const QTimeZone &zone)
{
    return shownIn(instant, english, zone, "MMM d, yyyy", "yyyy年M月d日");
}

QString numericDateTimeText(const QDateTime &instant, const QLocale &locale, const QTimeZone &zone)
{
    if (!instant.isValid())
        return {};
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (date.contains(QLatin1String("MMM")) || date.contains(QLatin1String("ddd")))
        date = QStringLiteral("yyyy-MM-dd");
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // The seconds go with the separator before them ("HH:mm:ss", "h.mm.ss").
    static const QRegularExpression seconds(QStringLiteral("[^hHmsaApPt\\s]?s{1,2}(\\.z+)?"));
    time.remove(seconds);
    const QDateTime shown = zone.isValid() ? instant.toTimeZone(zone) : instant.toLocalTime();
    return locale.toString(shown, date + u' ' + time.trimmed());
}

} // namespace halvo::pages

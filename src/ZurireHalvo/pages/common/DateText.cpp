#include "DateText.h"

#include <QLocale>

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

} // namespace halvo::pages

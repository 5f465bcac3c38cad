#include "DateText.h"

#include <QLocale>

namespace halvo::pages {

QString dateText(const QDateTime &instant, bool english, const QTimeZone &zone)
{
    if (!instant.isValid())
        return {};
    const QDateTime shown = zone.isValid() ? instant.toTimeZone(zone) : instant.toLocalTime();
    if (english)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(shown, QStringLiteral("MMM d, h:mm AP"));
    return QLocale(QLocale::Chinese, QLocale::China).toString(shown, QStringLiteral("M月d日 HH:mm"));
}

} // namespace halvo::pages

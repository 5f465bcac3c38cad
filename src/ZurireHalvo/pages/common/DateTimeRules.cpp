#include "DateTimeRules.h"

#include <algorithm>

namespace halvo::pages {

QTimeZone zoneOrLocal(const QTimeZone &zone) { return zone.isValid() ? zone : QTimeZone::systemTimeZone(); }

QDateTime noonOf(QDate day, const QTimeZone &zone) { return dayAt(day, 12, 0, zone); }

QDateTime dayAt(QDate day, int hour, int minute, const QTimeZone &zone)
{
    if (!day.isValid())
        return {};
    const QTime time(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
    return QDateTime(day, time, zoneOrLocal(zone));
}

} // namespace halvo::pages

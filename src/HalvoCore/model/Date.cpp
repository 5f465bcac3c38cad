#include "Date.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace halvo {

Date Date::now() { return fromUnixSeconds(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0); }

Date Date::fromDateTime(const QDateTime &dateTime)
{
    return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixSeconds() * 1000.0)), QTimeZone::utc());
}

Date Date::adding(double delta) const
{
    const double sum = seconds + delta;
    if (std::isfinite(sum))
        return {sum};
    return {sum > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest()};
}

} // namespace halvo

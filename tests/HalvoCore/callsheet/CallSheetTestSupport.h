#pragma once

#include "model/Records.h"

#include <QDateTime>
#include <QTimeZone>

#include <ostream>
#include <string>

namespace halvo {

inline void PrintTo(const Date &date, std::ostream *os)
{
    *os << date.toDateTime().toString(Qt::ISODateWithMs).toStdString();
}

} // namespace halvo

namespace halvo::test {

inline Uuid uuid(const char *text) { return *Uuid::parse(text); }

// An instant from an ISO text with offset, "2025-03-09T12:00:00-05:00".
inline Date at(const char *iso) { return Date::fromDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)); }

// The wall time of an instant in a zone, as "yyyy-MM-dd HH:mm:ss".
inline std::string wall(Date date, const char *zone)
{
    return date.toDateTime().toTimeZone(QTimeZone(zone)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

inline CallSheet sheetOn(const char *iso, const char *zone)
{
    CallSheet sheet = CallSheet::make(at(iso));
    sheet.timeZoneID = zone;
    return sheet;
}

} // namespace halvo::test

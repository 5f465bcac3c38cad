#pragma once

#include <compare>

class QDateTime;

namespace halvo {

// An instant as seconds since 2001-01-01 00:00:00 UTC, the form every stored document uses.
struct Date {
    double seconds = 0;

    static constexpr double unixOffset = 978307200.0; // 2001-01-01 in Unix seconds

    static Date now();
    static Date fromUnixSeconds(double unixSeconds) { return {unixSeconds - unixOffset}; }
    static Date fromDateTime(const QDateTime &dateTime);
    double unixSeconds() const { return seconds + unixOffset; }
    QDateTime toDateTime() const; // UTC, millisecond precision

    // Adds seconds without overflow surprises: the result saturates instead of becoming non-finite.
    Date adding(double delta) const;

    friend auto operator<=>(const Date &, const Date &) = default;
    friend bool operator==(const Date &, const Date &) = default;
};

} // namespace halvo

#include "LookupDecoding.h"

#include "platform/LocationLookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace halvo {

namespace {

constexpr double earthRadiusMetres = 6'371'008.8;

std::optional<double> coordinate(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::string text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString().toStdString() : std::string();
}

GeoPlace place(const QJsonObject &object)
{
    GeoPlace result;
    const auto latitude = coordinate(object.value(QLatin1String("lat")));
    const auto longitude = coordinate(object.value(QLatin1String("lon")));
    if (latitude && longitude)
        result.point = GeoPoint{*latitude, *longitude};
    result.title = text(object, "display_name");
    result.name = text(object, "name");
    if (result.name.empty())
        result.name = text(object.value(QLatin1String("namedetails")).toObject(), "name");
    const QJsonObject tags = object.value(QLatin1String("extratags")).toObject();
    result.phone = text(tags, "phone");
    if (result.phone.empty())
        result.phone = text(tags, "contact:phone");
    const std::string category = object.contains(QLatin1String("category")) ? text(object, "category")
                                                                            : text(object, "class");
    result.hospital = category == "amenity" && text(object, "type") == "hospital";
    return result;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The arrays of the forecast's "daily" object, each checked for its element type.
struct Daily {
    QJsonArray time, code, maximum, minimum, sunrise, sunset;
};

bool elementsAre(const QJsonArray &array, bool (*fits)(const QJsonValue &))
{
    for (const QJsonValue &value : array)
        if (!value.isNull() && !fits(value))
            return false;
    return true;
}

bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::floor(value.toDouble()) == value.toDouble() && std::fabs(value.toDouble()) < 9.0e15;
}
bool isNumber(const QJsonValue &value) { return value.isDouble(); }
bool isText(const QJsonValue &value) { return value.isString(); }

std::optional<Daily> decodeDaily(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue daily = document.object().value(QLatin1String("daily"));
    if (!daily.isObject())
        return std::nullopt;
    const QJsonObject object = daily.toObject();
    const char *keys[] = {"time", "weather_code", "temperature_2m_max", "temperature_2m_min", "sunrise", "sunset"};
    bool (*fits[])(const QJsonValue &) = {isText, isInteger, isNumber, isNumber, isText, isText};
    QJsonArray arrays[6];
    for (int i = 0; i < 6; ++i) {
        const QJsonValue value = object.value(QLatin1String(keys[i]));
        if (!value.isArray() || !elementsAre(value.toArray(), fits[i]))
            return std::nullopt;
        arrays[i] = value.toArray();
    }
    for (const QJsonValue &day : arrays[0])
        if (!day.isString())
            return std::nullopt;
    return Daily{arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5]};
}

std::optional<std::string> clock(const QJsonArray &array, qsizetype index)
{
    if (index >= array.size() || !array.at(index).isString())
        return std::nullopt;
    const QString value = array.at(index).toString();
    if (value.size() < 16)
        return std::nullopt;
    return value.right(5).toStdString();
}

} // namespace

std::optional<std::vector<GeoPlace>> decodePlaces(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<GeoPlace> places;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        places.push_back(place(value.toObject()));
    }
    return places;
}

double greatCircleMetres(GeoPoint a, GeoPoint b)
{
    const double dLatitude = radians(b.latitude - a.latitude);
    const double dLongitude = radians(b.longitude - a.longitude);
    const double h = std::pow(std::sin(dLatitude / 2), 2)
        + std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * std::pow(std::sin(dLongitude / 2), 2);
    return 2 * earthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<std::size_t> nearestHospital(const std::vector<GeoPlace> &places, GeoPoint from, double limitMetres)
{
    std::optional<std::size_t> chosen;
    double best = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (!places[i].hospital || !places[i].point)
            continue;
        const double distance = greatCircleMetres(from, *places[i].point);
        if (!(distance <= limitMetres) || (chosen && !(distance < best)))
            continue;
        chosen = i;
        best = distance;
    }
    return chosen;
}

std::string viewBox(GeoPoint centre, double sideMetres)
{
    const double half = sideMetres / 2;
    const double dLatitude = half / earthRadiusMetres * 180.0 / std::numbers::pi;
    const double cosine = std::max(std::cos(radians(centre.latitude)), 1e-6);
    const double dLongitude = std::min(180.0, dLatitude / cosine);
    return numberText(centre.longitude - dLongitude) + "," + numberText(std::min(90.0, centre.latitude + dLatitude))
        + "," + numberText(centre.longitude + dLongitude) + ","
        + numberText(std::max(-90.0, centre.latitude - dLatitude));
}

std::optional<std::map<std::string, std::string>> forecastWeather(const QByteArray &body, const std::string &dateKey,
                                                                  bool english)
{
    const std::optional<Daily> daily = decodeDaily(body);
    if (!daily)
        return std::nullopt;
    const QString day = QString::fromStdString(dateKey);
    qsizetype row = -1;
    for (qsizetype i = 0; i < daily->time.size() && row < 0; ++i)
        if (daily->time.at(i).toString() == day)
            row = i;
    if (row < 0 || row >= daily->code.size() || row >= daily->maximum.size() || row >= daily->minimum.size())
        return std::nullopt;
    const QJsonValue code = daily->code.at(row), high = daily->maximum.at(row), low = daily->minimum.at(row);
    if (code.isNull() || high.isNull() || low.isNull())
        return std::nullopt;
    char range[64];
    std::snprintf(range, sizeof range, " \u00B7 %.0f\u2013%.0f \u00B0C", low.toDouble(), high.toDouble());
    std::map<std::string, std::string> weather{
        {"weather", LookupText::weatherName(static_cast<long long>(code.toDouble()), english) + range}};
    if (const auto sunrise = clock(daily->sunrise, row))
        weather["sunrise"] = *sunrise;
    if (const auto sunset = clock(daily->sunset, row))
        weather["sunset"] = *sunset;
    return weather;
}

std::string numberText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string percentEncoded(std::string_view text, std::string_view keep)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || (byte != 0 && keep.find(c) != std::string_view::npos);
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    return out;
}

std::string queryText(const std::vector<std::pair<std::string, std::string>> &items)
{
    std::string out;
    for (const auto &[key, value] : items) {
        if (!out.empty())
            out.push_back('&');
        out += percentEncoded(key, "-._~") + "=" + percentEncoded(value, "-._~");
    }
    return out;
}

} // namespace halvo

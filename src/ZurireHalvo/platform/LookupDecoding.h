#pragma once

// The pure parts of the location lookup: reading geocoder and forecast answers, choosing the
// nearest hospital, and the number and query texts sent.

#include <QByteArray>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvo {

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// One result of a geocoder search (Nominatim "jsonv2" or "json" form).
struct GeoPlace {
    std::optional<GeoPoint> point;
    std::string title; // display_name
    std::string name;
    std::string phone; // extratags phone, else contact:phone
    bool hospital = false; // tagged amenity=hospital
};

// The results in the service's order; none when the body is not a JSON array of objects.
std::optional<std::vector<GeoPlace>> decodePlaces(const QByteArray &body);

// Haversine distance on the mean Earth radius.
double greatCircleMetres(GeoPoint a, GeoPoint b);
// The nearest hospital with a point at most `limitMetres` away; the earliest on ties.
std::optional<std::size_t> nearestHospital(const std::vector<GeoPlace> &places, GeoPoint from,
                                           double limitMetres = 50'000);
// "left,top,right,bottom" of the square of `sideMetres` centred on the point.
std::string viewBox(GeoPoint centre, double sideMetres);

// The weather entries for the day `dateKey` of a daily forecast answer; none when the answer
// cannot be decoded or the day has no usable row.
std::optional<std::map<std::string, std::string>> forecastWeather(const QByteArray &body, const std::string &dateKey,
                                                                  bool english);

// Shortest decimal text that reads back to the same double.
std::string numberText(double value);
// Percent-encodes UTF-8 bytes, keeping ASCII letters, digits and the characters of `keep`.
std::string percentEncoded(std::string_view text, std::string_view keep);
// "k=v&k=v" with every value encoded as a query component (only - . _ ~ kept).
std::string queryText(const std::vector<std::pair<std::string, std::string>> &items);

} // namespace halvo

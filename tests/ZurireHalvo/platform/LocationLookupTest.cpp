// The location lookup against a fake geocoder and forecast service: one table of answers and
// interruptions, and the requests as the server saw them.

#include "LookupFakeServer.h"

#include "callsheet/CallSheetDays.h"
#include "platform/LookupDecoding.h"
#include "platform/OpenLocationLookup.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace halvo;
using halvo::test::LookupFakeServer;
using halvo::test::LookupRequest;
using Answer = LookupFakeServer::Answer;
using Kind = LookupOutcome::Kind;
using Map = std::map<std::string, std::string>;
using namespace std::chrono_literals;

namespace {

constexpr double lat0 = 52.52, lon0 = 13.405;
constexpr double metresPerDegree = 6'371'008.8 * std::numbers::pi / 180.0;
const QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());

// The latitude north of the address whose distance is `metres`, nudged to stay within it.
double northBy(double metres)
{
    double latitude = lat0 + metres / metresPerDegree;
    while (greatCircleMetres({lat0, lon0}, {latitude, lon0}) > metres)
        latitude = std::nextafter(latitude, lat0);
    return latitude;
}

const QByteArray berlin = test::placesJson({test::placeJson(lat0, lon0, "Alexanderplatz 1, 10178 Berlin")});
const QByteArray twoHospitals = test::placesJson({
    test::hospitalJson(northBy(2000), lon0, "Far Clinic", "+49 30 2"),
    test::placeJson(northBy(10), lon0, "Pharmacy", ",\"category\":\"amenity\",\"type\":\"pharmacy\",\"name\":\"Pharmacy\""),
    test::hospitalJson(northBy(900), lon0, "Charite", "+49 30 1"),
    "{\"display_name\":\"Nowhere\",\"category\":\"amenity\",\"type\":\"hospital\"}",
});
const Map charite{{"hospital", "Charite"}, {"hospitalAddress", "Charite Street 1"}, {"hospitalPhone", "+49 30 1"}};
QByteArray forecast(const QByteArray &code, const QByteArray &low, const QByteArray &high,
                    const QByteArray &sunrise = "\"@DAY@T05:42\"", const QByteArray &sunset = "\"@DAY@T20:51\"")
{
    return test::forecastJson("@DAY@", code, low, high, sunrise, sunset);
}
const Map rain{{"weather", "Rain \u00B7 12\u201320 \u00B0C"}, {"sunrise", "05:42"}, {"sunset", "20:51"}};

enum class Interrupt { none, cancelDuringHospitals, abortDuringHospitals };

struct Case {
    const char *name;
    int day = 2; // days after 1 May 2026 in the sheet's zone
    const char *zone = "Europe/Berlin";
    bool english = true;
    std::string address = "Alexanderplatz 1, Berlin";
    Answer geocode{200, berlin};
    Answer hospitals{200, twoHospitals};
    Answer weather{200, forecast("61", "12.4", "19.6")};
    Interrupt interrupt = Interrupt::none;
    OpenLocationLookup::Timing timing{0ms, 10s, 10s};
    // Expected.
    Kind kind = Kind::done;
    std::string error{};
    std::string resolved = "Alexanderplatz 1, 10178 Berlin";
    Map hospital = charite;
    Map weatherValues = rain;
    std::string notice{};
    bool forecastSent = true;
};

const std::string outOfWindow = LookupText::outOfWindow(true);
const std::string noWeather = LookupText::weatherUnavailable(true);

const Case cases[] = {
    {.name = "full lookup"},
    {.name = "address not found", .geocode = {200, "[]"}, .kind = Kind::failed, .error = LookupText::addressNotFound(),
     .resolved = "", .hospital = {}, .weatherValues = {}, .forecastSent = false},
    {.name = "address search answers 500", .geocode = {500, "{}"}, .kind = Kind::failed,
     .error = LookupText::mapUnavailable(), .resolved = "", .hospital = {}, .weatherValues = {}, .forecastSent = false},
    {.name = "address search never answers", .geocode = {200, {}, true}, .timing = {0ms, 300ms, 10s},
     .kind = Kind::failed, .error = LookupText::mapTimedOut(), .resolved = "", .hospital = {}, .weatherValues = {},
     .forecastSent = false},
    {.name = "first result without a title", .address = " Alexanderplatz 1,  Berlin ",
     .geocode = {200, test::placesJson({test::placeJson(lat0, lon0, QByteArray())})},
     .resolved = " Alexanderplatz 1,  Berlin "},
    {.name = "hospital ties: the first listed",
     .hospitals = {200, test::placesJson({test::hospitalJson(northBy(500), lon0, "First", "1"),
                                          test::hospitalJson(northBy(500), lon0, "Second", "2")})},
     .hospital = {{"hospital", "First"}, {"hospitalAddress", "First Street 1"}, {"hospitalPhone", "1"}}},
    {.name = "hospital at 50,000 m kept",
     .hospitals = {200, test::placesJson({test::hospitalJson(northBy(50'000), lon0, "Edge", "3")})},
     .hospital = {{"hospital", "Edge"}, {"hospitalAddress", "Edge Street 1"}, {"hospitalPhone", "3"}}},
    {.name = "hospital at 50,001 m dropped",
     .hospitals = {200, test::placesJson({test::hospitalJson(lat0 + 50'001 / metresPerDegree, lon0, "Beyond", "4")})},
     .hospital = {}},
    {.name = "hospital without a phone",
     .hospitals = {200, test::placesJson({test::hospitalJson(northBy(800), lon0, "Quiet")})},
     .hospital = {{"hospital", "Quiet"}, {"hospitalAddress", "Quiet Street 1"}, {"hospitalPhone", ""}}},
    {.name = "hospital search fails", .hospitals = {500, "oops"}, .hospital = {}},
    {.name = "yesterday: no forecast", .day = -1, .weatherValues = {}, .notice = outOfWindow, .forecastSent = false},
    {.name = "today", .day = 0},
    {.name = "15 days ahead", .day = 15},
    {.name = "16 days ahead: no forecast", .day = 16, .weatherValues = {}, .notice = outOfWindow, .forecastSent = false},
    {.name = "a zone where it is already tomorrow counts from its today", .day = 16, .zone = "Pacific/Kiritimati"},
    {.name = "forecast 201", .weather = {201, forecast("61", "12.4", "19.6")}, .weatherValues = {}, .notice = noWeather},
    {.name = "forecast 304", .weather = {304, {}}, .weatherValues = {}, .notice = noWeather},
    {.name = "forecast 500", .weather = {500, "{}"}, .weatherValues = {}, .notice = noWeather},
    {.name = "forecast malformed", .weather = {200, "{\"daily\":{"}, .weatherValues = {}, .notice = noWeather},
    {.name = "forecast without sunset array",
     .weather = {200, "{\"daily\":{\"time\":[\"@DAY@\"],\"weather_code\":[1],\"temperature_2m_max\":[1],"
                      "\"temperature_2m_min\":[1],\"sunrise\":[null]}}"},
     .weatherValues = {}, .notice = noWeather},
    {.name = "forecast without a row for the day",
     .weather = {200, test::forecastJson("2099-01-01", "61", "1", "2", "null", "null")}, .weatherValues = {},
     .notice = noWeather},
    {.name = "null weather code", .weather = {200, forecast("null", "12.4", "19.6")}, .weatherValues = {},
     .notice = noWeather},
    {.name = "null sunrise, short sunset", .weather = {200, forecast("61", "12.4", "19.6", "null", "\"20:51\"")},
     .weatherValues = {{"weather", "Rain \u00B7 12\u201320 \u00B0C"}}},
    {.name = "code 2 in English", .weather = {200, forecast("2", "12.4", "19.6")},
     .weatherValues = {{"weather", "Partly cloudy / overcast \u00B7 12\u201320 \u00B0C"}, {"sunrise", "05:42"},
                       {"sunset", "20:51"}}},
    {.name = "code 4 in Chinese", .english = false, .weather = {200, forecast("4", "12.4", "19.6")},
     .weatherValues = {{"weather", "天气代码 4 \u00B7 12\u201320 \u00B0C"}, {"sunrise", "05:42"}, {"sunset", "20:51"}}},
    {.name = "-0.4 prints as -0", .weather = {200, forecast("71", "-0.4", "2.6")},
     .weatherValues = {{"weather", "Snow \u00B7 -0\u20133 \u00B0C"}, {"sunrise", "05:42"}, {"sunset", "20:51"}}},
    {.name = "forecast times out", .weather = {200, {}, true}, .timing = {0ms, 10s, 300ms}, .weatherValues = {},
     .notice = noWeather},
    {.name = "cancelled during the hospital search", .hospitals = {200, {}, true},
     .interrupt = Interrupt::cancelDuringHospitals, .kind = Kind::cancelled, .resolved = "", .hospital = {},
     .weatherValues = {}, .forecastSent = false},
    {.name = "reply aborted during the hospital search", .hospitals = {200, {}, true},
     .interrupt = Interrupt::abortDuringHospitals, .kind = Kind::cancelled, .resolved = "", .hospital = {},
     .weatherValues = {}, .forecastSent = false},
};

CallSheet sheetOn(int day, const char *zone)
{
    const QTimeZone timeZone(zone);
    CallSheet sheet = CallSheet::make(Date::fromUnixSeconds(0));
    sheet.timeZoneID = zone;
    const QDateTime noon(QDate(2026, 5, 1).addDays(day), QTime(12, 0), timeZone.isValid() ? timeZone : QTimeZone::systemTimeZone());
    sheet.date = Date::fromUnixSeconds(double(noon.toSecsSinceEpoch()));
    return sheet;
}

struct Fixture {
    LookupFakeServer server;
    QNetworkAccessManager manager;
    LookupConfiguration config;
    std::optional<LookupOutcome> outcome;

    explicit Fixture(const Case &c, const CallSheet &sheet)
    {
        config.geocoderURL = server.url();
        config.forecastURL = server.url();
        config.geocoderContact = QStringLiteral("crew@example.org");
        const QByteArray day = QByteArray::fromStdString(dateKey(sheet));
        server.handler = [&c, day](const LookupRequest &request) {
            if (request.path == QLatin1String("/v1/forecast"))
                return Answer{c.weather.status, QByteArray(c.weather.body).replace("@DAY@", day), c.weather.hold};
            return request.item(QStringLiteral("q")) == QLatin1String("hospital") ? c.hospitals : c.geocode;
        };
    }

    LookupOutcome run(const Case &c, const CallSheet &sheet)
    {
        OpenLocationLookup service(config, c.timing, [] { return now; }, &manager);
        auto call = service.fetch(c.address, sheet, c.english, [this](LookupOutcome o) { outcome = std::move(o); });
        EXPECT_FALSE(outcome) << "reported inside fetch";
        if (c.interrupt != Interrupt::none) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 10000));
            QTest::qWait(20); // let the reply reach its socket
            if (c.interrupt == Interrupt::cancelDuringHospitals)
                call->cancel();
            else
                for (QNetworkReply *reply : manager.findChildren<QNetworkReply *>())
                    reply->abort();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
        return outcome.value_or(LookupOutcome{});
    }
};

} // namespace

TEST(LocationLookup, AnswersAndInterruptions)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CallSheet sheet = sheetOn(c.day, c.zone);
        Fixture fixture(c, sheet);
        const LookupOutcome outcome = fixture.run(c, sheet);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.result.resolvedAddress, c.resolved);
        EXPECT_EQ(outcome.result.hospital, c.hospital);
        EXPECT_EQ(outcome.result.weather, c.weatherValues);
        EXPECT_EQ(outcome.result.notice, c.notice);
        EXPECT_EQ(fixture.server.requestsTo("/v1/forecast").size(), c.forecastSent ? 1u : 0u);
    }
}

TEST(LocationLookup, RequestsAsTheServersSeeThem)
{
    Case c{.name = "query items", .address = "Rue A & B + C = D? 北京"};
    const CallSheet sheet = sheetOn(2, "Asia/Shanghai");
    Fixture fixture(c, sheet);
    fixture.config.geocoderKey = QStringLiteral("k&1");
    fixture.config.geocoderURL.setPath(QStringLiteral("/nominatim/"));
    fixture.run(c, sheet);
    const auto geocoder = fixture.server.requestsTo("/nominatim/search");
    const auto weather = fixture.server.requestsTo("/v1/forecast");
    ASSERT_EQ(geocoder.size(), 2u);
    ASSERT_EQ(weather.size(), 1u);
    using Items = QList<QPair<QString, QString>>;
    EXPECT_EQ(geocoder[0].items, (Items{{"q", QString::fromUtf8("Rue A & B + C = D? 北京")}, {"format", "jsonv2"},
                                        {"limit", "1"}, {"accept-language", "en"}, {"key", "k&1"}}));
    EXPECT_TRUE(geocoder[0].rawQuery.startsWith("q=Rue%20A%20%26%20B%20%2B%20C%20%3D%20D%3F%20%E5%8C%97%E4%BA%AC&"));
    const QString box = QString::fromStdString(viewBox({lat0, lon0}, 30'000));
    EXPECT_EQ(geocoder[1].items, (Items{{"q", "hospital"}, {"format", "jsonv2"}, {"extratags", "1"}, {"viewbox", box},
                                        {"bounded", "1"}, {"limit", "50"}, {"accept-language", "en"}, {"key", "k&1"}}));
    EXPECT_EQ(weather[0].items,
              (Items{{"latitude", "52.52"}, {"longitude", "13.405"},
                     {"daily", "weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset"},
                     {"timezone", "Asia/Shanghai"}, {"forecast_days", "16"}}));
    EXPECT_TRUE(weather[0].rawQuery.contains("timezone=Asia%2FShanghai"));
    for (const LookupRequest &request : fixture.server.requests)
        EXPECT_EQ(request.userAgent, "ZurireHalvo/0.1 (crew@example.org)");
}

TEST(LocationLookup, UnknownZoneAsksForTheZoneItCounts)
{
    Case c{.name = "unknown zone", .zone = "Mars/Olympus_Mons"};
    const CallSheet sheet = sheetOn(2, c.zone);
    Fixture fixture(c, sheet);
    EXPECT_EQ(fixture.run(c, sheet).result.weather, rain);
    const auto weather = fixture.server.requestsTo("/v1/forecast");
    ASSERT_EQ(weather.size(), 1u);
    EXPECT_EQ(weather[0].item("timezone"), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

TEST(LocationLookup, ViewBoxIsThirtyKilometresSquare)
{
    const std::string box = viewBox({lat0, lon0}, 30'000);
    double left, top, right, bottom;
    ASSERT_EQ(std::sscanf(box.c_str(), "%lf,%lf,%lf,%lf", &left, &top, &right, &bottom), 4);
    EXPECT_NEAR(greatCircleMetres({bottom, lon0}, {top, lon0}), 30'000, 1);
    EXPECT_NEAR(greatCircleMetres({lat0, left}, {lat0, right}), 30'000, 20);
}

TEST(LocationLookup, WeatherCodeNames)
{
    struct Row {
        long long code;
        const char *en, *zh;
    };
    const Row rows[] = {{0, "Clear", "晴"},        {3, "Partly cloudy / overcast", "多云"},
                        {45, "Fog", "雾"},          {46, "Weather code 46", "天气代码 46"},
                        {48, "Fog", "雾"},          {56, "Drizzle", "毛毛雨"},
                        {57, "Drizzle", "毛毛雨"},   {67, "Rain", "雨"},
                        {77, "Snow", "雪"},         {82, "Rain showers", "阵雨"},
                        {86, "Snow showers", "阵雪"}, {95, "Thunderstorm", "雷暴"},
                        {99, "Thunderstorm", "雷暴"}, {-1, "Weather code -1", "天气代码 -1"},
                        {100, "Weather code 100", "天气代码 100"}};
    for (const Row &row : rows) {
        EXPECT_EQ(LookupText::weatherName(row.code, true), row.en) << row.code;
        EXPECT_EQ(LookupText::weatherName(row.code, false), row.zh) << row.code;
    }
}

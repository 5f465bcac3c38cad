#include "OpenLocationLookup.h"

#include "callsheet/CallSheetDays.h"
#include "platform/LookupDecoding.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace halvo {

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

QNetworkRequest request(const QUrl &base, const char *path, const Items &items, const QByteArray &agent)
{
    QUrl url = base;
    QString prefix = url.path();
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    url.setPath(prefix + QLatin1String(path));
    url.setQuery(QString::fromStdString(queryText(items)), QUrl::StrictMode);
    QNetworkRequest result(url);
    result.setHeader(QNetworkRequest::UserAgentHeader, agent);
    result.setRawHeader("Accept", "application/json");
    result.setTransferTimeout(0); // the watchdog of the queue bounds the request
    return result;
}

} // namespace

// One fetch: address search, hospital search, forecast, each step started from the answer of
// the one before.
class OpenLocationLookup::Run final : public LookupCall {
public:
    Run(OpenLocationLookup &service, std::string address, CallSheet sheet, bool english, Done done)
        : m_service(service), m_address(std::move(address)), m_sheet(std::move(sheet)), m_english(english),
          m_done(std::move(done))
    {
    }

    void cancel() override
    {
        if (!m_done)
            return;
        m_ticket.reset();
        finish({LookupOutcome::Kind::cancelled, {}, {}});
    }

    void searchAddress()
    {
        Items items{{"q", m_address}, {"format", "jsonv2"}, {"limit", "1"}, {"accept-language", language()}};
        send(geocoder(std::move(items)), m_service.m_timing.mapWatchdog,
             [this](HttpAnswer answer) { addressAnswered(answer); });
    }

private:
    std::string language() const { return m_english ? "en" : "zh"; }

    QNetworkRequest geocoder(Items items) const
    {
        if (!m_service.m_config.geocoderKey.isEmpty())
            items.emplace_back("key", m_service.m_config.geocoderKey.toStdString());
        return request(m_service.m_config.geocoderURL, "/search", items, m_service.m_config.userAgent());
    }

    void send(const QNetworkRequest &request, std::chrono::milliseconds timeout, std::function<void(HttpAnswer)> next)
    {
        m_ticket = m_service.m_queue->get(request, timeout, std::move(next));
    }

    void addressAnswered(const HttpAnswer &answer)
    {
        if (answer.kind == HttpAnswer::Kind::aborted)
            return finish({LookupOutcome::Kind::cancelled, {}, {}});
        if (answer.kind == HttpAnswer::Kind::timedOut)
            return fail(LookupText::mapTimedOut());
        const auto places = answer.kind == HttpAnswer::Kind::answered && answer.status == 200
            ? decodePlaces(answer.body)
            : std::nullopt;
        if (!places)
            return fail(LookupText::mapUnavailable());
        if (places->empty())
            return fail(LookupText::addressNotFound());
        if (!places->front().point)
            return fail(LookupText::mapUnavailable());
        m_point = *places->front().point;
        m_result.resolvedAddress = places->front().title.empty() ? m_address : places->front().title;
        searchHospitals();
    }

    void searchHospitals()
    {
        Items items{{"q", "hospital"},
                    {"format", "jsonv2"},
                    {"extratags", "1"},
                    {"viewbox", viewBox(m_point, hospitalSearchMetres)},
                    {"bounded", "1"},
                    {"limit", "50"},
                    {"accept-language", language()}};
        send(geocoder(std::move(items)), m_service.m_timing.mapWatchdog,
             [this](HttpAnswer answer) { hospitalsAnswered(answer); });
    }

    void hospitalsAnswered(const HttpAnswer &answer)
    {
        if (answer.kind == HttpAnswer::Kind::aborted)
            return finish({LookupOutcome::Kind::cancelled, {}, {}});
        const auto places = answer.kind == HttpAnswer::Kind::answered && answer.status == 200
            ? decodePlaces(answer.body)
            : std::nullopt;
        if (places) {
            if (const auto chosen = nearestHospital(*places, m_point)) {
                const GeoPlace &hospital = (*places)[*chosen];
                m_result.hospital = {{"hospital", hospital.name},
                                     {"hospitalAddress", hospital.title},
                                     {"hospitalPhone", hospital.phone}};
            }
        }
        requestForecast();
    }

    void requestForecast()
    {
        const QDate today = m_service.m_now().toTimeZone(calendar(m_sheet)).date();
        const QDate day = sheetDay(m_sheet);
        const qint64 days = today.isValid() && day.isValid() ? today.daysTo(day) : -1;
        if (days < 0 || days > 15) {
            m_result.notice = LookupText::outOfWindow(m_english);
            return finish({LookupOutcome::Kind::done, m_result, {}});
        }
        // The zone whose days the sheet counts: an id the system does not know falls back to
        // the computer's zone there, so that zone is the one asked for.
        const Items items{{"latitude", numberText(m_point.latitude)},
                          {"longitude", numberText(m_point.longitude)},
                          {"daily", "weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset"},
                          {"timezone", calendar(m_sheet).id().toStdString()},
                          {"forecast_days", "16"}};
        send(request(m_service.m_config.forecastURL, "/v1/forecast", items, m_service.m_config.userAgent()),
             m_service.m_timing.forecast, [this](HttpAnswer answer) { forecastAnswered(answer); });
    }

    void forecastAnswered(const HttpAnswer &answer)
    {
        if (answer.kind == HttpAnswer::Kind::aborted)
            return finish({LookupOutcome::Kind::cancelled, {}, {}});
        const auto weather = answer.kind == HttpAnswer::Kind::answered && answer.status == 200
            ? forecastWeather(answer.body, dateKey(m_sheet), m_english)
            : std::nullopt;
        if (weather)
            m_result.weather = *weather;
        else
            m_result.notice = LookupText::weatherUnavailable(m_english);
        finish({LookupOutcome::Kind::done, m_result, {}});
    }

    void fail(std::string error) { finish({LookupOutcome::Kind::failed, {}, std::move(error)}); }

    void finish(LookupOutcome outcome)
    {
        Done done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done(std::move(outcome)); // may destroy this run: nothing after it
    }

    OpenLocationLookup &m_service;
    std::string m_address;
    CallSheet m_sheet;
    bool m_english;
    Done m_done;
    GeoPoint m_point;
    CallSheetLookupResult m_result;
    std::unique_ptr<HttpQueue::Ticket> m_ticket;
};

OpenLocationLookup::OpenLocationLookup(LookupConfiguration config, Timing timing, Clock now,
                                       QNetworkAccessManager *manager)
    : m_config(std::move(config)), m_timing(timing), m_now(std::move(now)),
      m_ownManager(manager ? nullptr : std::make_unique<QNetworkAccessManager>()),
      m_queue(std::make_unique<HttpQueue>(manager ? *manager : *m_ownManager, timing.spacing))
{
}

OpenLocationLookup::~OpenLocationLookup() = default;

std::unique_ptr<LookupCall> OpenLocationLookup::fetch(const std::string &address, const CallSheet &sheet, bool english,
                                                      Done done)
{
    auto run = std::make_unique<Run>(*this, address, sheet, english, std::move(done));
    run->searchAddress();
    return run;
}

} // namespace halvo

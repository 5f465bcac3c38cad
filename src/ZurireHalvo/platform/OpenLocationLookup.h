#pragma once

// The location lookup over open services: a Nominatim-compatible geocoder for the address and
// the hospitals around it, and the Open-Meteo daily forecast. Main thread only; the service
// must outlive its calls.

#include "platform/HttpQueue.h"
#include "platform/LocationLookup.h"
#include "platform/LookupConfiguration.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace halvo {

struct LookupTiming {
    std::chrono::milliseconds spacing{1000}; // between two requests to one host
    std::chrono::milliseconds mapWatchdog{20000}; // per geocoder search, from sending it
    std::chrono::milliseconds forecast{18000}; // the forecast request
};

class OpenLocationLookup final : public LocationLookup {
public:
    using Timing = LookupTiming;
    using Clock = std::function<QDateTime()>;

    // `manager` (not owned) carries the requests; a private one when none is given.
    explicit OpenLocationLookup(LookupConfiguration config, Timing timing = Timing(),
                                Clock now = &QDateTime::currentDateTimeUtc, QNetworkAccessManager *manager = nullptr);
    ~OpenLocationLookup() override;

    std::unique_ptr<LookupCall> fetch(const std::string &address, const CallSheet &sheet, bool english,
                                      Done done) override;

    const LookupConfiguration &configuration() const { return m_config; }
    // The region searched for hospitals, north–south and east–west.
    static constexpr double hospitalSearchMetres = 30'000;

private:
    class Run;
    LookupConfiguration m_config;
    Timing m_timing;
    Clock m_now;
    std::unique_ptr<QNetworkAccessManager> m_ownManager;
    std::unique_ptr<HttpQueue> m_queue;
};

} // namespace halvo

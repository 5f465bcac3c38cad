#pragma once

// The lookup of one call-sheet location: the address as the geocoder resolves it, the nearest
// hospital and the shoot day's forecast. Asynchronous on the main thread; each fetch is one
// call with its own handle.

#include "model/Records.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace halvo {

struct CallSheetLookupResult {
    std::string resolvedAddress;
    std::map<std::string, std::string> weather; // "weather", "sunrise", "sunset"
    std::map<std::string, std::string> hospital; // "hospital", "hospitalAddress", "hospitalPhone"
    std::string notice; // "" on full success
    friend bool operator==(const CallSheetLookupResult &, const CallSheetLookupResult &) = default;
};

struct LookupOutcome {
    enum class Kind { done, failed, cancelled };
    Kind kind = Kind::done;
    CallSheetLookupResult result; // when done
    std::string error; // bilingual description, when failed
};

// A running lookup. cancel() stops it and reports `cancelled` at once (nothing when it already
// ended); destroying it stops it without any report.
class LookupCall {
public:
    virtual ~LookupCall() = default;
    virtual void cancel() = 0;
};

class LocationLookup {
public:
    using Done = std::function<void(LookupOutcome)>;
    virtual ~LocationLookup() = default;
    // `address` as typed (not blank); `sheet` read for its date and zone. `done` runs exactly once
    // unless the call is destroyed first, never before fetch returns.
    virtual std::unique_ptr<LookupCall> fetch(const std::string &address, const CallSheet &sheet, bool english,
                                              Done done) = 0;
};

namespace LookupText {
std::string addressNotFound(); // bilingual
std::string mapUnavailable(); // bilingual: no answer, bad status, unreadable answer
std::string mapTimedOut(); // bilingual: the watchdog stopped the search
std::string outOfWindow(bool english);
std::string weatherUnavailable(bool english);
// The short name of a WMO weather code.
std::string weatherName(long long code, bool english);
} // namespace LookupText

} // namespace halvo

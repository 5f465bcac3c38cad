#pragma once

// Bookkeeping of looked-up weather and hospital values: which site, day and zone a value was
// looked up for, and whether a lookup result may replace what the sheet holds. Every function
// takes the sheet first.

#include "model/Records.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

inline constexpr std::string_view weatherGroup = "weather";
inline constexpr std::string_view hospitalGroup = "hospital";

// The site keys a group fills: weather, sunrise, sunset / hospital, hospitalAddress, hospitalPhone.
const std::vector<std::string> &lookupKeys(std::string_view group);
// dateKey + "|" + timeZoneID + "|" + the site's address.
std::string weatherContext(const CallSheet &sheet, const Uuid &siteID);
// The site's address.
std::string hospitalContext(const CallSheet &sheet, const Uuid &siteID);

std::string lookupContext(const CallSheet &sheet);
void invalidateLookupContexts(CallSheet &sheet);
void clearStaleLookup(CallSheet &sheet, const Uuid &siteID, const std::string &context, std::string_view group,
                      const std::vector<std::string> &keys);
void applyLookup(CallSheet &sheet, const Uuid &siteID, const std::string &context,
                 const std::map<std::string, std::string> &values, const std::string &source, std::string_view group);

} // namespace halvo

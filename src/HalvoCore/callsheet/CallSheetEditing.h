#pragma once

// Changes of a call sheet's identity frame: its time zone (setTimeZone) and the references of a
// sheet made from a template to the project's people and shots (remappingTemplateReferences).

#include "model/Records.h"

#include <map>
#include <string>
#include <string_view>

namespace halvo {

// Moves the sheet to another zone, keeping its calendar day: `date` becomes 12:00 of that day in
// the new zone. False, and nothing changed, for a zone the system does not know.
bool setTimeZone(CallSheet &sheet, std::string_view timeZoneID);

// A copy of the field store with per-person ("person.<row id>.<key>") and per-shot
// ("shot.<shot id>.<key>") extras re-keyed through the maps; every other key copied unchanged.
std::map<std::string, std::string> remappingTemplateReferences(const CallSheet &sheet,
                                                               const std::map<Uuid, Uuid> &people,
                                                               const std::map<Uuid, Uuid> &shots);

} // namespace halvo

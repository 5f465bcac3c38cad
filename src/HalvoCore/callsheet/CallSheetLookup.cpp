#include "CallSheetLookup.h"

#include "CallSheetDays.h"
#include "CallSheetSites.h"

#include <algorithm>

namespace halvo {

namespace {

std::string groupKey(std::string_view group, const char *suffix) { return std::string(group) + suffix; }

} // namespace

const std::vector<std::string> &lookupKeys(std::string_view group)
{
    static const std::vector<std::string> weather{"weather", "sunrise", "sunset"};
    static const std::vector<std::string> hospital{"hospital", "hospitalAddress", "hospitalPhone"};
    static const std::vector<std::string> none;
    return group == weatherGroup ? weather : group == hospitalGroup ? hospital : none;
}

std::string weatherContext(const CallSheet &sheet, const Uuid &siteID)
{
    return dateKey(sheet) + "|" + sheet.timeZoneID + "|" + sheet[siteKey(sheet, siteID, "address")];
}

std::string hospitalContext(const CallSheet &sheet, const Uuid &siteID)
{
    return sheet[siteKey(sheet, siteID, "address")];
}

std::string lookupContext(const CallSheet &sheet)
{
    std::string text = dateKey(sheet) + "|" + sheet.timeZoneID;
    for (const CallSheetSite &site : sites(sheet)) {
        text += "|";
        site.id.appendText(text);
        text += ":" + site["address"];
    }
    return text;
}

void invalidateLookupContexts(CallSheet &sheet)
{
    for (const CallSheetSite &site : sites(sheet)) {
        const std::string address = sheet[siteKey(sheet, site.id, "address")];
        if (sheet[siteKey(sheet, site.id, "hospitalContext")] != address)
            sheet.fields.erase(siteKey(sheet, site.id, "resolvedAddress"));
        clearStaleLookup(sheet, site.id, weatherContext(sheet, site.id), weatherGroup, lookupKeys(weatherGroup));
        clearStaleLookup(sheet, site.id, address, hospitalGroup, lookupKeys(hospitalGroup));
    }
}

void clearStaleLookup(CallSheet &sheet, const Uuid &siteID, const std::string &context, std::string_view group,
                      const std::vector<std::string> &keys)
{
    if (sheet[siteKey(sheet, siteID, groupKey(group, "Context"))] == context)
        return;
    for (const std::string &key : keys) {
        const std::string field = siteKey(sheet, siteID, key);
        const std::string copy = siteKey(sheet, siteID, "auto." + key);
        const std::string looked = sheet[copy];
        if (!looked.empty() && sheet[field] == looked)
            sheet.fields[field] = std::string();
        sheet.fields.erase(copy);
    }
    sheet.fields[siteKey(sheet, siteID, groupKey(group, "Source"))] = std::string();
    sheet.fields[siteKey(sheet, siteID, groupKey(group, "Context"))] = context;
}

void applyLookup(CallSheet &sheet, const Uuid &siteID, const std::string &context,
                 const std::map<std::string, std::string> &values, const std::string &source, std::string_view group)
{
    const std::vector<CallSheetSite> list = sites(sheet);
    if (std::none_of(list.begin(), list.end(), [&](const CallSheetSite &site) { return site.id == siteID; }))
        return;
    if (std::all_of(values.begin(), values.end(), [](const auto &pair) { return pair.second.empty(); }))
        return;
    for (const auto &[key, value] : values) {
        if (value.empty())
            continue;
        const std::string field = siteKey(sheet, siteID, key);
        const std::string copy = siteKey(sheet, siteID, "auto." + key);
        const std::string current = sheet[field];
        const std::string looked = sheet[copy];
        if (current.empty() || (!looked.empty() && current == looked)) {
            sheet.fields[field] = value;
            sheet.fields[copy] = value;
        }
    }
    sheet.fields[siteKey(sheet, siteID, groupKey(group, "Context"))] = context;
    sheet.fields[siteKey(sheet, siteID, groupKey(group, "Source"))] = source;
}

} // namespace halvo

#include "CallSheetSites.h"

#include "CallSheetKeys.h"
#include "model/Codec.h"

namespace halvo {

namespace {

constexpr std::string_view siteFamily = "site";
constexpr std::string_view planFamily = "plan";
constexpr std::string_view memoFamily = "memo";

std::string lookup(const std::map<std::string, std::string> &values, const std::string &key)
{
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

std::vector<std::int64_t> readOrders(const std::vector<std::string> &texts)
{
    std::vector<std::int64_t> orders;
    for (const std::string &text : texts)
        if (const auto order = CallSheetKeys::readInteger(text))
            orders.push_back(*order);
    return orders;
}

// The key of a primary location's value: its name is the sheet's "location".
std::string primaryKey(std::string_view key) { return key == "name" ? std::string("location") : std::string(key); }

} // namespace

const std::array<std::string_view, 15> primarySiteKeys{
    "name",           "address",         "map",
    "weather",        "temperature",     "sunrise",
    "sunset",         "hospital",        "hospitalAddress",
    "hospitalPhone",  "weatherSource",   "hospitalSource",
    "weatherContext", "hospitalContext", "resolvedAddress",
};

std::string CallSheetSite::operator[](const std::string &key) const { return lookup(values, key); }
std::string CallSheetPlan::operator[](const std::string &key) const { return lookup(values, key); }

std::optional<std::int64_t> CallSheetPlan::duration() const
{
    const auto minutes = CallSheetKeys::readTrimmedInteger(lookup(values, "duration"));
    if (!minutes || *minutes < 1 || *minutes > 10080)
        return std::nullopt;
    return minutes;
}

Uuid primarySiteID(const CallSheet &sheet) { return Codec::stableID("CallSheet.primary." + sheet.id.text()); }

std::vector<CallSheetSite> sites(const CallSheet &sheet)
{
    std::vector<CallSheetSite> list;
    CallSheetSite primary{primarySiteID(sheet), {}};
    for (std::string_view key : primarySiteKeys)
        primary.values.emplace(std::string(key), sheet[primaryKey(key)]);
    list.push_back(std::move(primary));
    for (const Uuid &id : CallSheetKeys::familyIDs(sheet, siteFamily))
        list.push_back({id, CallSheetKeys::entryValues(sheet, siteFamily, id)});
    return list;
}

std::vector<CallSheetPlan> plans(const CallSheet &sheet)
{
    std::vector<CallSheetPlan> list;
    for (const Uuid &id : CallSheetKeys::familyIDs(sheet, planFamily))
        list.push_back({id, CallSheetKeys::entryValues(sheet, planFamily, id)});
    return list;
}

std::vector<CallSheetMemo> memos(const CallSheet &sheet)
{
    std::vector<CallSheetMemo> list;
    for (const Uuid &id : CallSheetKeys::familyIDs(sheet, memoFamily))
        list.push_back({id, sheet[memoTextKey(id)]});
    return list;
}

std::string siteKey(const CallSheet &sheet, const Uuid &siteID, std::string_view key)
{
    if (siteID == primarySiteID(sheet))
        return primaryKey(key);
    return CallSheetKeys::entryPrefix(siteFamily, siteID).append(key);
}

std::string planKey(const Uuid &planID, std::string_view key)
{
    return CallSheetKeys::entryPrefix(planFamily, planID).append(key);
}

std::string memoTextKey(const Uuid &memoID) { return CallSheetKeys::entryPrefix(memoFamily, memoID) + "text"; }
std::string memoOrderKey(const Uuid &memoID) { return CallSheetKeys::entryPrefix(memoFamily, memoID) + "order"; }

std::string siteReference(const CallSheet &sheet, const Uuid &siteID)
{
    return siteID == primarySiteID(sheet) ? std::string("primary") : siteID.text();
}

std::optional<CallSheetSite> referencedSite(const CallSheet &sheet, const CallSheetPlan &plan)
{
    const std::string reference = plan["siteID"];
    if (reference == "primary")
        return sites(sheet).front();
    const std::optional<Uuid> id = Uuid::parse(reference);
    if (!id)
        return std::nullopt;
    for (CallSheetSite &site : sites(sheet))
        if (site.id == *id)
            return std::move(site);
    return std::nullopt;
}

std::string planAddress(const CallSheet &sheet, const CallSheetPlan &plan)
{
    const std::optional<CallSheetSite> site = referencedSite(sheet, plan);
    if (!site)
        return plan["address"];
    const std::string name = (*site)["name"];
    const std::string address = (*site)["address"];
    if (name.empty())
        return address;
    if (address.empty())
        return name;
    return name + " · " + address;
}

Uuid addSite(CallSheet &sheet)
{
    const Uuid id = Uuid::random();
    sheet.fields[siteKey(sheet, id, "name")] = std::string();
    std::vector<std::string> texts;
    const std::vector<CallSheetSite> list = sites(sheet);
    for (std::size_t i = 1; i < list.size(); ++i)
        texts.push_back(list[i]["order"]);
    sheet.fields[siteKey(sheet, id, "order")] = CallSheetKeys::decimal(CallSheetKeys::nextOrder(readOrders(texts)));
    return id;
}

void removeSite(CallSheet &sheet, const Uuid &siteID)
{
    if (siteID == primarySiteID(sheet))
        return;
    // Every entry that shows this location keeps its name and address, also one whose reference
    // was written in another letter case.
    for (const CallSheetPlan &plan : plans(sheet)) {
        if (Uuid::parse(plan["siteID"]) != siteID)
            continue;
        sheet.fields[planKey(plan.id, "address")] = planAddress(sheet, plan);
        sheet.fields[planKey(plan.id, "siteID")] = std::string();
    }
    CallSheetKeys::removeEntry(sheet, siteFamily, siteID);
}

Uuid addPlan(CallSheet &sheet)
{
    const Uuid id = Uuid::random();
    sheet.fields[planKey(id, "event")] = std::string();
    std::vector<std::string> texts;
    for (const CallSheetPlan &plan : plans(sheet))
        texts.push_back(plan["order"]);
    sheet.fields[planKey(id, "order")] = CallSheetKeys::decimal(CallSheetKeys::nextOrder(readOrders(texts)));
    return id;
}

void removePlan(CallSheet &sheet, const Uuid &planID) { CallSheetKeys::removeEntry(sheet, planFamily, planID); }

Uuid addMemo(CallSheet &sheet)
{
    const Uuid id = Uuid::random();
    sheet.fields[memoTextKey(id)] = std::string();
    std::vector<std::string> texts;
    for (const Uuid &memo : CallSheetKeys::familyIDs(sheet, memoFamily))
        texts.push_back(sheet[memoOrderKey(memo)]);
    sheet.fields[memoOrderKey(id)] = CallSheetKeys::decimal(CallSheetKeys::nextOrder(readOrders(texts)));
    return id;
}

void removeMemo(CallSheet &sheet, const Uuid &memoID) { CallSheetKeys::removeEntry(sheet, memoFamily, memoID); }

} // namespace halvo

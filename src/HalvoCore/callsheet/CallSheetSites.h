#pragma once

// Locations (sites), running-order entries (plans) and memos of a call sheet: detached views over
// its field store. CallSheet members map to free functions taking the sheet first
// (sheet.sites is sites(sheet), sheet.addPlan() is addPlan(sheet)).

#include "model/Records.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

struct CallSheetSite {
    Uuid id;
    std::map<std::string, std::string> values; // by site key

    std::string operator[](const std::string &key) const; // "" when absent
    void set(const std::string &key, std::string value) { values[key] = std::move(value); }
    friend bool operator==(const CallSheetSite &, const CallSheetSite &) = default;
};

struct CallSheetPlan {
    Uuid id;
    std::map<std::string, std::string> values; // by entry key

    std::string operator[](const std::string &key) const; // "" when absent
    void set(const std::string &key, std::string value) { values[key] = std::move(value); }
    // Trimmed "duration" in whole minutes when it is 1 to 10080, else nothing.
    std::optional<std::int64_t> duration() const;
    friend bool operator==(const CallSheetPlan &, const CallSheetPlan &) = default;
};

struct CallSheetMemo {
    Uuid id;
    std::string text;
    friend bool operator==(const CallSheetMemo &, const CallSheetMemo &) = default;
};

// The fifteen site keys of the primary location, in order; "name" is stored as "location".
extern const std::array<std::string_view, 15> primarySiteKeys;

Uuid primarySiteID(const CallSheet &sheet);
std::vector<CallSheetSite> sites(const CallSheet &sheet); // primary first; never empty
std::vector<CallSheetPlan> plans(const CallSheet &sheet);
std::vector<CallSheetMemo> memos(const CallSheet &sheet);

std::string siteKey(const CallSheet &sheet, const Uuid &siteID, std::string_view key);
std::string planKey(const Uuid &planID, std::string_view key);
std::string memoTextKey(const Uuid &memoID); // "memo." + id text + ".text"
std::string memoOrderKey(const Uuid &memoID);
// "primary" for the primary location, else its id text.
std::string siteReference(const CallSheet &sheet, const Uuid &siteID);
std::optional<CallSheetSite> referencedSite(const CallSheet &sheet, const CallSheetPlan &plan);
std::string planAddress(const CallSheet &sheet, const CallSheetPlan &plan);

Uuid addSite(CallSheet &sheet);
void removeSite(CallSheet &sheet, const Uuid &siteID);
Uuid addPlan(CallSheet &sheet);
void removePlan(CallSheet &sheet, const Uuid &planID);
Uuid addMemo(CallSheet &sheet);
void removeMemo(CallSheet &sheet, const Uuid &memoID);

} // namespace halvo

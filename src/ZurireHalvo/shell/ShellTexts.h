#pragma once

#include "Route.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvo::shell {

// Header title of a route; empty when its record is missing.
std::string shellTitle(const Library &library, const Route &route, bool english);

// The breadcrumb trail from the library down; it ends at the shot on a take page.
struct Crumb {
    std::string title;
    Route route;
    friend bool operator==(const Crumb &, const Crumb &) = default;
};
std::vector<Crumb> crumbs(const Library &library, const Route &route, bool english);

// The status bar's save indicator.
struct SaveIndicator {
    enum class State { loadFailed, saveFailed, saved, saving, loading };
    State state = State::saving;
    std::string symbol; // platform symbol name of the icon
    std::string tone; // palette colour of the icon: "danger", "completed", "warning", "muted"
    std::string text;
    bool showsTime = false;
};
SaveIndicator saveIndicator(bool loadFailed, bool saveFailed, bool saved, bool hasSavedAt, bool english);
// While the data folder is still being read: no save state yet, and no library to show.
std::string loadingText(bool english);
SaveIndicator loadingIndicator(bool english);

// The four sidebar destinations.
struct NavRow {
    std::string title;
    std::string symbol;
    Route target;
    std::string shortcut; // with Ctrl
    bool selected = false;
};
std::vector<NavRow> navRows(const Route &current, bool english);

// The read-only banner of the detail column.
std::string loadFailedBanner(bool english);

} // namespace halvo::shell

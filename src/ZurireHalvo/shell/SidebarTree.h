#pragma once

#include "Route.h"

#include <set>
#include <string>
#include <vector>

namespace halvo::shell {

// One visible row of the sidebar's project outline, in display order.
struct TreeRow {
    enum class Kind { project, act, shot, take, newTake };
    Kind kind = Kind::project;
    int depth = 0;
    Uuid id; // the row's record (for a New take button: its shot)
    Route route; // the page the row opens (for a New take button: the shot's page)
    std::string symbol;
    std::string title;
    std::string subtitle; // take rows: result · stars
    bool selected = false;
    bool expanded = false;
    bool dimmed = false; // a cancelled shot's row
    bool enabled = true; // a cancelled shot's New take button is not
};

std::string projectSubtitle(const Project &project, bool english);
std::string actSubtitle(const Act &act, bool english);
std::string shotTitle(const Shot &shot);
std::string shotSubtitle(const Shot &shot);
std::string takeTitle(const HalvoTake &take);
std::string takeDetail(const HalvoTake &take);

// The rows of every project, act and shot group that is open, with the New take buttons.
std::vector<TreeRow> sidebarRows(const Library &library, const std::set<Uuid> &expanded, const Route &current,
                                 bool english);

// Every project, act and shot id: what Expand all opens.
std::set<Uuid> allNodeIDs(const Library &library);

} // namespace halvo::shell

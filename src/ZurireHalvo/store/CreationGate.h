#pragma once

#include "model/Uuid.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace halvo {

// What is about to be created and where.
struct HalvoCreationAction {
    enum class Kind {
        project,
        act,
        shot,
        take,
        callSheet,
        halvo,
        cast,
        callSheetPerson,
        callSheetSite,
        callSheetPlan,
        callSheetMemo,
        callSheetRow,
    };

    Kind kind = Kind::project;
    Uuid place; // project, act, shot or call sheet id; null for a project
    std::string key; // table key of callSheetRow

    static HalvoCreationAction project() { return {}; }
    static HalvoCreationAction in(Kind kind, const Uuid &place) { return {kind, place, {}}; }
    static HalvoCreationAction row(const Uuid &sheet, std::string key)
    {
        return {Kind::callSheetRow, sheet, std::move(key)};
    }

    friend bool operator==(const HalvoCreationAction &, const HalvoCreationAction &) = default;
};

struct HalvoCreationActionHash {
    std::size_t operator()(const HalvoCreationAction &action) const noexcept;
};

// The timing rule of the creation gate: a repeat of an action closer than the interval to its
// previous attempt is refused, and refused attempts restart the interval.
struct HalvoCreationGate {
    std::unordered_map<HalvoCreationAction, double, HalvoCreationActionHash> attempts;

    bool accept(const HalvoCreationAction &action, double time, double interval);
};

} // namespace halvo

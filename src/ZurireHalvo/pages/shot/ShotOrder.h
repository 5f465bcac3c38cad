#pragma once

#include "model/Records.h"

#include <optional>
#include <vector>

// The project order of shots: acts in stored order, each act's shots in stored order, cancelled
// shots included; previous and next skip cancelled shots.
namespace halvo::pages {

struct OrderedShot {
    Uuid act;
    const Shot *shot = nullptr;
};

std::vector<OrderedShot> projectOrder(const Project *project);
std::optional<std::size_t> orderIndex(const std::vector<OrderedShot> &order, const Uuid &shotID);
// The nearest shot that is not cancelled `step` (−1 or +1) places on from the current one,
// walking over cancelled shots; none without a current shot or past either end.
std::optional<OrderedShot> neighbour(const std::vector<OrderedShot> &order, std::optional<std::size_t> current,
                                     int step);
// The shot after `shotID` among the shots that are not cancelled; none when it is the last one
// or is itself cancelled or absent.
std::optional<OrderedShot> nextActiveShot(const Project *project, const Uuid &shotID);

} // namespace halvo::pages

#include "ShotOrder.h"

namespace halvo::pages {

std::vector<OrderedShot> projectOrder(const Project *project)
{
    std::vector<OrderedShot> order;
    if (!project)
        return order;
    for (const Act &act : project->acts) {
        for (const Shot &shot : act.shots)
            order.push_back({act.id, &shot});
    }
    return order;
}

std::optional<std::size_t> orderIndex(const std::vector<OrderedShot> &order, const Uuid &shotID)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].shot->id == shotID)
            return i;
    }
    return std::nullopt;
}

std::optional<OrderedShot> neighbour(const std::vector<OrderedShot> &order, std::optional<std::size_t> current,
                                     int step)
{
    if (!current)
        return std::nullopt;
    for (auto i = std::ptrdiff_t(*current) + step; i >= 0 && i < std::ptrdiff_t(order.size()); i += step) {
        if (!order[std::size_t(i)].shot->cancelled)
            return order[std::size_t(i)];
    }
    return std::nullopt;
}

std::optional<OrderedShot> nextActiveShot(const Project *project, const Uuid &shotID)
{
    std::vector<OrderedShot> active;
    for (const OrderedShot &entry : projectOrder(project)) {
        if (!entry.shot->cancelled)
            active.push_back(entry);
    }
    const std::optional<std::size_t> at = orderIndex(active, shotID);
    if (!at || *at + 1 >= active.size())
        return std::nullopt;
    return active[*at + 1];
}

} // namespace halvo::pages

#include "store/CreationGate.h"

#include <functional>

namespace halvo {

std::size_t HalvoCreationActionHash::operator()(const HalvoCreationAction &action) const noexcept
{
    std::size_t h = std::hash<int>()(static_cast<int>(action.kind));
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    if (action.kind != HalvoCreationAction::Kind::project)
        mix(UuidHash()(action.place));
    if (action.kind == HalvoCreationAction::Kind::callSheetRow)
        mix(std::hash<std::string>()(action.key));
    return h;
}

bool HalvoCreationGate::accept(const HalvoCreationAction &action, double time, double interval)
{
    std::erase_if(attempts, [&](const auto &entry) { return !(time - entry.second < interval); });
    const bool repeated = attempts.contains(action);
    attempts[action] = time;
    return !repeated;
}

} // namespace halvo

#include "documents/FlowText.h"

#include <algorithm>

namespace halvo::pdf {

double LineAscents::of(const TextLine &line)
{
    const auto key = std::make_pair(static_cast<int>(line.font.face), line.font.size);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, typesetter.measure("Hg汉字", line.font).ascent).first;
    return std::max(found->second, line.ascent);
}

} // namespace halvo::pdf

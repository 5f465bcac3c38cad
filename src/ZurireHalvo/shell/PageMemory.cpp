#include "PageMemory.h"

namespace halvo::shell {

namespace {
template <typename Map, typename Value>
Value lookup(const Map &map, const Route &route, const QString &key, Value missing)
{
    const auto page = map.find(route);
    if (page == map.end())
        return missing;
    const auto entry = page->second.find(key);
    return entry == page->second.end() ? missing : entry->second;
}
} // namespace

bool PageMemory::flag(const Route &route, const QString &key) const { return lookup(m_panels, route, key, false); }

void PageMemory::setFlag(const Route &route, const QString &key, bool value)
{
    m_panels[route][key] = value;
    if (panelsChanged)
        panelsChanged();
}

int PageMemory::choice(const Route &route, const QString &key) const { return lookup(m_choices, route, key, 0); }

void PageMemory::setChoice(const Route &route, const QString &key, int value)
{
    m_choices[route][key] = value;
    if (choicesChanged)
        choicesChanged();
}

std::optional<QPointF> PageMemory::offset(const Route &route, const QString &scope) const
{
    if (scope.isEmpty()) {
        const auto found = m_offsets.find(route);
        if (found == m_offsets.end())
            return std::nullopt;
        return found->second;
    }
    const auto page = m_scopedOffsets.find(route);
    if (page == m_scopedOffsets.end())
        return std::nullopt;
    const auto found = page->second.find(scope);
    if (found == page->second.end())
        return std::nullopt;
    return found->second;
}

void PageMemory::setOffset(const Route &route, const QPointF &point, const QString &scope)
{
    if (scope.isEmpty())
        m_offsets[route] = point;
    else
        m_scopedOffsets[route][scope] = point;
}

} // namespace halvo::shell

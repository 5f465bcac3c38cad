#include "Navigator.h"

#include "ShellStore.h"

#include <algorithm>

namespace halvo::shell {

bool Navigator::saveFirst() { return m_store.flush() || m_store.loadFailed(); }

void Navigator::show(const Route &target)
{
    m_memory.setActive(target);
    m_route = target;
}

bool Navigator::go(const Route &target)
{
    if (target == m_route || !saveFirst())
        return false;
    if (target == Route::library()) {
        m_history.clear();
    } else {
        const auto match = std::find(m_history.rbegin(), m_history.rend(), target);
        if (match != m_history.rend()) {
            m_history.erase(std::prev(match.base()), m_history.end());
        } else {
            m_history.push_back(m_route);
            if (m_history.size() > historyLimit)
                m_history.erase(m_history.begin());
        }
    }
    show(target);
    return true;
}

bool Navigator::goBack()
{
    if (!saveFirst())
        return false;
    Route target = Route::library();
    if (!m_history.empty()) {
        target = m_history.back();
        m_history.pop_back();
    }
    const bool changed = target != m_route;
    show(target);
    return changed;
}

bool Navigator::prune()
{
    const Library &library = m_store.library();
    std::erase_if(m_history, [&](const Route &route) { return !available(library, route); });
    if (available(library, m_route))
        return false;
    Route target = Route::library();
    if (!m_history.empty()) {
        target = m_history.back();
        m_history.pop_back();
    }
    show(target);
    return true;
}

} // namespace halvo::shell

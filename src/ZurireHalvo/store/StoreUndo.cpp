// The undo history of a store.
#include "store/StoreUndo.h"

#include "store/HalvoStore.h"

#include <utility>

namespace halvo {

bool StoreUndo::canUndo() const
{
    if (m_store.loader().failed())
        return false;
    if (!m_steps.empty())
        return true;
    return m_open && !(*m_open == m_store.library());
}

void StoreUndo::openStep()
{
    closeStep();
    m_open = m_store.library();
    noteChange();
}

void StoreUndo::closeStep()
{
    if (!m_open)
        return;
    Library before = std::move(*m_open);
    m_open.reset();
    if (!(before == m_store.library())) {
        m_steps.push_back({std::move(before), m_store.library()});
        if (m_steps.size() > limit)
            m_steps.erase(m_steps.begin());
    }
    noteChange();
}

void StoreUndo::clear()
{
    m_open.reset();
    m_steps.clear();
    noteChange();
}

void StoreUndo::noteChange()
{
    const bool now = canUndo();
    if (now != m_announced) {
        m_announced = now;
        Q_EMIT canUndoChanged();
    }
}

} // namespace halvo

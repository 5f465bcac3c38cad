#include "SidebarState.h"

#include "ShellStore.h"
#include "SidebarTree.h"

namespace halvo::shell {

void SidebarState::setTreeAnimated(bool animated)
{
    if (animated == m_treeAnimated)
        return;
    m_treeAnimated = animated;
    Q_EMIT treeAnimatedChanged();
}

void SidebarState::setExpanded(const QString &nodeID, bool open)
{
    const auto id = Uuid::parse(nodeID.toStdString());
    if (!id)
        return;
    setTreeAnimated(true);
    if (open)
        m_expanded.insert(*id);
    else
        m_expanded.erase(*id);
    Q_EMIT expandedChanged();
}

void SidebarState::expandAll()
{
    setTreeAnimated(true);
    m_expanded = allNodeIDs(m_store.library());
    Q_EMIT expandedChanged();
}

void SidebarState::collapseAll()
{
    setTreeAnimated(true);
    m_expanded.clear();
    Q_EMIT expandedChanged();
}

} // namespace halvo::shell

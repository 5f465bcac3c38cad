#include "SidebarState.h"

#include "ShellNavigation.h"
#include "ShellStore.h"
#include "ShellTexts.h"
#include "SidebarTree.h"

namespace halvo::shell {

namespace {
QString qs(const std::string &text) { return QString::fromStdString(text); }
} // namespace

SidebarState::SidebarState(ShellStore &store, ShellNavigation &navigation, QObject *parent)
    : QObject(parent), m_store(store), m_navigation(navigation), m_announcer(this, {"navRows"})
{
}

QVariantList SidebarState::navRowList() const
{
    QVariantList list;
    for (const auto &row : navRows(m_navigation.route(), m_store.english()))
        list.append(QVariantMap{{QStringLiteral("title"), qs(row.title)},
                                {QStringLiteral("symbol"), qs(row.symbol)},
                                {QStringLiteral("route"), row.target.key()},
                                {QStringLiteral("shortcut"), QStringLiteral("Ctrl+") + qs(row.shortcut)},
                                {QStringLiteral("selected"), row.selected}});
    return list;
}

QVariantList SidebarState::treeRowList() const
{
    static const char *kinds[] = {"project", "act", "shot", "take", "newTake"};
    QVariantList list;
    TitleCuts kept;
    for (const auto &row : sidebarRows(m_store.library(), m_expanded, m_navigation.route(), m_store.english()))
        list.append(
            QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[int(row.kind)])},
                        {QStringLiteral("depth"), row.depth},
                        {QStringLiteral("id"), qs(row.id.text())},
                        {QStringLiteral("route"), row.route.key()},
                        {QStringLiteral("symbol"), qs(row.symbol)},
                        {QStringLiteral("title"), shownTitle(qs(row.title), TitlePlace::row, m_rowTitles, kept)},
                        {QStringLiteral("subtitle"), qs(row.subtitle)},
                        {QStringLiteral("selected"), row.selected},
                        {QStringLiteral("expanded"), row.expanded},
                        {QStringLiteral("dimmed"), row.dimmed},
                        {QStringLiteral("enabled"), row.enabled}});
    m_rowTitles = std::move(kept); // only the titles shown now
    return list;
}

void SidebarState::update()
{
    if (m_treeModel.setRows(treeRowList()))
        Q_EMIT treeRowsChanged();
    m_announcer.update();
}

void SidebarState::setTreeAnimated(bool animated)
{
    if (animated == m_treeAnimated)
        return;
    m_treeAnimated = animated;
    Q_EMIT treeAnimatedChanged();
}

void SidebarState::openTree(const QString &key, const QString &nodeID)
{
    const auto route = Route::fromKey(key);
    const auto id = Uuid::parse(nodeID.toStdString());
    if (!route || !id)
        return;
    if (*route == m_navigation.route()) {
        setExpanded(nodeID, !m_expanded.count(*id));
        return;
    }
    setTreeAnimated(false); // a node opened by navigating unfolds at once
    const bool moved = m_navigation.navigator().go(*route);
    if (m_navigation.route() == *route)
        open(*id);
    m_navigation.moved(moved);
    Q_EMIT changed();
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
    Q_EMIT changed();
}

void SidebarState::expandAll()
{
    setTreeAnimated(true);
    m_expanded = allNodeIDs(m_store.library());
    Q_EMIT changed();
}

void SidebarState::collapseAll()
{
    setTreeAnimated(true);
    m_expanded.clear();
    Q_EMIT changed();
}

} // namespace halvo::shell

#include "ShellNavigation.h"

#include "ShellStore.h"
#include "ShellTexts.h"

namespace halvo::shell {

ShellNavigation::ShellNavigation(ShellStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_navigator(store), m_announcer(this, {"crumbs", "canGoBack", "historyLength"})
{
    connect(this, &ShellNavigation::crumbsChanged, this, [this] { m_crumbModel.setRows(crumbRows()); });
}

QVariantList ShellNavigation::crumbList() const
{
    QVariantList list;
    for (const auto &crumb : crumbs(m_store.library(), route(), m_store.english()))
        list.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(crumb.title)},
                                {QStringLiteral("route"), crumb.route.key()},
                                {QStringLiteral("current"), crumb.route == route()}});
    return list;
}

std::vector<QVariantMap> ShellNavigation::crumbRows() const
{
    std::vector<QVariantMap> rows;
    TitleCuts kept;
    for (const auto &crumb : crumbs(m_store.library(), route(), m_store.english())) {
        const QString key = crumb.route.key();
        const QString title = shownTitle(QString::fromStdString(crumb.title), TitlePlace::crumb, m_crumbTitles, kept);
        rows.push_back(QVariantMap{{QStringLiteral("id"), key},
                                   {QStringLiteral("title"), title},
                                   {QStringLiteral("route"), key},
                                   {QStringLiteral("current"), crumb.route == route()}});
    }
    m_crumbTitles = std::move(kept); // only the titles shown now
    return rows;
}

bool ShellNavigation::moved(bool changed)
{
    if (changed)
        Q_EMIT routeChanged();
    return changed;
}

bool ShellNavigation::go(const Route &target) { return moved(m_navigator.go(target)); }
bool ShellNavigation::goBack() { return moved(m_navigator.goBack()); }
bool ShellNavigation::prune() { return moved(m_navigator.prune()); }

} // namespace halvo::shell

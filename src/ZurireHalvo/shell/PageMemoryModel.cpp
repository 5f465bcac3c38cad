#include "PageMemoryModel.h"

namespace halvo::shell {

namespace {
std::optional<Route> routeOf(const QVariant &value) { return Route::fromKey(value.toString()); }
} // namespace

PageMemoryModel::PageMemoryModel(Navigator &navigator, QObject *parent) : QObject(parent), m_navigator(navigator)
{
    memory().panelsChanged = [this] {
        Q_EMIT panelsChanged();
        Q_EMIT pageMemoryChanged();
    };
    memory().choicesChanged = [this] {
        Q_EMIT choicesChanged();
        Q_EMIT pageMemoryChanged();
    };
}

bool PageMemoryModel::panel(const QVariant &route, const QString &key) const
{
    const auto r = routeOf(route);
    return r && memory().flag(*r, key);
}

void PageMemoryModel::setPanel(const QVariant &route, const QString &key, bool value)
{
    if (const auto r = routeOf(route))
        memory().setFlag(*r, key, value);
}

int PageMemoryModel::choice(const QVariant &route, const QString &key) const
{
    const auto r = routeOf(route);
    return r ? memory().choice(*r, key) : 0;
}

void PageMemoryModel::setChoice(const QVariant &route, const QString &key, int value)
{
    if (const auto r = routeOf(route))
        memory().setChoice(*r, key, value);
}

QVariant PageMemoryModel::scrollOffset(const QVariant &route, const QString &scope) const
{
    const auto r = routeOf(route);
    if (!r)
        return {};
    const auto point = memory().offset(*r, scope);
    return point ? QVariant(*point) : QVariant();
}

void PageMemoryModel::setScrollOffset(const QVariant &route, const QPointF &point, const QString &scope)
{
    if (const auto r = routeOf(route))
        memory().setOffset(*r, point, scope);
}

void PageMemoryModel::forgetScrollOffset(const QVariant &route)
{
    if (const auto r = routeOf(route))
        memory().forgetOffset(*r);
}

bool PageMemoryModel::isActive(const QVariant &route) const
{
    const auto r = routeOf(route);
    return r && *r == memory().active();
}

bool PageMemoryModel::pageFlag(const QString &key) const { return memory().flag(m_navigator.route(), key); }

void PageMemoryModel::setPageFlag(const QString &key, bool value) { memory().setFlag(m_navigator.route(), key, value); }

int PageMemoryModel::pageChoice(const QString &key) const { return memory().choice(m_navigator.route(), key); }

void PageMemoryModel::setPageChoice(const QString &key, int value)
{
    memory().setChoice(m_navigator.route(), key, value);
}

} // namespace halvo::shell

#include "RouteIds.h"

#include <QStringList>

namespace halvo::pages {

RouteIds RouteIds::parse(const QString &routeKey)
{
    RouteIds route;
    const QStringList parts = routeKey.split(QLatin1Char('/'));
    if (parts.size() > 5)
        return route;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const std::optional<Uuid> id = parseId(parts[i]);
        if (!id)
            return route;
        route.ids[std::size_t(i - 1)] = *id;
    }
    route.count = int(parts.size()) - 1;
    route.kind = parts.front();
    return route;
}

std::optional<Uuid> parseId(const QString &text) { return Uuid::parse(text.toStdString()); }

QString idText(const Uuid &id) { return QString::fromStdString(id.text()); }

QString actRoute(const Uuid &p, const Uuid &a)
{
    return QStringLiteral("act/") + idText(p) + QLatin1Char('/') + idText(a);
}

QString shotRoute(const Uuid &p, const Uuid &a, const Uuid &s)
{
    return QStringLiteral("shot/") + idText(p) + QLatin1Char('/') + idText(a) + QLatin1Char('/') + idText(s);
}

QString takeRoute(const Uuid &p, const Uuid &a, const Uuid &s, const Uuid &t)
{
    return QStringLiteral("take/") + idText(p) + QLatin1Char('/') + idText(a) + QLatin1Char('/') + idText(s)
        + QLatin1Char('/') + idText(t);
}

} // namespace halvo::pages

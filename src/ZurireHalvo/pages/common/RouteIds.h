#pragma once

#include "model/Uuid.h"

#include <QString>

#include <array>
#include <optional>

// The ids of a record route's text ("shot/<P>/<A>/<S>", "take/<P>/<A>/<S>/<T>") and the texts
// of the routes pages navigate to. Ids are written in upper case, as the shell writes them.
namespace halvo::pages {

struct RouteIds {
    QString kind;
    std::array<Uuid, 4> ids{}; // project, act, shot, take; null where the route has none
    int count = 0;

    static RouteIds parse(const QString &routeKey); // kind empty when the text is no route
    const Uuid &project() const { return ids[0]; }
    const Uuid &act() const { return ids[1]; }
    const Uuid &shot() const { return ids[2]; }
    const Uuid &take() const { return ids[3]; }
};

QString idText(const Uuid &id);
QString actRoute(const Uuid &p, const Uuid &a);
QString shotRoute(const Uuid &p, const Uuid &a, const Uuid &s);
QString takeRoute(const Uuid &p, const Uuid &a, const Uuid &s, const Uuid &t);
std::optional<Uuid> parseId(const QString &text);

} // namespace halvo::pages

#include "Route.h"

#include <QStringList>

#include <algorithm>

namespace halvo::shell {

namespace {
constexpr std::array<const char *, 8> kindNames = {"library", "search", "calendar", "settings",
                                                   "project", "act",    "shot",     "take"};
}

int Route::idCount() const
{
    switch (kind) {
    case Kind::project: return 1;
    case Kind::act: return 2;
    case Kind::shot: return 3;
    case Kind::take: return 4;
    default: return 0;
    }
}

std::optional<Uuid> Route::projectID() const
{
    if (!isRecord())
        return std::nullopt;
    return ids[0];
}

QString Route::kindName(Kind kind) { return QString::fromLatin1(kindNames[static_cast<std::size_t>(kind)]); }

QString Route::key() const
{
    QString text = kindName(kind);
    for (int i = 0; i < idCount(); ++i)
        text += QLatin1Char('/') + QString::fromStdString(ids[i].text());
    return text;
}

std::optional<Route> Route::fromKey(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('/'));
    const auto name = parts.front().toStdString();
    const auto found = std::find(kindNames.begin(), kindNames.end(), name);
    if (found == kindNames.end())
        return std::nullopt;
    Route route;
    route.kind = static_cast<Kind>(found - kindNames.begin());
    if (parts.size() != route.idCount() + 1)
        return std::nullopt;
    for (int i = 0; i < route.idCount(); ++i) {
        const auto id = Uuid::parse(parts[i + 1].toStdString());
        if (!id)
            return std::nullopt;
        route.ids[i] = *id;
    }
    return route;
}

std::size_t RouteHash::operator()(const Route &route) const noexcept
{
    std::size_t seed = static_cast<std::size_t>(route.kind);
    UuidHash hash;
    for (int i = 0; i < route.idCount(); ++i)
        seed ^= hash(route.ids[i]) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

const Project *findProject(const Library &library, const Uuid &p)
{
    for (const auto &project : library.projects)
        if (project.id == p)
            return &project;
    return nullptr;
}

const Act *findAct(const Library &library, const Uuid &p, const Uuid &a)
{
    const Project *project = findProject(library, p);
    if (!project)
        return nullptr;
    for (const auto &act : project->acts)
        if (act.id == a)
            return &act;
    return nullptr;
}

const Shot *findShot(const Library &library, const Uuid &p, const Uuid &a, const Uuid &s)
{
    const Act *act = findAct(library, p, a);
    if (!act)
        return nullptr;
    for (const auto &shot : act->shots)
        if (shot.id == s)
            return &shot;
    return nullptr;
}

const HalvoTake *findTake(const Library &library, const Uuid &p, const Uuid &a, const Uuid &s, const Uuid &t)
{
    const Shot *shot = findShot(library, p, a, s);
    if (!shot)
        return nullptr;
    for (const auto &take : shot->takes)
        if (take.id == t)
            return &take;
    return nullptr;
}

bool available(const Library &library, const Route &route)
{
    const auto &id = route.ids;
    switch (route.kind) {
    case Route::Kind::project: return findProject(library, id[0]) != nullptr;
    case Route::Kind::act: return findAct(library, id[0], id[1]) != nullptr;
    case Route::Kind::shot: return findShot(library, id[0], id[1], id[2]) != nullptr;
    case Route::Kind::take: return findTake(library, id[0], id[1], id[2], id[3]) != nullptr;
    default: return true;
    }
}

} // namespace halvo::shell

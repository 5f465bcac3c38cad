#pragma once

#include "model/Records.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace halvo::shell {

// The page the window shows and the id path of the records it shows, from the project down.
struct Route {
    enum class Kind { library, search, calendar, settings, project, act, shot, take };

    Kind kind = Kind::library;
    std::array<Uuid, 4> ids{}; // only the first idCount() are used; the rest stay null

    static Route library() { return {}; }
    static Route search() { return {Kind::search, {}}; }
    static Route calendar() { return {Kind::calendar, {}}; }
    static Route settings() { return {Kind::settings, {}}; }
    static Route project(const Uuid &p) { return {Kind::project, {p, {}, {}, {}}}; }
    static Route act(const Uuid &p, const Uuid &a) { return {Kind::act, {p, a, {}, {}}}; }
    static Route shot(const Uuid &p, const Uuid &a, const Uuid &s) { return {Kind::shot, {p, a, s, {}}}; }
    static Route take(const Uuid &p, const Uuid &a, const Uuid &s, const Uuid &t) { return {Kind::take, {p, a, s, t}}; }

    int idCount() const;
    bool isRecord() const { return idCount() > 0; }
    std::optional<Uuid> projectID() const;

    // Text form for QML: "library", "project/<P>", "take/<P>/<A>/<S>/<T>" (upper-case ids).
    QString key() const;
    static std::optional<Route> fromKey(const QString &key);
    static QString kindName(Kind kind);

    friend bool operator==(const Route &, const Route &) = default;
};

struct RouteHash {
    std::size_t operator()(const Route &route) const noexcept;
};

// Record lookups along a route's id path; none when a step is missing.
const Project *findProject(const Library &library, const Uuid &p);
const Act *findAct(const Library &library, const Uuid &p, const Uuid &a);
const Shot *findShot(const Library &library, const Uuid &p, const Uuid &a, const Uuid &s);
const HalvoTake *findTake(const Library &library, const Uuid &p, const Uuid &a, const Uuid &s, const Uuid &t);

// Whether the records a route names are all in the library, each under the parent it names.
bool available(const Library &library, const Route &route);

} // namespace halvo::shell

#pragma once

#include "RouteIds.h"
#include "store/HalvoStore.h"

#include <QString>

namespace halvo::test {

// One project with two acts: act 1 holds shots 01, 02 (cancelled) and 03; act 2 holds 04.
struct ShotFixture {
    Uuid project, act1, act2;
    Uuid shot1, shot2, shot3, shot4;

    explicit ShotFixture(HalvoStore &store)
    {
        project = store.addProject("Harbour", "Lin");
        act1 = store.addAct(project);
        act2 = store.addAct(project);
        shot1 = store.addShot(project, act1, std::nullopt);
        shot2 = store.addShot(project, act1, std::nullopt);
        shot3 = store.addShot(project, act1, std::nullopt);
        shot4 = store.addShot(project, act2, std::nullopt);
        store.updateShot(project, act1, shot2, [](Shot &s) { s.cancelled = true; });
        store.updateShot(project, act1, shot1, [](Shot &s) { s.title = "Harbour at dawn"; });
        store.flush();
    }
    QString shotRoute(const Uuid &act, const Uuid &shot) const { return pages::shotRoute(project, act, shot); }
};

} // namespace halvo::test

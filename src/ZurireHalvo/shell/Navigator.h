#pragma once

#include "PageMemory.h"
#include "Route.h"

#include <vector>

namespace halvo::shell {

class ShellStore;

// The route shown, its back history and the window's page memory. Every move saves first and
// stays put when the save fails, except in read-only mode, where nothing can be written.
class Navigator {
public:
    static constexpr std::size_t historyLimit = 100;

    explicit Navigator(ShellStore &store) : m_store(store) { }

    const Route &route() const { return m_route; }
    const std::vector<Route> &history() const { return m_history; }
    PageMemory &pageMemory() { return m_memory; }
    const PageMemory &pageMemory() const { return m_memory; }
    bool canGoBack() const { return !m_history.empty() || m_route != Route::library(); }

    // Both answer whether the route changed.
    bool go(const Route &target);
    bool goBack();
    // After a library change: drops routes whose records are gone; true when the route changed.
    bool prune();

private:
    bool saveFirst();
    void show(const Route &target);

    ShellStore &m_store;
    Route m_route;
    std::vector<Route> m_history;
    PageMemory m_memory;
};

} // namespace halvo::shell

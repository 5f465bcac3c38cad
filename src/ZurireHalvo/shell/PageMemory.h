#pragma once

#include "Route.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

namespace halvo::shell {

// How each page was last left, keyed by its route, for the life of the window. Never saved.
// Flags and choices notify their listeners on every write; scroll offsets never notify.
class PageMemory {
public:
    const Route &active() const { return m_active; }
    void setActive(const Route &route) { m_active = route; } // does not notify

    bool flag(const Route &route, const QString &key) const;
    void setFlag(const Route &route, const QString &key, bool value);
    int choice(const Route &route, const QString &key) const;
    void setChoice(const Route &route, const QString &key, int value);

    // Scroll origin of a page's scroll view; a scope names one of several on the page.
    std::optional<QPointF> offset(const Route &route, const QString &scope = {}) const;
    void setOffset(const Route &route, const QPointF &point, const QString &scope = {});
    void forgetOffset(const Route &route) { m_offsets.erase(route); }

    std::function<void()> panelsChanged;
    std::function<void()> choicesChanged;

private:
    using Flags = std::map<QString, bool>;
    using Choices = std::map<QString, int>;
    Route m_active;
    std::unordered_map<Route, QPointF, RouteHash> m_offsets;
    std::unordered_map<Route, Flags, RouteHash> m_panels;
    std::unordered_map<Route, Choices, RouteHash> m_choices;
    std::unordered_map<Route, std::map<QString, QPointF>, RouteHash> m_scopedOffsets;
};

} // namespace halvo::shell

#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "model/Records.h"
#endif

#include <QObject>

#include <cstddef>
#include <optional>
#include <vector>

namespace halvo {

class HalvoStore;

// The undo history of one store: the kept steps (the library before and after each, the last
// `limit` of them) and the step a checkpoint opened that has not closed yet. Undo is possible
// when the folder loaded and either a step is kept or the open one changed the library. The
// store owns it and tells it of every change of the library; `canUndoChanged` fires only when
// that answer changes.
class StoreUndo final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)

public:
    static constexpr std::size_t limit = 20;

    struct Step {
        Library before;
        Library after;
    };

    explicit StoreUndo(const HalvoStore &store) : m_store(store) { }

    bool canUndo() const;
    std::size_t count() const { return m_steps.size(); }
    bool hasOpenStep() const { return m_open.has_value(); }

    // Opens a step at the store's library, closing the open one first.
    void openStep();
    // Closes the open step; it is kept when the library changed since it opened.
    void closeStep();
    // The last kept step, none when there is none. `dropLast` forgets it once it is undone; the
    // store announces the change with the library it puts back.
    const Step *last() const { return m_steps.empty() ? nullptr : &m_steps.back(); }
    void dropLast() { m_steps.pop_back(); }
    // Forgets every step and the open one (another folder's library took the place of this one).
    void clear();
    // Announces `canUndo` when it differs from the last announced value.
    void noteChange();

Q_SIGNALS:
    void canUndoChanged();

private:
    const HalvoStore &m_store;
    std::vector<Step> m_steps;
    std::optional<Library> m_open;
    bool m_announced = false;
};

} // namespace halvo

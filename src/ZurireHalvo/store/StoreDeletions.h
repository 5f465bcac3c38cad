#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "sync/RecordRemoval.h"
#endif

#include <QObject>

#include <functional>
#include <optional>
#include <set>

namespace halvo {

class HalvoStore;

// The guarded deletions of one store: the deletion waiting for its confirmation (the plan, the
// operation ids of its project when it was asked for, and what runs after it), and the
// deletions themselves, each committed through the store's commit path as one undoable step.
// The store owns it. `pendingChanged` fires when a plan is shown, replaced or cleared.
class StoreDeletions final : public QObject {
    Q_OBJECT

public:
    explicit StoreDeletions(HalvoStore &store) : m_store(store) { }

    // Plans the deletion of the record for its confirmation; saves first. An unknown record
    // leaves no plan, replacing a shown one. A failure becomes the store's error.
    void request(const Uuid &recordID, std::function<void()> completion = {});
    const std::optional<RecordRemoval> &pending() const { return m_pending; }
    // The ids of the project's operations when the deletion was asked for; none without a plan.
    const std::optional<std::set<Uuid>> &operationIDs() const { return m_operationIDs; }
    // The confirmation takes these three when it closes.
    void clear();
    std::function<void()> takeCompletion();

    // Deletes the planned record when the sharing rules allow it and, with expected ids, when the
    // project's operations are still those; false and the store's error otherwise.
    bool deleteRecord(const RecordRemoval &removal, const std::optional<std::set<Uuid>> &expectedOperationIDs);
    void deleteProject(const Uuid &projectID);

Q_SIGNALS:
    void pendingChanged();

private:
    HalvoStore &m_store;
    std::optional<RecordRemoval> m_pending;
    std::optional<std::set<Uuid>> m_operationIDs;
    std::function<void()> m_completion;
};

} // namespace halvo

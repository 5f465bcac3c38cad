#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "ShellStore.h"
#include "store/HalvoStore.h"
#endif

#include <optional>
#include <set>

namespace halvo::shell {

// The shell's view of the application store.
class StoreBridge final : public ShellStore {
    Q_OBJECT
public:
    explicit StoreBridge(HalvoStore &store, QObject *parent = nullptr);

    HalvoStore &store() { return m_store; }
    HalvoStore *halvoStore() override { return &m_store; }

    const Library &library() const override { return m_store.library(); }
    const Library &savedLibrary() const override { return m_store.savedLibrary(); }
    bool saveFailed() const override { return m_store.saving().failed(); }
    bool loadFailed() const override { return m_store.loader().failed(); }
    bool loading() const override { return m_store.loader().running(); }
    std::optional<Date> savedAt() const override { return m_store.saving().savedAt(); }
    std::optional<std::string> error() const override { return m_store.notices().error(); }
    std::optional<std::string> notice() const override { return m_store.notices().notice(); }
    std::optional<std::string> structureNotice() const override { return m_store.notices().structureNotice(); }
    std::string language() const override { return m_store.preferences().language(); }
    std::string appearance() const override { return m_store.preferences().appearance(); }
    QString rootPath() const override { return m_store.root(); }
    bool canUndo() const override { return m_store.undoHistory().canUndo(); }
    bool savePending() const override { return m_store.saving().pending(); }
    std::optional<bool> knownSaved() const override;

    void setError(const std::optional<std::string> &text) override { m_store.notices().setError(text); }
    void setNotice(const std::optional<std::string> &text) override { m_store.notices().setNotice(text); }
    void setStructureNotice(const std::optional<std::string> &text) override
    {
        m_store.notices().setStructureNotice(text);
    }

    bool flush() override { return m_store.flush(); }
    void undo() override { m_store.undo(); }
    void exportBackup() override { m_store.backups().exportBackup(false); }
    void importBackup() override { m_store.backups().importBackup(); }

    bool acceptProjectCreation() override;
    bool acceptTakeCreation(const Uuid &shot) override;
    std::optional<Uuid> addProject(const std::string &title, const std::string &director) override;
    std::optional<Uuid> addTake(const Uuid &p, const Uuid &a, const Uuid &s) override;

    bool canDeleteProject(const Uuid &project) const override;
    bool canEditProject(const Uuid &project) const override { return m_store.sharing().canEdit(project); }
    int sharedUpdateCount() const override { return int(m_store.sharing().updates().size()); }
    const std::optional<RecordRemoval> &deletionRequest() const override { return m_store.deletions().pending(); }
    void requestDeletion(const Uuid &record, std::function<void()> completion) override;
    std::function<void()> takeDeletionCompletion() override;
    void clearDeletionRequest() override { m_store.deletions().clear(); }
    bool deleteRecord(const RecordRemoval &removal) override;

private:
    HalvoStore &m_store;
    std::optional<std::set<Uuid>> m_operationIDs; // captured with the confirmed request
    bool m_untouched = false; // no library change since the store loaded its saved library
};

} // namespace halvo::shell

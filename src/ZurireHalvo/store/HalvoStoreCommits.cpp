// Guarded deletion, script and call-sheet commits.
#include "store/HalvoStore.h"

#include "callsheet/CallSheetPeopleSync.h"
#include "model/HalvoError.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>

namespace halvo {

// --- Guarded deletion --------------------------------------------------------------------------

void HalvoStore::requestDeletion(const Uuid &recordID, std::function<void()> completion)
{
    finishLoading();
    if (!flush())
        return;
    std::optional<RecordRemoval> plan;
    std::optional<std::set<Uuid>> snapshot;
    try {
        plan = RecordRemoval::plan(m_library, recordID, english());
        const std::string account = m_syncStatus.reviewAccount();
        if (plan)
            snapshot = m_database ? m_syncStatus.projectOperationIDs(account, plan->record.projectID)
                                  : std::set<Uuid>();
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
        return;
    }
    m_deletionOperationIDs = std::move(snapshot);
    m_deletionCompletion = std::move(completion);
    const bool changed = m_deletionRequest || plan; // a new plan replaces a shown one
    m_deletionRequest = std::move(plan);
    if (changed)
        Q_EMIT deletionRequestChanged();
}

bool HalvoStore::deleteRecord(const RecordRemoval &removal, const std::optional<std::set<Uuid>> &expectedOperationIDs)
{
    finishLoading();
    const Uuid &projectID = removal.record.projectID;
    const bool allowed = removal.record.kind == "project" ? m_sharing.canDelete(projectID)
                                                          : m_sharing.canEdit(projectID);
    if (!allowed) {
        setError(english() ? "You cannot delete this record with current permissions. Only the owner "
                             "can delete a shared project."
                           : "当前权限不允许删除此记录。共享项目仅所有者可删除。");
        return false;
    }
    if (m_loadFailed || !flush() || !m_database)
        return false;
    Library next;
    try {
        if (expectedOperationIDs
            && m_syncStatus.projectOperationIDs(m_syncStatus.reviewAccount(), projectID) != *expectedOperationIDs)
            throw SyncStoreError::concurrentEdit();
        next = removal.applying(m_library);
        if (!permitsChanges(m_library, next))
            throw SyncStoreError::invalidSession();
        m_database->commitLocal(m_savedLibrary, next);
    } catch (const std::exception &e) {
        setError((english() ? std::string("Nothing was deleted. The record may have changed; review "
                                          "it and try again.")
                            : std::string("未删除。记录可能已有新改动，请重新查看后再试。"))
                 + "\n" + e.what());
        return false;
    }
    adoptCommitted(next);
    setStructureNotice((english() ? "Deleted: " : "已删除：") + removal.title);
    return true;
}

void HalvoStore::deleteProject(const Uuid &projectID)
{
    finishLoading();
    std::optional<RecordRemoval> plan;
    try {
        plan = RecordRemoval::plan(m_library, projectID, english());
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
        return;
    }
    if (plan)
        deleteRecord(*plan, std::nullopt);
}

// --- Script and call-sheet commits -------------------------------------------------------------

void HalvoStore::commitScriptDocument(const ProjectScript &script, const Uuid &projectID)
{
    finishLoading();
    if (!m_sharing.canEdit(projectID) || !flush())
        throw SyncStoreError::concurrentEdit();
    Library copy = m_library;
    const auto it = std::find_if(copy.projects.begin(), copy.projects.end(),
                                 [&](const Project &p) { return p.id == projectID; });
    if (it == copy.projects.end())
        throw SyncStoreError::concurrentEdit();
    it->scriptDocument = script;
    copy.validate();
    ensureDatabase();
    m_database->commitLocal(m_savedLibrary, copy);
    adoptCommitted(copy);
}

std::optional<CallSheetSyncResult> HalvoStore::syncCallSheet(const Uuid &projectID, const Uuid &sheetID)
{
    finishLoading();
    if (m_loadFailed || !m_sharing.canEdit(projectID))
        return std::nullopt;
    const std::optional<Project> p = project(projectID);
    if (!p)
        return std::nullopt;
    const std::vector<CallSheet> sheets = p->callSheets();
    const auto it = std::find_if(sheets.begin(), sheets.end(), [&](const CallSheet &s) { return s.id == sheetID; });
    if (it == sheets.end())
        return std::nullopt;
    CallSheet synced = *it;
    CallSheetSyncResult result = syncProjectPeople(synced, *p, english());
    if (result.changed()) {
        checkpoint();
        updateProject(projectID, [&](Project &project) {
            std::vector<CallSheet> list = project.callSheets();
            for (CallSheet &sheet : list)
                if (sheet.id == sheetID) {
                    sheet = synced;
                    break;
                }
            project.setCallSheets(std::move(list));
        });
    }
    if (!flush())
        return std::nullopt;
    return result;
}

} // namespace halvo

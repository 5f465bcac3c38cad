// Script and call-sheet commits.
#include "store/HalvoStore.h"

#include "callsheet/CallSheetPeopleSync.h"
#include "model/HalvoError.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>

namespace halvo {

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

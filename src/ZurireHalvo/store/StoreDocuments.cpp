// Script and call-sheet commits of a store's projects.
#include "store/StoreDocuments.h"

#include "store/HalvoStore.h"

#include "callsheet/CallSheetPeopleSync.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <algorithm>

namespace halvo {

void StoreDocuments::commitScript(const ProjectScript &script, const Uuid &projectID)
{
    m_store.loader().finish();
    if (!m_store.sharing().canEdit(projectID) || !m_store.flush())
        throw SyncStoreError::concurrentEdit();
    const Library copy = withScript(m_store.library(), script, projectID);
    m_store.ensureDatabase();
    m_store.database()->commitLocal(m_store.savedLibrary(), copy);
    m_store.adoptCommitted(copy);
}

Library StoreDocuments::withScript(Library library, const ProjectScript &script, const Uuid &projectID)
{
    const auto it = std::find_if(library.projects.begin(), library.projects.end(),
                                 [&](const Project &p) { return p.id == projectID; });
    if (it == library.projects.end())
        throw SyncStoreError::concurrentEdit();
    it->scriptDocument = script;
    library.validate();
    return library;
}

std::optional<CallSheetSyncResult> StoreDocuments::syncCallSheet(const Uuid &projectID, const Uuid &sheetID)
{
    m_store.loader().finish();
    if (m_store.loader().failed() || !m_store.sharing().canEdit(projectID))
        return std::nullopt;
    const std::optional<Project> p = m_store.project(projectID);
    if (!p)
        return std::nullopt;
    const std::vector<CallSheet> sheets = p->callSheets();
    const auto it = std::find_if(sheets.begin(), sheets.end(), [&](const CallSheet &s) { return s.id == sheetID; });
    if (it == sheets.end())
        return std::nullopt;
    CallSheet synced = *it;
    CallSheetSyncResult result = syncProjectPeople(synced, *p, m_store.preferences().english());
    if (result.changed()) {
        m_store.checkpoint();
        m_store.updateProject(projectID, [&](Project &project) {
            std::vector<CallSheet> list = project.callSheets();
            for (CallSheet &sheet : list)
                if (sheet.id == sheetID) {
                    sheet = synced;
                    break;
                }
            project.setCallSheets(std::move(list));
        });
    }
    if (!m_store.flush())
        return std::nullopt;
    return result;
}

} // namespace halvo

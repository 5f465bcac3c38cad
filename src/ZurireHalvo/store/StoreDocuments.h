#pragma once

#ifndef Q_MOC_RUN
#include "callsheet/CallSheetSyncDetails.h"
#include "model/Records.h"
#endif

#include <map>
#include <optional>

namespace halvo {

class HalvoStore;

// The documents of one store's projects: a project's script committed whole as one undoable
// step, a call sheet brought in line with the project's people, and the tab each call sheet was
// last shown on (kept for the run, not saved). The store owns it.
class StoreDocuments {
public:
    explicit StoreDocuments(HalvoStore &store) : m_store(store) { }

    // Commits the script as the project's through the store's commit path; throws when the
    // project may not change or is gone, before anything is committed.
    void commitScript(const ProjectScript &script, const Uuid &projectID); // throws
    // Brings the call sheet's people in line with the project's and saves; none when the sheet
    // cannot change, is gone or the save failed.
    std::optional<CallSheetSyncResult> syncCallSheet(const Uuid &projectID, const Uuid &sheetID);
    std::map<Uuid, int> &callSheetSections() { return m_callSheetSections; }

    // The library with the project's script replaced, validated; throws when the project is gone.
    static Library withScript(Library library, const ProjectScript &script, const Uuid &projectID); // throws

private:
    HalvoStore &m_store;
    std::map<Uuid, int> m_callSheetSections;
};

} // namespace halvo

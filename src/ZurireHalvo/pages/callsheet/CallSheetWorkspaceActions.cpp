// The workspace's confirmed removals and its PDF export.
#include "CallSheetWorkspace.h"

#include "callsheet/CallSheetModel.h"
#include "export/PdfSaveFlow.h"

#include <map>

namespace halvo::pages::callsheet {

void CallSheetWorkspace::requestRemoval(const QString &kind, const QString &id, const QString &table)
{
    static const std::map<QString, Removal> kinds = {{"site", Removal::site},
                                                     {"plan", Removal::plan},
                                                     {"memo", Removal::memo},
                                                     {"person", Removal::person},
                                                     {"table", Removal::table}};
    const auto it = kinds.find(kind);
    const std::optional<Uuid> uuid = Uuid::parse(id.toStdString());
    if (it == kinds.end() || !uuid || !editable())
        return;
    m_pending = Pending{it->second, *uuid, table.toStdString()};
    Q_EMIT removalChanged();
}

void CallSheetWorkspace::confirmRemoval()
{
    if (!m_pending)
        return;
    const Pending pending = *m_pending;
    if (m_store)
        m_store->checkpoint();
    remove(pending);
    m_pending.reset();
    Q_EMIT removalChanged();
}

void CallSheetWorkspace::cancelRemoval()
{
    if (!m_pending)
        return;
    m_pending.reset();
    Q_EMIT removalChanged();
}

void CallSheetWorkspace::remove(const Pending &pending)
{
    edit([&](CallSheet &sheet) {
        switch (pending.kind) {
        case Removal::site: removeSite(sheet, pending.id); break;
        case Removal::plan: removePlan(sheet, pending.id); break;
        case Removal::memo: removeMemo(sheet, pending.id); break;
        case Removal::table: removeTableRow(sheet, pending.table, pending.id); break;
        case Removal::person:
            std::erase_if(sheet.people, [&](const CallSheetPerson &p) { return p.id == pending.id; });
            break;
        }
    });
}

bool CallSheetWorkspace::exportPdf()
{
    const Project *project = liveProject();
    const CallSheet *s = sheet();
    if (!project || !s)
        return false;
    // Copies: the save flushes, and the library may change under the pointers.
    const Project projectCopy = *project;
    const CallSheet sheetCopy = *s;
    return PdfExport::saveCallSheet(*m_store, projectCopy, sheetCopy);
}

} // namespace halvo::pages::callsheet

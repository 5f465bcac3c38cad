#include "CallSheetListModel.h"

#include "export/PdfSaveFlow.h"
#include "CallSheetRules.h"
#include "CallSheetTexts.h"

namespace halvo::pages::callsheet {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }
} // namespace

QVariantMap CallSheetListModel::texts() const { return CallSheetTexts::list(english()); }

CallSheetListModel::CallSheetListModel(QObject *parent)
    : QObject(parent), m_sheets(new CallSheetRows({"id", "dateText", "detail"}, this))
{
}

void CallSheetListModel::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    m_watch.clear();
    m_store = store;
    if (m_store)
        m_watch.on(*m_store, StoreWatch::library | StoreWatch::language, this, &CallSheetListModel::refresh);
    refresh();
}

QString CallSheetListModel::projectId() const { return m_projectID ? q(m_projectID->text()) : QString(); }

void CallSheetListModel::setProjectId(const QString &id)
{
    m_projectID = Uuid::parse(id.toStdString());
    refresh();
}

const Project *CallSheetListModel::project() const
{
    if (!m_store || !m_projectID)
        return nullptr;
    for (const Project &p : m_store->library().projects)
        if (p.id == *m_projectID)
            return &p;
    return nullptr;
}

bool CallSheetListModel::projectExists() const { return project() != nullptr; }

void CallSheetListModel::refresh()
{
    std::vector<QVariantMap> rows;
    if (const Project *p = project(); p && p->callSheetRecords)
        for (const CallSheet *sheet : listOrder(*p->callSheetRecords))
            rows.push_back({{"id", q(sheet->id.text())},
                            {"dateText", q(dateText(*sheet))},
                            {"detail", q(listDetailLine(*sheet, english()))}});
    m_sheets->apply(std::move(rows));
    Q_EMIT changed();
}

QString CallSheetListModel::newSheet()
{
    if (!m_store || !m_projectID
        || !m_store->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::callSheet, *m_projectID)))
        return {};
    const Project *p = project();
    if (!p)
        return {};
    const CallSheet sheet = newForProject(*p, Date::now(), english());
    m_store->checkpoint();
    m_store->updateProject(*m_projectID, [&](Project &target) {
        std::vector<CallSheet> list = target.callSheets();
        list.push_back(sheet);
        target.setCallSheets(std::move(list));
    });
    return q(sheet.id.text());
}

void CallSheetListModel::requestDeletion(const QString &sheetId)
{
    m_removing = Uuid::parse(sheetId.toStdString());
    Q_EMIT deletionChanged();
}

void CallSheetListModel::confirmDeletion()
{
    if (!m_removing)
        return;
    const Uuid id = *m_removing;
    if (m_store && m_projectID) {
        m_store->checkpoint();
        m_store->updateProject(*m_projectID, [&](Project &target) {
            std::vector<CallSheet> list = target.callSheets();
            std::erase_if(list, [&](const CallSheet &s) { return s.id == id; });
            target.setCallSheets(std::move(list));
        });
    }
    m_removing.reset();
    Q_EMIT deletionChanged();
}

void CallSheetListModel::cancelDeletion()
{
    if (!m_removing)
        return;
    m_removing.reset();
    Q_EMIT deletionChanged();
}

} // namespace halvo::pages::callsheet

namespace halvo::pages::callsheet {

bool CallSheetListModel::exportPdf(const QString &sheetId)
{
    const Project *p = project();
    const std::optional<Uuid> id = Uuid::parse(sheetId.toStdString());
    if (!p || !id || !p->callSheetRecords)
        return false;
    for (const CallSheet &sheet : *p->callSheetRecords)
        if (sheet.id == *id) {
            const Project projectCopy = *p;
            const CallSheet sheetCopy = sheet;
            return PdfExport::saveCallSheet(*m_store, projectCopy, sheetCopy);
        }
    return false;
}

} // namespace halvo::pages::callsheet

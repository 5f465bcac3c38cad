#include "CallSheetSync.h"

#include "CallSheetTexts.h"

namespace halvo::pages::callsheet {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }
} // namespace

CallSheetSync::CallSheetSync(QObject *parent) : QObject(parent) { }

void CallSheetSync::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    m_watch.clear();
    m_store = store;
    if (m_store)
        m_watch.on(*m_store, StoreWatch::loadFailed | StoreWatch::language | StoreWatch::sharing, this,
                   &CallSheetSync::stateChanged);
    Q_EMIT stateChanged();
}

QString CallSheetSync::projectId() const { return m_projectID ? q(m_projectID->text()) : QString(); }
QString CallSheetSync::sheetId() const { return m_sheetID ? q(m_sheetID->text()) : QString(); }

void CallSheetSync::setProjectId(const QString &id)
{
    m_projectID = Uuid::parse(id.toStdString());
    Q_EMIT stateChanged();
}

void CallSheetSync::setSheetId(const QString &id)
{
    m_sheetID = Uuid::parse(id.toStdString());
    Q_EMIT stateChanged();
}

void CallSheetSync::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    Q_EMIT stateChanged();
}

QVariantMap CallSheetSync::texts() const { return CallSheetTexts::sync(english()); }

bool CallSheetSync::enabled() const
{
    return m_store && m_projectID && !m_store->loader().failed() && m_editable
        && m_store->sharing().canEdit(*m_projectID);
}

bool CallSheetSync::run()
{
    if (!m_store || !m_projectID || !m_sheetID)
        return false;
    std::optional<CallSheetSyncResult> result = m_store->documents().syncCallSheet(*m_projectID, *m_sheetID);
    if (!result) {
        if (!m_store->notices().error())
            m_store->notices().setError(m_store->preferences().english()
                                            ? "People sync could not be saved. Please retry."
                                            : "人员同步未能保存，请重试。");
        return false;
    }
    close();
    m_report = new CallSheetSyncReport(std::move(*result), m_store, *m_projectID, *m_sheetID, this);
    Q_EMIT reportChanged();
    return true;
}

void CallSheetSync::close()
{
    if (!m_report)
        return;
    m_report->deleteLater();
    m_report = nullptr;
    Q_EMIT reportChanged();
}

} // namespace halvo::pages::callsheet

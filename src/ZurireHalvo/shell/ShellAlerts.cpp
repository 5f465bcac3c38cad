#include "ShellAlerts.h"

#include "DeletionTexts.h"
#include "Route.h"
#include "ShellStore.h"
#include "ShellTexts.h"

namespace halvo::shell {

namespace {
QString qs(const std::string &text) { return QString::fromStdString(text); }
QString qs(const std::optional<std::string> &text) { return qs(text.value_or(std::string())); }
} // namespace

ShellAlerts::ShellAlerts(ShellStore &store, QObject *parent)
    : QObject(parent), m_store(store),
      m_announcer(this,
                  {"loadFailed", "loadFailedBanner", "errorText", "noticeText", "structureNotice", "deletionPending",
                   "deletionTitle", "deletionMessage"})
{
}

QString ShellAlerts::errorText() const { return qs(m_store.error()); }
QString ShellAlerts::noticeText() const { return qs(m_store.notice()); }
QString ShellAlerts::structureNotice() const { return qs(m_store.structureNotice()); }

bool ShellAlerts::loadFailed() const { return m_store.loadFailed(); }
QString ShellAlerts::loadFailedBannerText() const { return qs(loadFailedBanner(m_store.english())); }

bool ShellAlerts::deletionPending() const { return m_store.deletionRequest().has_value(); }

QString ShellAlerts::deletionTitle() const
{
    const auto &request = m_store.deletionRequest();
    return qs(deletionAlertTitle(request ? request->title : std::string(), m_store.english()));
}

QString ShellAlerts::deletionMessageText() const
{
    const auto &request = m_store.deletionRequest();
    return request ? qs(deletionMessage(request->counts, m_store.english())) : QString();
}

void ShellAlerts::dismissError() { m_store.setError(std::nullopt); }
void ShellAlerts::dismissNotice() { m_store.setNotice(std::nullopt); }
void ShellAlerts::dismissStructureNotice() { m_store.setStructureNotice(std::nullopt); }

bool ShellAlerts::canDelete(const QString &recordID) const
{
    const auto id = Uuid::parse(recordID.toStdString());
    if (!id)
        return false;
    return !findProject(m_store.library(), *id) || m_store.canDeleteProject(*id);
}

QString ShellAlerts::deleteButtonTitle() const { return qs(shell::deleteButtonTitle(m_store.english())); }

void ShellAlerts::requestDeletion(const QString &recordID)
{
    if (const auto id = Uuid::parse(recordID.toStdString()))
        m_store.requestDeletion(*id, [this, recordID] { Q_EMIT deletionCompleted(recordID); });
}

void ShellAlerts::confirmDeletion()
{
    const auto request = m_store.deletionRequest();
    if (!request)
        return;
    auto completion = m_store.takeDeletionCompletion();
    m_store.clearDeletionRequest();
    if (m_store.deleteRecord(*request) && completion)
        completion();
}

void ShellAlerts::cancelDeletion() { m_store.clearDeletionRequest(); }

} // namespace halvo::shell

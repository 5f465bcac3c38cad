// Account spaces and the cloud client hooks.
#include "store/HalvoStore.h"

#include "model/HalvoError.h"
#include "sync/SyncAccountSpace.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QSettings>

namespace halvo {

namespace {

std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// --- Account spaces ----------------------------------------------------------------------------

void HalvoStore::openAccountSpace(const CloudLoginSession &session)
{
    finishLoading();
    if (m_syncStatus.syncing() || !flush())
        throw SyncStoreError::concurrentEdit();
    const std::optional<Uuid> account = Uuid::parse(session.userID);
    if (!account)
        throw SyncStoreError::concurrentEdit();
    const std::string accountText = lower(account->text());
    const std::optional<std::string> owner = SyncAccountSpace::existingOwner(m_baseRoot);
    const QString folder = SyncAccountSpace::location(m_baseRoot, *account, owner);

    auto space = std::make_unique<HalvoStore>(folder, m_platform);
    if (space->loadFailed() || space->saveFailed())
        throw SyncStoreError::archiveMismatch();
    if (SyncDatabase *db = space->database()) {
        const std::optional<std::string> bound = db->transferValue("bound_account");
        if (!bound)
            db->setTransferValue("bound_account", accountText);
        else if (lower(*bound) != accountText)
            throw SyncStoreError::invalidSession();
    }
    std::unique_ptr<CloudClient> client;
    if (m_platform.cloudFactory) {
        client = m_platform.cloudFactory(*space);
        if (client)
            client->acceptLogin(session);
    }

    // Nothing fails from here on.
    if (m_cloud)
        m_cloud->suspend();
    m_saveTimer.stop();
    setRoot(folder);
    m_database = std::move(space->m_database);
    replaceLibrary(space->m_library);
    setSavedLibrary(space->m_library);
    m_undo.clear();
    setSavedAt(std::nullopt);
    m_saveError.reset();
    setError(std::nullopt);
    setSaveFailed(false);
    setLoadFailed(false);
    m_sharing.replace(space->m_sharing.state());
    m_syncStatus.setConflicts(space->m_syncStatus.conflicts());
    m_syncStatus.setAccount(accountText);
    m_syncStatus.setState("paused");
    m_syncStatus.setDetail(space->m_syncStatus.detail());
    m_cloud = std::move(client);
    if (m_cloud)
        m_cloud->attach(this);
    if (m_remembersAccountSpace) {
        if (QDir(folder) == QDir(m_baseRoot))
            m_platform.settings->remove("HalvoActiveAccount-v1");
        else
            m_platform.settings->setValue("HalvoActiveAccount-v1", QString::fromStdString(accountText));
    }
    if (m_cloud)
        m_cloud->pause();
    setNotice(english() ? "This account\u2019s separate library is open. Existing data is retained; "
                          "enable sync in Settings."
                        : "已打开该账号的独立资料库。原资料保留；请到设置启用同步。");
}

// --- Cloud hooks -------------------------------------------------------------------------------

void HalvoStore::startCloudIfNeeded()
{
    if (m_loading) {
        m_cloudWhenLoaded = true; // started once the folder is read
        return;
    }
    if (m_loadFailed)
        return;
    if (!m_cloud && m_platform.cloudFactory)
        m_cloud = m_platform.cloudFactory(*this);
    if (m_cloud)
        m_cloud->resume();
}

void HalvoStore::receiveCloud(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                              const std::string &account)
{
    finishLoading();
    if (!flush() || !m_database)
        throw SyncStoreError::concurrentEdit();
    SyncProjection projection = m_database->accept(account, operations, cursor, m_savedLibrary);
    replaceLibrary(projection.library);
    setSavedLibrary(std::move(projection.library));
    m_syncStatus.setConflicts(std::move(projection.conflicts));
    m_syncStatus.refreshConflicts();
    writeCompatibilityProjection();
}

void HalvoStore::resolveCloud(const SyncConflict &conflict, const SyncValue &value,
                              const std::optional<std::set<Uuid>> &expectedOperationIDs)
{
    finishLoading();
    bool allowed = m_sharing.canEdit(conflict.projectID);
    if (allowed && conflict.kind == "project" && (conflict.path == "@deleted" || conflict.path == "@delete-edit")
        && value.is_boolean() && value.get<bool>())
        allowed = m_sharing.canDelete(conflict.projectID);
    if (!allowed) {
        setError(english() ? "Current permissions do not allow resolving shared revisions."
                           : "当前权限不允许确认共享项目版本。");
        return;
    }
    try {
        if (!flush() || !m_database)
            throw SyncStoreError::invalidSession();
        const std::string account = m_syncStatus.reviewAccount();
        if (account.empty())
            throw SyncStoreError::invalidSession();
        if (expectedOperationIDs
            && m_syncStatus.projectOperationIDs(account, conflict.projectID) != *expectedOperationIDs)
            throw SyncStoreError::concurrentEdit();
        if (!m_loadFailed)
            checkpoint();
        SyncProjection projection = m_database->resolve(account, conflict, value);
        replaceLibrary(projection.library);
        m_undo.closeStep();
        setSavedLibrary(m_library);
        m_syncStatus.setConflicts(std::move(projection.conflicts));
    } catch (const SyncStoreError &e) {
        m_syncStatus.refreshConflicts();
        if (e.errorCase() == SyncStoreError::Case::concurrentEdit)
            setError(english() ? "Sync versions have changed. Preview the differences again before "
                                 "choosing. Existing content and history are retained."
                               : "同步版本已有新改动，请重新预览再选择。原内容和历史仍保留。");
        else
            setError(std::string(e.what()));
        return;
    } catch (const std::exception &e) {
        m_syncStatus.refreshConflicts();
        setError(std::string(e.what()));
        return;
    }
    m_syncStatus.refreshConflicts();
    writeCompatibilityProjection();
    if (m_cloud)
        m_cloud->schedule();
}

} // namespace halvo

// The cloud link of a store: its client, account spaces and what the client hands over.
#include "store/StoreCloudLink.h"

#include "store/HalvoStore.h"
#include "sync/SyncAccountSpace.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QSettings>
#include <QTimer>

#include <utility>

namespace halvo {

namespace {

const char *activeAccountKey = "HalvoActiveAccount-v1";

std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

StoreCloudLink::StoreCloudLink(HalvoStore &store) : m_store(store)
{
    // A start asked for during the load follows the hand-over one event-loop turn later.
    QObject::connect(&store.loader(), &StoreLoader::runningChanged, &store, [this] {
        if (!m_store.loader().running() && std::exchange(m_startWhenLoaded, false))
            QTimer::singleShot(0, &m_store, [this] { start(); });
    });
}

// --- Cloud client ------------------------------------------------------------------------------

void StoreCloudLink::start()
{
    if (m_store.loader().running()) {
        m_startWhenLoaded = true; // started once the folder is read
        return;
    }
    if (m_store.loader().failed())
        return;
    const CloudClientFactory &factory = m_store.platform().cloudFactory;
    if (!m_client && factory)
        m_client = factory(m_store);
    if (m_client)
        m_client->resume();
}

void StoreCloudLink::schedule()
{
    if (m_client)
        m_client->schedule();
}

// --- Account spaces ----------------------------------------------------------------------------

QString StoreCloudLink::chooseSpace(const QString &base, bool remember)
{
    m_remembersAccountSpace = remember;
    if (!remember || base.isEmpty())
        return base;
    const QString text = m_store.platform().settings->value(activeAccountKey).toString();
    if (const auto account = Uuid::parse(text.toStdString()))
        return SyncAccountSpace::location(base, *account, std::nullopt);
    return base;
}

void StoreCloudLink::openAccountSpace(const CloudLoginSession &session)
{
    m_store.loader().finish();
    if (m_store.syncStatus().syncing() || !m_store.flush())
        throw SyncStoreError::concurrentEdit();
    const std::optional<Uuid> account = Uuid::parse(session.userID);
    if (!account)
        throw SyncStoreError::concurrentEdit();
    const std::string accountText = lower(account->text());
    const QString base = m_store.baseRoot();
    const std::optional<std::string> owner = SyncAccountSpace::existingOwner(base);
    const QString folder = SyncAccountSpace::location(base, *account, owner);

    const StorePlatform &platform = m_store.platform();
    auto space = std::make_unique<HalvoStore>(folder, platform);
    if (space->loader().failed() || space->saving().failed())
        throw SyncStoreError::archiveMismatch();
    if (SyncDatabase *db = space->database()) {
        const std::optional<std::string> bound = db->transferValue("bound_account");
        if (!bound)
            db->setTransferValue("bound_account", accountText);
        else if (lower(*bound) != accountText)
            throw SyncStoreError::invalidSession();
    }
    std::unique_ptr<CloudClient> client;
    if (platform.cloudFactory) {
        client = platform.cloudFactory(*space);
        if (client)
            client->acceptLogin(session);
    }

    // Nothing fails from here on.
    if (m_client)
        m_client->suspend();
    m_store.adoptAccountSpace(folder, *space);
    StoreSyncStatus &status = m_store.syncStatus();
    status.setAccount(accountText);
    status.setState("paused");
    status.setDetail(space->syncStatus().detail());
    m_client = std::move(client);
    if (m_client)
        m_client->attach(&m_store);
    if (m_remembersAccountSpace) {
        if (QDir(folder) == QDir(base))
            platform.settings->remove(activeAccountKey);
        else
            platform.settings->setValue(activeAccountKey, QString::fromStdString(accountText));
    }
    if (m_client)
        m_client->pause();
    m_store.notices().setNotice(m_store.preferences().english()
                                    ? "This account\u2019s separate library is open. Existing data is retained; "
                                      "enable sync in Settings."
                                    : "已打开该账号的独立资料库。原资料保留；请到设置启用同步。");
}

// --- What the client and the sync review hand over ---------------------------------------------

void StoreCloudLink::receive(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                             const std::string &account)
{
    m_store.loader().finish();
    SyncDatabase *db = m_store.flush() ? m_store.database() : nullptr;
    if (!db)
        throw SyncStoreError::concurrentEdit();
    m_store.adoptSynced(db->accept(account, operations, cursor, m_store.savedLibrary()));
}

void StoreCloudLink::resolve(const SyncConflict &conflict, const SyncValue &value,
                             const std::optional<std::set<Uuid>> &expectedOperationIDs)
{
    m_store.loader().finish();
    const StoreSharing &sharing = m_store.sharing();
    bool allowed = sharing.canEdit(conflict.projectID);
    if (allowed && conflict.kind == "project" && (conflict.path == "@deleted" || conflict.path == "@delete-edit")
        && value.is_boolean() && value.get<bool>())
        allowed = sharing.canDelete(conflict.projectID);
    if (!allowed) {
        m_store.notices().setError(m_store.preferences().english()
                                       ? "Current permissions do not allow resolving shared revisions."
                                       : "当前权限不允许确认共享项目版本。");
        return;
    }
    StoreSyncStatus &status = m_store.syncStatus();
    try {
        SyncDatabase *db = m_store.flush() ? m_store.database() : nullptr;
        if (!db)
            throw SyncStoreError::invalidSession();
        const std::string account = status.reviewAccount();
        if (account.empty())
            throw SyncStoreError::invalidSession();
        if (expectedOperationIDs && status.projectOperationIDs(account, conflict.projectID) != *expectedOperationIDs)
            throw SyncStoreError::concurrentEdit();
        m_store.checkpoint();
        m_store.adoptSynced(db->resolve(account, conflict, value));
    } catch (const SyncStoreError &e) {
        status.refreshConflicts();
        if (e.errorCase() == SyncStoreError::Case::concurrentEdit)
            m_store.notices().setError(m_store.preferences().english()
                                           ? "Sync versions have changed. Preview the differences again before "
                                             "choosing. Existing content and history are retained."
                                           : "同步版本已有新改动，请重新预览再选择。原内容和历史仍保留。");
        else
            m_store.notices().setError(std::string(e.what()));
        return;
    } catch (const std::exception &e) {
        status.refreshConflicts();
        m_store.notices().setError(std::string(e.what()));
        return;
    }
    schedule();
}

} // namespace halvo

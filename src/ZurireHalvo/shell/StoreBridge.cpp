#include "StoreBridge.h"

#include "Route.h"

namespace halvo::shell {

StoreBridge::StoreBridge(HalvoStore &store, QObject *parent) : ShellStore(parent), m_store(store)
{
    m_untouched = !store.saving().pending();
    connect(&store, &HalvoStore::libraryChanged, this, [this] {
        m_untouched = false;
        Q_EMIT libraryChanged();
    });
    // The library a load hands over is its saved one; it is announced before loading ends.
    connect(&store.loader(), &StoreLoader::runningChanged, this, [this] {
        if (!m_store.loader().running())
            m_untouched = !m_store.saving().pending();
        Q_EMIT stateChanged();
    });
    connect(&store, &HalvoStore::rootChanged, this, &ShellStore::rootChanged);
    for (auto signal : {&StorePreferences::languageChanged, &StorePreferences::appearanceChanged})
        connect(&store.preferences(), signal, this, &ShellStore::stateChanged);
    for (auto signal :
         {&StoreNotices::errorChanged, &StoreNotices::noticeChanged, &StoreNotices::structureNoticeChanged})
        connect(&store.notices(), signal, this, &ShellStore::stateChanged);
    connect(&store, &HalvoStore::savedLibraryChanged, this, &ShellStore::stateChanged);
    connect(&store.loader(), &StoreLoader::failedChanged, this, &ShellStore::stateChanged);
    for (auto signal : {&StoreSaving::savedAtChanged, &StoreSaving::failedChanged})
        connect(&store.saving(), signal, this, &ShellStore::stateChanged);
    connect(&store.undoHistory(), &StoreUndo::canUndoChanged, this, &ShellStore::stateChanged);
    connect(&store.deletions(), &StoreDeletions::pendingChanged, this, &ShellStore::stateChanged);
    for (auto signal : {&StoreSharing::accessListChanged, &StoreSharing::hintsChanged, &StoreSharing::overviewChanged,
                        &StoreSharing::seenChanged})
        connect(&store.sharing(), signal, this, &ShellStore::stateChanged);
}

std::optional<bool> StoreBridge::knownSaved() const
{
    if (m_store.saving().pending())
        return false;
    if (m_untouched && !m_store.saving().failed())
        return true; // loading sets the saved library to the library read
    return std::nullopt;
}

bool StoreBridge::acceptProjectCreation() { return m_store.acceptCreation(HalvoCreationAction::project()); }

bool StoreBridge::acceptTakeCreation(const Uuid &shot)
{
    return m_store.acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::take, shot));
}

std::optional<Uuid> StoreBridge::addProject(const std::string &title, const std::string &director)
{
    const Uuid id = m_store.addProject(title, director);
    return findProject(m_store.library(), id) ? std::optional<Uuid>(id) : std::nullopt;
}

std::optional<Uuid> StoreBridge::addTake(const Uuid &p, const Uuid &a, const Uuid &s)
{
    const Uuid id = m_store.addTake(p, a, s);
    return findTake(m_store.library(), p, a, s, id) ? std::optional<Uuid>(id) : std::nullopt;
}

bool StoreBridge::canDeleteProject(const Uuid &project) const { return m_store.sharing().canDelete(project); }

void StoreBridge::requestDeletion(const Uuid &record, std::function<void()> completion)
{
    m_store.deletions().request(record, std::move(completion));
}

std::function<void()> StoreBridge::takeDeletionCompletion()
{
    m_operationIDs = m_store.deletions().operationIDs();
    return m_store.deletions().takeCompletion();
}

bool StoreBridge::deleteRecord(const RecordRemoval &removal)
{
    auto ids = std::move(m_operationIDs);
    m_operationIDs.reset();
    return m_store.deletions().deleteRecord(removal, ids);
}

} // namespace halvo::shell

// The debounced save of in-place project edits, committed on a worker thread. The store's state
// stays on the main thread: the worker gets copies of the changed projects and reads the saved
// library, which the main thread leaves alone until it has joined the worker.
#include "store/HalvoStore.h"

#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFileInfo>

namespace halvo {

namespace {

struct SaveInput {
    const Library *saved;
    std::vector<Project> projects;
    SyncDatabase *database;
    QString jsonPath;
    std::string account;
    bool english;
};

HalvoStore::BackgroundResult commitInBackground(SaveInput input)
{
    HalvoStore::BackgroundResult result;
    Library value = *input.saved;
    for (const Project &changed : input.projects)
        for (Project &p : value.projects)
            if (p.id == changed.id) {
                p = changed;
                break;
            }
    try {
        input.database->commitLocal(*input.saved, value);
        result.ok = true;
    } catch (const std::exception &e) {
        result.error = e.what();
        result.projects = std::move(input.projects);
        return result;
    }
    try {
        input.database->checkJSONProjection();
        DiskStore::write(value, input.jsonPath);
        const auto bytes = DiskStore::readBytes(input.jsonPath);
        if (!bytes)
            throw SyncStoreError::database("library.json missing after write");
        input.database->markJSONProjection(*bytes);
    } catch (const std::exception &e) {
        result.compatError = (input.english
                                  ? std::string("Main database saved; compatibility snapshot not updated: ")
                                  : std::string("主库已保存，兼容快照未更新："))
            + e.what();
    }
    if (!input.account.empty()) {
        try {
            const SyncGraph::RecordMap records = SyncGraph::flatten(value);
            SyncProjection projection = SyncGraph::project(input.database->operations(input.account));
            std::vector<SyncConflict> kept;
            for (SyncConflict &c : projection.conflicts)
                if (records.contains(c.recordID))
                    kept.push_back(std::move(c));
            result.conflicts = std::move(kept);
        } catch (const std::exception &e) {
            result.reviewError = e.what();
        }
    }
    result.projects = std::move(input.projects);
    return result;
}

} // namespace

void HalvoStore::saveFromTimer()
{
    // Whatever the worker cannot do alone (structural changes, refusals, retries after a
    // failure, a missing local store or compatibility copy) takes the ordinary save.
    const QString jsonPath = m_root.isEmpty()
        ? QString()
        : QDir(m_root).filePath(QString::fromLatin1(SyncDatabase::libraryFileName));
    if (m_saveJob.valid() || m_dirtyAll || m_loadFailed || m_saveFailed || !m_database
        || m_pendingCheckpoint || jsonPath.isEmpty() || !QFileInfo::exists(jsonPath)) {
        flush();
        return;
    }
    if (m_dirty.empty())
        return;
    SaveInput input{&m_savedLibrary, {}, m_database.get(), jsonPath, {}, english()};
    for (const Uuid &id : m_dirty) {
        if (!canEditProject(id)) {
            flush();
            return;
        }
        const auto it = std::find_if(m_library.projects.begin(), m_library.projects.end(),
                                     [&](const Project &p) { return p.id == id; });
        if (it == m_library.projects.end()) {
            flush();
            return;
        }
        input.projects.push_back(*it);
    }
    try {
        input.account = reviewAccount();
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
    }
    m_saveJobProjects = std::move(m_dirty);
    m_dirty.clear();
    m_saveJob = std::async(std::launch::async, [this, input = std::move(input)]() mutable {
        BackgroundResult result = commitInBackground(std::move(input));
        QMetaObject::invokeMethod(this, [this] { joinSave(); }, Qt::QueuedConnection);
        return result;
    });
}

void HalvoStore::joinSave()
{
    if (!m_saveJob.valid())
        return;
    applyBackgroundResult(m_saveJob.get());
}

void HalvoStore::applyBackgroundResult(BackgroundResult result)
{
    std::set<Uuid> projects = std::move(m_saveJobProjects);
    m_saveJobProjects.clear();
    if (!result.ok) {
        m_dirty.insert(projects.begin(), projects.end());
        setSaveFailed(true);
        m_saveError = result.error;
        setError(m_saveError);
        return;
    }
    for (Project &committed : result.projects)
        for (Project &p : m_savedLibrary.projects)
            if (p.id == committed.id) {
                p = std::move(committed);
                break;
            }
    Q_EMIT savedLibraryChanged();
    setSavedAt(Date::now());
    setSaveFailed(false);
    Q_EMIT committed();
    if (result.compatError)
        setError(result.compatError);
    if (result.conflicts)
        setSyncConflicts(std::move(*result.conflicts));
    if (result.reviewError)
        setError(result.reviewError);
    if (m_cloud)
        m_cloud->schedule();
    if (!result.compatError && !result.reviewError && m_error && m_error == m_saveError)
        setError(std::nullopt);
    m_saveError.reset();
}

} // namespace halvo

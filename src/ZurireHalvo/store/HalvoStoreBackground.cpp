// The debounced save of in-place project edits, committed on a worker thread. The store's state
// stays on the main thread, which alone changes it. The worker first copies the changed projects
// out of the library (the main thread waits for that copy before its next change of the library)
// and reads the saved library, which the main thread leaves alone until it has joined the worker.
#include "store/HalvoStore.h"

#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace halvo {

namespace {

struct SaveInput {
    const Library *saved;
    const Library *current;
    std::vector<Uuid> changed;
    std::shared_ptr<std::promise<void>> copied;
    SyncDatabase *database;
    std::string account;
    bool english;
};

HalvoStore::BackgroundResult commitInBackground(SaveInput input)
{
    HalvoStore::BackgroundResult result;
    for (const Uuid &id : input.changed)
        for (const Project &p : input.current->projects)
            if (p.id == id) {
                result.projects.push_back(p);
                break;
            }
    input.copied->set_value(); // from here on the main thread may change its library again
    // Edits that left a project as saved need no commit.
    std::erase_if(result.projects, [&](const Project &changed) {
        return std::any_of(input.saved->projects.begin(), input.saved->projects.end(),
                           [&](const Project &p) { return p.id == changed.id && p == changed; });
    });
    if (result.projects.empty()) {
        result.ok = true;
        result.unchanged = true;
        return result;
    }
    Library value = *input.saved;
    for (const Project &changed : result.projects)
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
        return result;
    }
    try {
        // The bytes just committed are `value` encoded: hand them on rather than encode again.
        const std::shared_ptr<const std::string> encoded = input.database->readEncoded();
        input.database->writeJSONProjection(value, encoded ? std::optional<std::string_view>(*encoded) : std::nullopt);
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
    if (m_saveJob.valid()) {
        m_saveTimer.start(); // one save at a time: try again once the running one is done
        return;
    }
    if (m_dirtyAll || m_loadFailed || m_saveFailed || !m_database
        || m_pendingCheckpoint || jsonPath.isEmpty() || !QFileInfo::exists(jsonPath)) {
        flush();
        return;
    }
    if (m_dirty.empty())
        return;
    SaveInput input{&m_savedLibrary, &m_library, {}, std::make_shared<std::promise<void>>(),
                    m_database.get(), {}, english()};
    for (const Uuid &id : m_dirty) {
        const bool present = std::any_of(m_library.projects.begin(), m_library.projects.end(),
                                         [&](const Project &p) { return p.id == id; });
        if (!present || !canEditProject(id)) {
            flush();
            return;
        }
        input.changed.push_back(id);
    }
    try {
        input.account = reviewAccount();
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
    }
    m_saveJobProjects = std::move(m_dirty);
    m_dirty.clear();
    m_snapshotTaken = input.copied->get_future().share();
    m_saveJob = std::async(std::launch::async, [this, input = std::move(input)]() mutable {
        BackgroundResult result = commitInBackground(std::move(input));
        QMetaObject::invokeMethod(this, [this] { joinSave(); }, Qt::QueuedConnection);
        return result;
    });
}

void HalvoStore::waitForSnapshot()
{
    if (m_snapshotTaken.valid()) {
        m_snapshotTaken.wait();
        m_snapshotTaken = {};
    }
}

void HalvoStore::joinSave()
{
    if (!m_saveJob.valid())
        return;
    applyBackgroundResult(m_saveJob.get());
    m_snapshotTaken = {};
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
    if (result.unchanged)
        return;
    // The committed versions take the place of the saved ones, whose release (thousands of
    // records) is left to a worker as well.
    for (Project &committed : result.projects)
        for (Project &p : m_savedLibrary.projects)
            if (p.id == committed.id) {
                std::swap(p, committed);
                break;
            }
    m_disposal = std::async(std::launch::async,
                            [old = std::move(result.projects)]() mutable { old.clear(); });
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

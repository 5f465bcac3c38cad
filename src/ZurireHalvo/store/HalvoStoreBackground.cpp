// The debounced save of in-place project edits, committed on a worker thread. The store's state
// stays on the main thread, which alone changes it. The worker gets copies of the saved library
// and of the changed projects, taken on the main thread before it starts: copies share their
// records, and a record either side changes later is cloned first, so neither thread ever
// writes what the other reads.
#include "store/HalvoStore.h"

#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

namespace halvo {

namespace {

struct SaveInput {
    Library saved;
    std::vector<Project> changed;
    SyncDatabase *database;
    std::string account;
    bool english;
};

HalvoStore::BackgroundResult commitInBackground(SaveInput input)
{
    HalvoStore::BackgroundResult result;
    result.projects = std::move(input.changed);
    const Library &saved = input.saved;
    // Edits that left a project as saved need no commit.
    std::erase_if(result.projects, [&](const Project &changed) {
        return std::any_of(saved.projects.begin(), saved.projects.end(),
                           [&](const Project &p) { return p.id == changed.id && p == changed; });
    });
    if (result.projects.empty()) {
        result.ok = true;
        result.unchanged = true;
        return result;
    }
    Library value = saved;
    for (const Project &changed : result.projects)
        for (std::size_t i = 0; i < value.projects.size(); ++i)
            if (std::as_const(value.projects)[i].id == changed.id) {
                value.projects[i] = changed;
                break;
            }
    try {
        input.database->commitLocal(saved, value);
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
        result.compatError = (input.english ? std::string("Main database saved; compatibility snapshot not updated: ")
                                            : std::string("主库已保存，兼容快照未更新："))
            + e.what();
    }
    if (!input.account.empty()) {
        try {
            result.conflicts = SyncGraph::conflictsIn(value, input.database->conflicts(input.account));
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
    if (m_dirtyAll || m_loadFailed || m_saveFailed || !m_database || m_undo.hasOpenStep() || jsonPath.isEmpty()
        || !QFileInfo::exists(jsonPath)) {
        flush();
        return;
    }
    if (m_dirty.empty())
        return;
    SaveInput input{m_savedLibrary, {}, m_database.get(), {}, english()};
    const Library &library = m_library;
    for (const Uuid &id : m_dirty) {
        const auto found = std::find_if(library.projects.begin(), library.projects.end(),
                                        [&](const Project &p) { return p.id == id; });
        if (found == library.projects.end() || !m_sharing.canEdit(id)) {
            flush();
            return;
        }
        input.changed.push_back(*found);
    }
    try {
        input.account = m_syncStatus.reviewAccount();
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
    }
    m_saveJobProjects = std::move(m_dirty);
    m_dirty.clear();
    // A detached worker hands its result over through a promise: taking the result never waits
    // for the worker thread to wind down, which on a busy machine could cost the main thread a
    // frame or more. The store outlives the worker's last use of it: its destructor waits for the
    // result, which is set only after the worker's note to the store has been posted.
    std::promise<BackgroundResult> promise;
    m_saveJob = promise.get_future();
    std::thread([this, input = std::move(input), promise = std::move(promise)]() mutable {
        try {
            BackgroundResult result = commitInBackground(std::move(input));
            QMetaObject::invokeMethod(
                this, [this] { collectSave(); }, Qt::QueuedConnection);
            promise.set_value(std::move(result));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }).detach();
}

// The worker's note that it is done: its result is taken once it is in, without blocking.
void HalvoStore::collectSave()
{
    if (!m_saveJob.valid())
        return;
    if (m_saveJob.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        QTimer::singleShot(1, this, &HalvoStore::collectSave);
        return;
    }
    joinSave();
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
    if (result.unchanged)
        return;
    // The committed versions take the place of the saved ones, whose release (thousands of
    // records) is left to a worker as well.
    for (Project &committed : result.projects)
        for (std::size_t i = 0; i < m_savedLibrary.projects.size(); ++i)
            if (std::as_const(m_savedLibrary.projects)[i].id == committed.id) {
                std::swap(m_savedLibrary.projects[i], committed);
                break;
            }
    m_disposal = std::async(std::launch::async, [old = std::move(result.projects)]() mutable { old.clear(); });
    Q_EMIT savedLibraryChanged();
    setSavedAt(Date::now());
    setSaveFailed(false);
    Q_EMIT committed();
    if (result.compatError)
        setError(result.compatError);
    if (result.conflicts)
        m_syncStatus.setConflicts(std::move(*result.conflicts));
    if (result.reviewError)
        setError(result.reviewError);
    m_cloudLink.schedule();
    if (!result.compatError && !result.reviewError && m_error && m_error == m_saveError)
        setError(std::nullopt);
    m_saveError.reset();
}

} // namespace halvo

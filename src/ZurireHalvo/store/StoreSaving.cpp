// The debounced save of in-place project edits, committed on a worker thread. The store's state
// stays on the main thread, which alone changes it. The worker gets copies of the saved library
// and of the changed projects, taken on the main thread before it starts: copies share their
// records, and a record either side changes later is cloned first, so neither thread ever
// writes what the other reads.
#include "store/StoreSaving.h"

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

StoreSaving::BackgroundResult commitInBackground(SaveInput input)
{
    StoreSaving::BackgroundResult result;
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
        result.compatError = StoreText::compatibilityNotUpdated(input.english, e.what());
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

StoreSaving::StoreSaving(HalvoStore &store) : m_store(store)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(delayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { saveFromTimer(); });
}

void StoreSaving::saveFromTimer()
{
    // Whatever the worker cannot do alone (structural changes, refusals, retries after a
    // failure, a missing local store or compatibility copy) takes the ordinary save.
    const QString jsonPath = m_store.root().isEmpty()
        ? QString()
        : QDir(m_store.root()).filePath(QString::fromLatin1(SyncDatabase::libraryFileName));
    if (m_job.valid()) {
        m_timer.start(); // one save at a time: try again once the running one is done
        return;
    }
    if (m_dirtyAll || m_store.loader().failed() || m_failed || !m_store.database()
        || m_store.undoHistory().hasOpenStep() || jsonPath.isEmpty() || !QFileInfo::exists(jsonPath)) {
        m_store.flush();
        return;
    }
    if (m_dirty.empty())
        return;
    SaveInput input{m_store.savedLibrary(), {}, m_store.database(), {}, m_store.preferences().english()};
    const Library &library = m_store.library();
    for (const Uuid &id : m_dirty) {
        const auto found = std::find_if(library.projects.begin(), library.projects.end(),
                                        [&](const Project &p) { return p.id == id; });
        if (found == library.projects.end() || !m_store.sharing().canEdit(id)) {
            m_store.flush();
            return;
        }
        input.changed.push_back(*found);
    }
    try {
        input.account = m_store.syncStatus().reviewAccount();
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
    }
    m_jobProjects = std::move(m_dirty);
    m_dirty.clear();
    // A detached worker hands its result over through a promise: taking the result never waits
    // for the worker thread to wind down, which on a busy machine could cost the main thread a
    // frame or more. The store outlives the worker's last use of this: its destructor waits for
    // the result, which is set only after the worker's note has been posted.
    std::promise<BackgroundResult> promise;
    m_job = promise.get_future();
    std::thread([this, input = std::move(input), promise = std::move(promise)]() mutable {
        try {
            BackgroundResult result = commitInBackground(std::move(input));
            QMetaObject::invokeMethod(
                this, [this] { collect(); }, Qt::QueuedConnection);
            promise.set_value(std::move(result));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }).detach();
}

// The worker's note that it is done: its result is taken once it is in, without blocking.
void StoreSaving::collect()
{
    if (!m_job.valid())
        return;
    if (m_job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        QTimer::singleShot(1, this, &StoreSaving::collect);
        return;
    }
    join();
}

void StoreSaving::join()
{
    if (!m_job.valid())
        return;
    apply(m_job.get());
}

void StoreSaving::apply(BackgroundResult result)
{
    std::set<Uuid> projects = std::move(m_jobProjects);
    m_jobProjects.clear();
    if (!result.ok) {
        m_dirty.insert(projects.begin(), projects.end());
        fail(std::move(result.error));
        return;
    }
    if (result.unchanged)
        return;
    // The saved versions the committed ones replace are released (thousands of records) on a
    // worker as well.
    m_store.adoptSavedProjects(result.projects);
    m_disposal = std::async(std::launch::async, [old = std::move(result.projects)]() mutable { old.clear(); });
    if (result.compatError)
        m_store.notices().setError(result.compatError);
    if (result.conflicts)
        m_store.syncStatus().setConflicts(std::move(*result.conflicts));
    if (result.reviewError)
        m_store.notices().setError(result.reviewError);
    m_store.cloudLink().schedule();
    if (result.compatError || result.reviewError)
        forgetError();
    else
        clearError();
}

void StoreSaving::clearChanges()
{
    m_dirty.clear();
    m_dirtyAll = false;
}

void StoreSaving::setFailed(bool value)
{
    if (takeFailed(value))
        Q_EMIT failedChanged();
}

bool StoreSaving::takeFailed(bool value)
{
    if (m_failed == value)
        return false;
    m_failed = value;
    return true;
}

void StoreSaving::setSavedAt(std::optional<Date> value)
{
    if (m_savedAt == value)
        return;
    m_savedAt = value;
    Q_EMIT savedAtChanged();
}

void StoreSaving::noteSaved()
{
    setSavedAt(Date::now());
    setFailed(false);
}

void StoreSaving::fail(std::string error)
{
    setFailed(true);
    m_error = std::move(error);
    m_store.notices().setError(m_error);
}

void StoreSaving::clearError()
{
    if (m_error && m_store.notices().error() == m_error)
        m_store.notices().setError(std::nullopt);
    m_error.reset();
}

} // namespace halvo

#include "store/StoreLoader.h"
#include "store/HalvoStore.h"

#include "model/JsonDom.h"
#include "sync/SyncDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace halvo {

namespace {

// How long after the hand-over of a library read in the background its read buffers are kept.
constexpr int releaseDelayMilliseconds = 500;

// The remembered sharing values and the bound account's conflicts. Access list, hints and the
// bound account's log fail the load; the overview, seen marks and overview date are optional.
void readSharing(SyncDatabase &db, StoreLoader::Result &r)
{
    StoreSharing::read(db, r.sharing);
    if (const auto account = db.transferValue("bound_account"))
        r.syncConflicts = db.conflicts(*account);
}

// What reading the folder allocated and freed again (the parser's buffers, the row bytes, the
// helper threads' temporaries) goes back to the system instead of staying with the process. On
// the thread that read it, once the library is handed over.
void releaseReadBuffers()
{
    jsondom::releaseThreadParser();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Never throws: a failure becomes the result's error and read-only or save-failed state.
StoreLoader::Result readFolder(const QString &root)
{
    StoreLoader::Result r;
    try {
        r.database = std::make_unique<SyncDatabase>(root);
        r.library = r.database->read();
        r.savedLibrary = r.library; // shares every record until one of them changes
        readSharing(*r.database, r);
        r.database->releaseMemory(); // the library row's pages, decoded now
    } catch (const std::exception &e) {
        // What was read before the failure stays (the library, an access list that failed
        // validation).
        r.error = e.what();
        const QDir dir(root);
        r.loadFailed = QFileInfo::exists(dir.filePath(QString::fromLatin1(SyncDatabase::libraryFileName)))
            || QFileInfo::exists(dir.filePath(QString::fromLatin1(SyncDatabase::fileName)));
        r.saveFailed = !r.loadFailed;
    }
    return r;
}

} // namespace

StoreLoader::Result::Result() = default;
StoreLoader::Result::Result(Result &&) noexcept = default;
StoreLoader::Result &StoreLoader::Result::operator=(Result &&) noexcept = default;
StoreLoader::Result::~Result() = default;

// The worker is joined only when the store goes. After the hand-over it waits a while before it
// gives the read buffers back: trimming the heap holds the allocator's locks, which would stall
// the main thread while it builds the window's first pages of the library.
struct StoreLoader::Job {
    std::future<Result> result;
    std::thread worker;
    bool taken = false;
    // Set when the buffers may go back (true), or when the store goes first (false).
    std::promise<bool> release;
    bool released = false;

    void allowRelease(bool trim)
    {
        if (!std::exchange(released, true))
            release.set_value(trim);
    }
};

StoreLoader::StoreLoader(HalvoStore &store) : m_store(store) { }

StoreLoader::~StoreLoader() { join(); }

void StoreLoader::read(const QString &folder)
{
    m_store.applyLoad(readFolder(folder));
    releaseReadBuffers();
}

void StoreLoader::readInBackground(const QString &folder)
{
    m_running = true;
    m_job = std::make_unique<Job>();
    // The worker touches nothing of the store; it posts the hand-over, which a destroyed store
    // never receives (the store waits for the worker first).
    std::promise<Result> promise;
    m_job->result = promise.get_future();
    try {
        m_job->worker = std::thread(
            [this, folder, promise = std::move(promise), release = m_job->release.get_future()]() mutable {
                try {
                    promise.set_value(readFolder(folder));
                } catch (...) {
                    promise.set_exception(std::current_exception());
                }
                QMetaObject::invokeMethod(
                    this, [this] { finish(); }, Qt::QueuedConnection);
                if (release.get())
                    releaseReadBuffers();
            });
    } catch (const std::system_error &) {
        // No thread to be had: read the folder here.
        m_job.reset();
        m_running = false;
        m_store.applyLoad(readFolder(folder));
    }
}

void StoreLoader::finish()
{
    if (!m_job || m_job->taken)
        return;
    m_job->taken = true;
    m_store.applyLoad(m_job->result.get());
    m_running = false;
    Q_EMIT runningChanged();
    QTimer::singleShot(releaseDelayMilliseconds, this, [this] { m_job->allowRelease(true); });
}

void StoreLoader::join()
{
    if (!m_job || !m_job->worker.joinable())
        return;
    m_job->allowRelease(false);
    m_job->worker.join();
}

bool StoreLoader::setFailed(bool value)
{
    if (m_failed == value)
        return false;
    m_failed = value;
    Q_EMIT failedChanged();
    return true;
}

bool StoreLoader::takeFailed(bool value) { return std::exchange(m_failed, value) != value; }

} // namespace halvo

#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "sync/SyncTypes.h"
#endif

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace halvo {

class HalvoStore;

// The saving of one store: the debounced save of in-place project edits (its delay, and the
// commit of the changed projects on a worker thread, one at a time), the projects changed since
// the last commit, and the outcome the pages show: when the library was last saved, whether the
// last save failed and the error it reported. The store owns it, tells it of every change of the
// library and saves synchronously itself (`flush`); `savedAtChanged` and `failedChanged` fire
// only when their value changes.
class StoreSaving final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime savedAt READ savedAtTime NOTIFY savedAtChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr int delayMilliseconds = 350;

    // What a debounced save committed on the worker thread reports back.
    struct BackgroundResult {
        bool ok = false;
        std::string error;
        std::optional<std::string> compatError;
        std::vector<Project> projects; // the committed versions of the changed projects
        std::optional<std::vector<SyncConflict>> conflicts;
        std::optional<std::string> reviewError;
        bool unchanged = false; // every project still equals its saved version: nothing written
    };

    explicit StoreSaving(HalvoStore &store);

    const std::optional<Date> &savedAt() const { return m_savedAt; }
    QDateTime savedAtTime() const { return m_savedAt ? m_savedAt->toDateTime() : QDateTime(); }
    bool failed() const { return m_failed; }
    // A debounced save is waiting for its delay.
    bool pending() const { return m_timer.isActive(); }
    // A debounced save is being committed on the worker thread.
    bool running() const { return m_job.valid(); }

    // Starts the delay again; the save follows once it passes.
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    // Waits for a running worker save and applies its result; returns at once when there is none.
    void join();

    // The library changed in place in one project, or in any other way (only then does a
    // debounced save need the whole comparison); a commit of the whole library clears both.
    void markChanged(const Uuid &projectID) { m_dirty.insert(projectID); }
    void markAllChanged() { m_dirtyAll = true; }
    void clearChanges();

    void setFailed(bool value);
    // Sets the value without announcing it; true when it changed (a load announces it later).
    bool takeFailed(bool value);
    void setSavedAt(std::optional<Date> value);
    // A commit succeeded: the time is now and the failure is over.
    void noteSaved();
    // A save failed with `error`, which the store shows.
    void fail(std::string error);
    // A save succeeded: the store's error goes when it is still this one's, and this one is forgotten.
    void clearError();
    void forgetError() { m_error.reset(); }

Q_SIGNALS:
    void savedAtChanged();
    void failedChanged();

private:
    void saveFromTimer();
    void collect();
    void apply(BackgroundResult result);

    HalvoStore &m_store;
    QTimer m_timer;
    std::optional<Date> m_savedAt;
    bool m_failed = false;
    std::optional<std::string> m_error;
    std::set<Uuid> m_dirty;
    bool m_dirtyAll = false;
    std::future<BackgroundResult> m_job;
    std::set<Uuid> m_jobProjects;
    std::future<void> m_disposal;
};

} // namespace halvo

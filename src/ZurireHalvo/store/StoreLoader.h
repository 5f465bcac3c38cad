#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "StoreSharing.h"
#include "model/Records.h"
#include "sync/SyncTypes.h"
#endif

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvo {

class HalvoStore;
class SyncDatabase;

// The reading of one store's data folder: on the calling thread, or on a worker for the window's
// store, whose result the store takes in through the event loop or the first call that needs it
// (`finish`); and whether the folder's library could not be read (`failed`), which makes the store
// refuse every edit and save. The store owns it and takes in what it read; `runningChanged` and
// `failedChanged` fire only when their value changes.
class StoreLoader final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    // Everything a load reads from the data folder, handed to the store in one piece.
    struct Result {
        Result();
        Result(Result &&) noexcept;
        Result &operator=(Result &&) noexcept;
        ~Result();
        std::unique_ptr<SyncDatabase> database;
        Library library;
        Library savedLibrary;
        StoreSharing::State sharing;
        std::vector<SyncConflict> syncConflicts;
        std::optional<std::string> error;
        bool loadFailed = false;
        bool saveFailed = false;
    };

    explicit StoreLoader(HalvoStore &store);
    ~StoreLoader() override;

    // The folder is still being read: the store's library is the empty one, not yet the folder's.
    bool running() const { return m_running; }
    bool failed() const { return m_failed; }

    // Reads `folder` here and hands the result to the store.
    void read(const QString &folder);
    // Reads `folder` on a worker thread; here when no thread is to be had.
    void readInBackground(const QString &folder);
    // Waits for a background read and hands it to the store; returns at once when there is none.
    void finish();
    // Waits for the worker; its read buffers are not given back when the store goes first.
    void join();

    // Announces the value when it changed; true then.
    bool setFailed(bool value);
    // Sets the value without announcing it; true when it changed (the store announces it with the
    // rest of the folder).
    bool takeFailed(bool value);

Q_SIGNALS:
    void runningChanged();
    void failedChanged();

private:
    struct Job;

    HalvoStore &m_store;
    bool m_running = false;
    bool m_failed = false;
    std::unique_ptr<Job> m_job;
};

} // namespace halvo

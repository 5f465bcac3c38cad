#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "model/Records.h"
#include "sync/RecordRemoval.h"
#endif

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace halvo {
class HalvoStore;
}

namespace halvo::shell {

// What the shell reads of and asks from the application store. Operations never throw; they
// answer and report through error and notice. Signals follow every change of what they name.
class ShellStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ShellStore() override;

    virtual const Library &library() const = 0;
    virtual const Library &savedLibrary() const = 0;
    virtual bool saveFailed() const = 0;
    virtual bool loadFailed() const = 0;
    // The data folder is still being read: the library is not the folder's yet.
    virtual bool loading() const { return false; }
    // The application store the pages edit through; none behind a stand-in.
    virtual HalvoStore *halvoStore() { return nullptr; }
    virtual std::optional<Date> savedAt() const = 0;
    virtual std::optional<std::string> error() const = 0;
    virtual std::optional<std::string> notice() const = 0;
    virtual std::optional<std::string> structureNotice() const = 0;
    virtual std::string language() const = 0;
    virtual std::string appearance() const = 0;
    virtual QString rootPath() const = 0;
    virtual bool canUndo() const = 0;
    // A debounced save is waiting: the library on screen is not on disk yet.
    virtual bool savePending() const { return false; }
    // Whether the library equals the saved one when that is known without comparing them.
    virtual std::optional<bool> knownSaved() const { return std::nullopt; }
    bool english() const { return language() == "en"; }

    virtual void setError(const std::optional<std::string> &text) = 0;
    virtual void setNotice(const std::optional<std::string> &text) = 0;
    virtual void setStructureNotice(const std::optional<std::string> &text) = 0;

    // Saves pending edits now; false when the save failed or nothing can be written.
    virtual bool flush() = 0;
    virtual void undo() = 0;
    // The menu's backup commands; they report through error and notice.
    virtual void exportBackup() = 0;
    virtual void importBackup() = 0;

    // The creation gate: false for a repeated activation or a project that may not be edited.
    virtual bool acceptProjectCreation() = 0;
    virtual bool acceptTakeCreation(const Uuid &shot) = 0;
    virtual std::optional<Uuid> addProject(const std::string &title, const std::string &director) = 0;
    virtual std::optional<Uuid> addTake(const Uuid &p, const Uuid &a, const Uuid &s) = 0;

    // Guarded deletion: a request waits for the window's confirmation.
    virtual bool canDeleteProject(const Uuid &project) const = 0;
    virtual bool canEditProject(const Uuid &) const { return true; }
    virtual int sharedUpdateCount() const { return 0; }
    virtual const std::optional<RecordRemoval> &deletionRequest() const = 0;
    virtual void requestDeletion(const Uuid &record, std::function<void()> completion) = 0;
    // Clears the request and returns its completion.
    virtual std::function<void()> takeDeletionCompletion() = 0;
    virtual void clearDeletionRequest() = 0;
    virtual bool deleteRecord(const RecordRemoval &removal) = 0;

Q_SIGNALS:
    void libraryChanged();
    void stateChanged(); // every other observed value: texts, save state, language, deletion
    void rootChanged();
};

} // namespace halvo::shell

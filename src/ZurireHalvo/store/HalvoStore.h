#pragma once

// moc reads only this class; the core headers stay out of its way.
#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "store/CreationGate.h"
#include "store/StoreBackups.h"
#include "store/StoreCloudLink.h"
#include "store/StoreDeletions.h"
#include "store/StoreDocuments.h"
#include "store/StoreLoader.h"
#include "store/StoreMedia.h"
#include "store/StoreNotices.h"
#include "store/StorePreferences.h"
#include "store/StoreSaving.h"
#include "store/StoreSharing.h"
#include "store/StoreSyncStatus.h"
#include "store/StoreUndo.h"
#include "store/StorePlatform.h"
#include "sync/Merge.h"
#include "sync/SyncTypes.h"
#endif

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace halvo {

class SyncDatabase;

// A shot with its project and act, and a call sheet with its project, as pages list them. They
// point into the store's library and stay valid until its next change; pages read them anew on
// every render instead of keeping copies of whole projects.
struct ShotLocation {
    const Project *project = nullptr;
    const Act *act = nullptr;
    const Shot *shot = nullptr;
    const Uuid &id() const { return shot->id; }
};

struct CallSheetLocation {
    const Project *project = nullptr;
    const CallSheet *sheet = nullptr;
    const Uuid &id() const { return sheet->id; }
};

// The application's one store: the in-memory library of a data folder, every piece of status
// the pages show about it, and the handles of the local store and the cloud client. Lives on the
// main thread. Signals fire only when a value changes; an in-place edit of the library always
// notifies.
class HalvoStore final : public QObject {
    Q_OBJECT
    Q_PROPERTY(halvo::StorePreferences *preferences READ preferencesObject CONSTANT)
    Q_PROPERTY(halvo::StoreNotices *notices READ noticesObject CONSTANT)
    Q_PROPERTY(QString root READ root NOTIFY rootChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY savedLibraryChanged)

public:
    // Loads the data folder: `root`, else ZURIRE_HALVO_DATA_DIR (set even when empty), else the
    // user's data location + "ZurireHalvo". Never throws; failures become state.
    explicit HalvoStore(std::optional<QString> root = std::nullopt, StorePlatform platform = StorePlatform::system(),
                        QObject *parent = nullptr);
    // The same folder read on a worker thread (the window's store): the constructor returns
    // with the folder chosen and `loader().running()` true; the library, its saved copy, the sharing values
    // and any failure arrive together, through the event loop or the first call that needs them.
    struct LoadInBackground { };
    HalvoStore(LoadInBackground, std::optional<QString> root = std::nullopt,
               StorePlatform platform = StorePlatform::system(), QObject *parent = nullptr);
    ~HalvoStore() override;

    // While the data folder is still being read (`loader().running()`), the library is the empty
    // one, not yet the folder's. Every operation that edits, saves, commits or reads the local
    // store first waits for the load (`loader().finish()`); reading properties does not.
    // Replaces the platform's end-of-edit hook (the window sets it once it is built).
    void setEndTextEditing(std::function<std::optional<bool>()> hook) { m_platform.endTextEditing = std::move(hook); }

    // --- State -------------------------------------------------------------------------------
    const Library &library() const { return m_library; }
    const Library &savedLibrary() const { return m_savedLibrary; }
    // Replaces the library whole (verification runs); notifies when it differs.
    void setLibrary(Library library);

    QString root() const { return m_root; }
    QString baseRoot() const { return m_baseRoot; }
    // The data folder a store without `root` loads: ZURIRE_HALVO_DATA_DIR when set (even when
    // empty), else the user's data location + "ZurireHalvo"; empty when there is none.
    static QString defaultFolder();
    bool hasDatabase() const { return m_database != nullptr; }
    SyncDatabase *database() const { return m_database.get(); }
    const StorePlatform &platform() const { return m_platform; }
    bool hasUnsavedChanges() const { return !(m_library == m_savedLibrary); }

    // --- Saving, edit entry point, undo ------------------------------------------------------
    void saveSoon();
    bool flush();
    void updateProject(const Uuid &projectID, const std::function<void(Project &)> &change);
    // Opens an undo step at the library (after the load; none when it failed) and clears the
    // notice of the last one.
    void checkpoint();
    // Reverts the last step's changes where the library still holds them and saves.
    void undo();

    // --- Lookups and structural edits --------------------------------------------------------
    std::optional<Project> project(const Uuid &projectID) const;
    std::optional<Act> act(const Uuid &projectID, const Uuid &actID) const;
    std::optional<Shot> shot(const Uuid &projectID, const Uuid &actID, const Uuid &shotID) const;
    std::optional<HalvoTake> take(const Uuid &projectID, const Uuid &actID, const Uuid &shotID,
                                  const Uuid &takeID) const;
    Uuid addProject(const std::string &title, const std::string &director);
    // The id of the new record; a fresh id that names nothing when the store refused the edit
    // (no checkpoint is taken then), so look the record up before showing it.
    Uuid addAct(const Uuid &projectID);
    Uuid addShot(const Uuid &projectID, const Uuid &actID, const std::optional<Uuid> &after);
    std::optional<Uuid> insertShotForEditing(const Uuid &projectID, const Uuid &actID, const Uuid &after);
    Uuid addTake(const Uuid &projectID, const Uuid &actID, const Uuid &shotID);
    void moveShot(const Uuid &projectID, const Uuid &actID, const Uuid &shotID, int offset);
    void moveShotBefore(const Uuid &projectID, const Uuid &actID, const Uuid &shotID, const Uuid &target);
    void updateAct(const Uuid &projectID, const Uuid &actID, const std::function<void(Act &)> &change);
    void updateShot(const Uuid &projectID, const Uuid &actID, const Uuid &shotID,
                    const std::function<void(Shot &)> &change);
    void updateTake(const Uuid &projectID, const Uuid &actID, const Uuid &shotID, const Uuid &takeID,
                    const std::function<void(HalvoTake &)> &change);
    void changeActions(const Uuid &projectID, const Uuid &actID, const Uuid &shotID,
                       const std::function<void(std::vector<ShotAction> &)> &change);
    // The project adopts first-used values of its blank inherited parameters; no checkpoint.
    void recordDefaults(const Uuid &projectID, const Parameters &values);
    std::vector<ShotLocation> locations() const;
    std::vector<CallSheetLocation> callSheetLocations() const;

    // --- Creation gate -----------------------------------------------------------------------
    bool acceptCreation(const HalvoCreationAction &action);
    HalvoCreationGate &creationGate() { return m_creationGate; }

    // --- Services ----------------------------------------------------------------------------
    // The reading of the data folder, and whether its library could not be read.
    StoreLoader &loader() { return m_loader; }
    const StoreLoader &loader() const { return m_loader; }
    StoreBackups &backups() { return m_backups; }
    // The cloud client, account-space switches and what the client and the sync review hand over.
    StoreCloudLink &cloudLink() { return m_cloudLink; }
    // The guarded deletions and the one waiting for its confirmation.
    StoreDeletions &deletions() { return m_deletions; }
    const StoreDeletions &deletions() const { return m_deletions; }
    // The steps undo walks back through and whether there is one.
    StoreUndo &undoHistory() { return m_undo; }
    // The script and call-sheet commits and the tab each call sheet was last shown on.
    StoreDocuments &documents() { return m_documents; }
    StoreMedia &media() { return m_media; }
    const StoreMedia &media() const { return m_media; }
    // The debounced save, the projects changed since the last commit and the last save's outcome.
    StoreSaving &saving() { return m_saving; }
    const StoreSaving &saving() const { return m_saving; }
    // The error and notices every operation reports through.
    StoreNotices &notices() { return m_notices; }
    const StoreNotices &notices() const { return m_notices; }
    // The interface language and appearance, remembered in the platform's settings.
    StorePreferences &preferences() { return m_preferences; }
    const StorePreferences &preferences() const { return m_preferences; }
    // The shared-project state; every edit of the store asks it whether the project may change.
    StoreSharing &sharing() { return m_sharing; }
    const StoreSharing &sharing() const { return m_sharing; }
    // The sync status the cloud client writes and the open conflicts of the sync review.
    StoreSyncStatus &syncStatus() { return m_syncStatus; }
    const StoreSyncStatus &syncStatus() const { return m_syncStatus; }

    // Qt property forms.
    StorePreferences *preferencesObject() { return &m_preferences; }
    StoreNotices *noticesObject() { return &m_notices; }

Q_SIGNALS:
    void libraryChanged();
    void savedLibraryChanged();
    void rootChanged();
    // A commit to the local store finished (saves, deletions, merges, script commits).
    void committed();

private:
    friend class StoreBackups;
    friend class StoreCloudLink;
    friend class StoreDeletions;
    friend class StoreDocuments;
    friend class StoreLoader;
    friend class StoreSaving;

    // The folder and preferences, on the calling thread; false when there is no folder to read.
    bool chooseFolder(const std::optional<QString> &explicitRoot);
    // What the loader read becomes the store's folder state, announced once all of it is in place.
    void applyLoad(StoreLoader::Result result);
    bool creates(const Uuid &projectID) const;
    bool permitsChanges(const Library &before, const Library &after) const;
    // True when the local store now holds the draft.
    bool retainRestrictedDraft(const Library &library, const std::optional<std::string> &source);
    void writeCompatibilityProjection();
    void ensureDatabase();
    std::string readOnlyMessage() const;
    void markCommitted(const Library &library);
    // The committed versions of the projects a debounced save wrote take the place of their saved
    // ones (`projects` then holds those, to be released); announced as a commit.
    void adoptSavedProjects(std::vector<Project> &projects);
    // The library the local store has just committed becomes the library as one undoable step;
    // the saved copy, the compatibility copy, the open conflicts and the cloud client follow.
    void adoptCommitted(const Library &library);
    // The library a sync projection gives (pulled operations, a conflict choice) becomes the
    // library and its saved copy, closing an open undo step; its conflicts and the
    // compatibility copy follow.
    void adoptSynced(SyncProjection projection);
    // The account space's folder, local store, library and sharing state, read by `space`, take
    // the place of this folder's; the undo history and the save and load failures start anew.
    void adoptAccountSpace(const QString &folder, HalvoStore &space);
    void replaceLibrary(Library library);
    void libraryEdited();
    bool keyRepeat() const;
    std::optional<Uuid> projectOwning(const HalvoCreationAction &action) const;
    void setSavedLibrary(Library library);
    void setRoot(const QString &root);

    StorePlatform m_platform;
    Library m_library;
    // Declared early: they outlive every part that may report or read the language as it goes.
    StorePreferences m_preferences{*this};
    StoreNotices m_notices;
    StoreLoader m_loader{*this}; // before the services that follow it
    QString m_root;
    QString m_baseRoot;
    HalvoCreationGate m_creationGate;
    Library m_savedLibrary;
    StoreSyncStatus m_syncStatus{*this}; // outlives the cloud client, which writes it
    std::unique_ptr<SyncDatabase> m_database;
    StoreCloudLink m_cloudLink{*this}; // the client goes before the local store it reads
    StoreUndo m_undo{*this};
    StoreSaving m_saving{*this};
    StoreSharing m_sharing{*this};
    StoreBackups m_backups{*this};
    StoreDeletions m_deletions{*this};
    StoreDocuments m_documents{*this};
    StoreMedia m_media{*this};
};

// Bilingual text of the store's own failures that no other layer names.
namespace StoreText {
std::string noDataFolder();
// The local store took the commit, but the compatibility copy beside it could not be written.
std::string compatibilityNotUpdated(bool english, const std::string &reason);
} // namespace StoreText

} // namespace halvo

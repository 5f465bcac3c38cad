#include "StoreStateVerification.h"

#include "RunSupport.h"
#include "Verification.h"

#include "store/HalvoStore.h"
#include "sync/Backup.h"
#include "sync/DiskStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace halvo::verify {

namespace {

const char *const libraryFile = "library.json";
const char *const previousFile = "library.json.previous";
const std::string takeNotes = "Written after structural operation\n\nKeep this paragraph.";
const std::string unsavedDirector = "Unsaved local paragraph\n\n保留";
const std::string notABackup = "invalid JSON";

QString inFolder(const QString &folder, const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

std::string wholeFile(const QString &path)
{
    const std::optional<std::string> bytes = DiskStore::readBytes(path);
    if (!bytes)
        throw std::runtime_error("Could not read " + path.toStdString() + ": the file does not exist");
    return *bytes;
}

void writeWhole(const QString &path, const std::string &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("Could not write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void removeFile(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        throw std::runtime_error("Could not remove " + path.toStdString() + ": " + file.errorString().toStdString());
}

// The file's modification time in nanoseconds.
long long modified(const QString &path)
{
    const std::optional<DiskStore::FileStamp> stamp = DiskStore::stampOf(path);
    if (!stamp)
        throw std::runtime_error("Could not read the modification date of " + path.toStdString());
    return stamp->modified;
}

// The run's stores: each lives until the run ends.
using Stores = std::vector<std::unique_ptr<HalvoStore>>;

HalvoStore &opened(Stores &stores, const QString &folder)
{
    return *stores.emplace_back(std::make_unique<HalvoStore>(folder));
}

bool inSync(const HalvoStore &store) { return store.library() == store.savedLibrary(); }

// One phase's store with the caller's hook.
struct Phase {
    HalvoStore &store;
    const StoreStateVerification::BeforeRow &beforeRow;
    void row(int number) const
    {
        if (beforeRow)
            beforeRow(number, store);
    }
};

// The ids of the working project's records, as the rows find them.
struct WorkingRecords {
    Uuid project, act, shot, take, secondShot;
};

WorkingRecords undoAfterStructure(const Phase &w)
{
    HalvoStore &store = w.store;
    WorkingRecords ids;
    ids.project = store.addProject("State verification", "");
    ids.act = store.addAct(ids.project);

    store.checkpoint();
    ids.shot = store.addShot(ids.project, ids.act, std::nullopt);
    store.updateShot(ids.project, ids.act, ids.shot, [](Shot &shot) { shot.parameters.set("iso", "800"); });
    store.checkpoint();
    ids.take = store.addTake(ids.project, ids.act, ids.shot);
    w.row(1);
    const std::optional<Project> project = store.project(ids.project);
    check(project && project->defaults["iso"] == "800", "New take missed first project default");

    store.checkpoint();
    ids.secondShot = store.addShot(ids.project, ids.act, std::nullopt);
    store.updateTake(ids.project, ids.act, ids.shot, ids.take, [](HalvoTake &take) { take.notes = takeNotes; });
    w.row(2);
    check(!inSync(store), "Unsaved edits incorrectly reported as saved");

    store.undo();
    w.row(3);
    check(!store.shot(ids.project, ids.act, ids.secondShot), "Undo did not reverse added shot");
    w.row(4);
    const std::optional<HalvoTake> take = store.take(ids.project, ids.act, ids.shot, ids.take);
    check(take && take->notes.find("Keep this paragraph") != std::string::npos, "Structure undo erased later notes");
    w.row(5);
    check(inSync(store) && !store.saving().failed(), "Successful undo save did not clear dirty state");
    return ids;
}

void cleanAndDirtySaves(const Phase &w, const WorkingRecords &ids)
{
    HalvoStore &store = w.store;
    const QString library = inFolder(store.root(), libraryFile);
    const QString previous = inFolder(store.root(), previousFile);
    const std::string previousBefore = wholeFile(previous);
    const std::optional<Date> savedAt = store.saving().savedAt();
    const long long libraryModified = modified(library);
    w.row(6);
    bool saved = true;
    for (int i = 0; i < 100; ++i)
        saved = store.flush() && saved;
    check(saved, "Unchanged navigation save failed");
    w.row(7);
    check(store.saving().savedAt() == savedAt, "Clean navigation replayed the save indicator");
    w.row(8);
    check(wholeFile(previous) == previousBefore, "Clean navigation overwrote the previous snapshot");
    w.row(9);
    check(modified(library) == libraryModified, "Clean navigation rewrote the library");

    removeFile(library);
    w.row(10);
    check(store.flush() && QFileInfo::exists(library), "Missing clean file was not recreated");

    store.updateTake(ids.project, ids.act, ids.shot, ids.take,
                     [](HalvoTake &take) { take.notes += "\nImmediate navigation save"; });
    w.row(11);
    check(store.flush(), "Dirty navigation save failed");
    w.row(12);
    check(DiskStore::read(library) == store.library(), "Navigation lost pending edits");
}

// A compatible backup of the store's library in which the first project's director is "Remote"
// and its optional lists are present and empty.
std::string remoteBackup(const HalvoStore &store)
{
    Library library = store.library();
    Project &project = library.projects.at(0);
    project.director = "Remote";
    project.halvoMembers.emplace();
    project.castMembers.emplace();
    project.callSheetRecords.emplace();
    project.relatedFileRecords.emplace();
    return HalvoBackup::make(library, {}).encode();
}

void repeatedMerges(const Phase &i, const std::string &backup, const std::string &fileBeforeImport)
{
    HalvoStore &store = i.store;
    const QString previous = inFolder(store.root(), previousFile);
    const Library afterImport = store.library();
    i.row(15);
    bool saved = true;
    for (int n = 0; n < 10; ++n) {
        saved = store.flush() && saved;
        store.backups().mergeBackupData(backup);
    }
    check(saved, "Post-import save failed");
    i.row(16);
    check(store.library() == afterImport, "Repeated import duplicated records");
    i.row(17);
    check(wholeFile(previous) == fileBeforeImport, "Import overwrote pre-import previous");
    i.row(18);
    check(HalvoStore(store.root()).library() == afterImport, "Reopen lost imported data");
}

void rejectedMerge(const Phase &i, const std::string &fileBeforeImport)
{
    HalvoStore &store = i.store;
    const Library afterImport = store.library();
    i.row(19);
    bool rejected = false;
    try {
        store.backups().mergeBackupData(notABackup);
    } catch (const std::exception &) {
        rejected = true;
    }
    if (!rejected)
        throw StoreStateVerification::RejectionMissing();
    i.row(20);
    check(store.library() == afterImport, "Failed import changed memory");
    i.row(21);
    check(DiskStore::read(inFolder(store.root(), libraryFile)) == afterImport, "Failed import changed disk");
    i.row(22);
    check(wholeFile(inFolder(store.root(), previousFile)) == fileBeforeImport, "Failed import changed previous");
}

void backupMerging(Stores &stores, const QString &folder, const StoreStateVerification::BeforeRow &beforeRow)
{
    HalvoStore &store = opened(stores, folder);
    const Phase i{store, beforeRow};
    const Uuid project = store.addProject("Merge regression", "Original");
    const std::string fileBeforeImport = wholeFile(inFolder(store.root(), libraryFile));
    const std::string backup = remoteBackup(store);
    store.updateProject(project, [](Project &p) { p.director = unsavedDirector; });
    store.backups().mergeBackupData(backup);
    i.row(13);
    check(inSync(store) && !store.saving().failed(), "Import saved state is stale");
    i.row(14);
    check(store.library().projects.at(0).director == unsavedDirector, "Import erased unsaved text");
    repeatedMerges(i, backup, fileBeforeImport);
    rejectedMerge(i, fileBeforeImport);
}

void blockedFolder(Stores &stores, const QString &path, const StoreStateVerification::BeforeRow &beforeRow)
{
    writeWhole(path, "A file blocks creation of the data directory");
    HalvoStore &store = opened(stores, path);
    const Phase b{store, beforeRow};
    store.addProject("Must survive save failure", "");
    b.row(23);
    check(store.saving().failed() && !inSync(store) && !store.saving().savedAt(), "Save failure appeared successful");
    removeFile(path);
    b.row(24);
    check(store.flush(), "Save did not recover after storage became writable");
    b.row(25);
    check(!store.saving().failed() && inSync(store), "Recovered save state stayed failed");
    b.row(26);
    check(DiskStore::read(inFolder(store.root(), libraryFile)).projects.size() == 1, "Retry lost pending data");
}

void unreadableLibrary(Stores &stores, const QString &folder, const StoreStateVerification::BeforeRow &beforeRow)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Could not create " + folder.toStdString());
    const QString library = inFolder(folder, libraryFile);
    writeWhole(library, notABackup);
    HalvoStore &store = opened(stores, folder);
    const Phase c{store, beforeRow};
    store.addProject("Must not overwrite unreadable library", "");
    c.row(27);
    check(store.loader().failed() && store.library().projects.empty() && !store.undoHistory().canUndo(),
          "Load failure allowed mutation");
    c.row(28);
    check(wholeFile(library) == notABackup, "Unreadable source data was overwritten");
}

} // namespace

void StoreStateVerification::run(const QString &root, const BeforeRow &beforeRow)
{
    const QDir folder(root);
    Stores stores;
    const Phase w{opened(stores, folder.filePath(QStringLiteral("Working"))), beforeRow};
    cleanAndDirtySaves(w, undoAfterStructure(w));
    std::printf("PASS: 100 clean navigations avoid writes; previous snapshot, dirty save and file recovery "
                "preserved\n");
    std::fflush(stdout);
    backupMerging(stores, folder.filePath(QStringLiteral("ImportRegression")), beforeRow);
    blockedFolder(stores, folder.filePath(QStringLiteral("Blocked")), beforeRow);
    unreadableLibrary(stores, folder.filePath(QStringLiteral("Corrupt")), beforeRow);
}

void Smoke::verifyStoreState(const QString &root) { StoreStateVerification::run(root); }

} // namespace halvo::verify

#include "Verification.h"

#include "BrandVerification.h"
#include "CalendarVerification.h"
#include "CallSheetVerification.h"
#include "ExportLanguageVerification.h"
#include "InteractionVerification.h"
#include "LayoutVerification.h"
#include "ParagraphVerification.h"
#include "PeopleContactVerification.h"
#include "SharingVerification.h"

#include "ShellTexts.h"

#include "documents/ProductionDocument.h"
#include "model/Records.h"
#include "sync/Backup.h"
#include "sync/Merge.h"
#include "sync/RecordRemoval.h"
#include "sync/SyncDatabase.h"
#include "store/HalvoStore.h"
#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include "HalvoType.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace halvo::verify {

Failure::Failure(const std::string &text)
    : std::runtime_error("failed(\"" + text + "\")"), m_text(text)
{
}

namespace {

void check(bool condition, const char *broken)
{
    if (!condition)
        throw Failure(broken);
}

void pass(const char *line)
{
    std::printf("PASS: %s\n", line);
    std::fflush(stdout);
}

// Removes a folder on every way out; a failure to remove it is ignored.
struct RemovedFolder {
    QString path;
    ~RemovedFolder()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

Library sampleLibrary()
{
    Library library;
    Project film = Project::make("Harbour Lights 港口灯火");
    film.director = "Mira Okafor";
    Act act = Act::make("Opening 开场");
    act.insertShot(std::nullopt, film.defaults, "Wide 远景");
    for (int i = 0; i < 3; ++i)
        act.shots[0].newTake();
    act.insertShot(std::nullopt, film.defaults, "Close 特写");
    film.acts.push_back(act);
    Project other = Project::make("Second Light 第二束光");
    other.acts.push_back(Act::make("Only act"));
    library.projects = {film, other};
    return library;
}

} // namespace

namespace {

std::set<Uuid> recordIDs(const Library &library)
{
    std::set<Uuid> ids;
    for (const auto &[id, record] : SyncGraph::flatten(library))
        ids.insert(id);
    return ids;
}

// Plans, confirms and performs a deletion the way the window's confirmation does.
bool confirmDeletion(HalvoStore &store, const Uuid &record)
{
    store.requestDeletion(record);
    if (!store.deletionRequest())
        return false;
    const RecordRemoval removal = *store.deletionRequest();
    const auto ids = store.deletionOperationIDs();
    store.clearDeletionRequest();
    return store.deleteRecord(removal, ids);
}

} // namespace

void ReviewDeletionVerification::run()
{
    RemovedFolder folder{QDir::tempPath() + QStringLiteral("/Zurire-DeletionCheck-")
                         + QString::fromStdString(Uuid::random().text())};
    const Library start = sampleLibrary();
    const Project &film = start.projects[0];
    const Project &kept = start.projects[1];
    const Shot &shot = film.acts[0].shots[0];
    const std::string account = Uuid::random().text();
    const std::string accountKey = QString::fromStdString(account).toLower().toStdString();
    {
        SyncDatabase database(folder.path);
        database.commitLocal(database.read(), start);
        database.enable(accountKey, {film.id, kept.id});
    }
    HalvoStore store(folder.path);
    check(!store.loadFailed() && store.library() == start, "Deletion store did not open its library");

    // Plan: the shot with its three takes.
    store.requestDeletion(shot.id);
    check(store.deletionRequest().has_value(), "Deletion of a shot could not be planned");
    check(store.deletionRequest()->counts == std::map<std::string, std::int64_t>{{"shot", 1}, {"take", 3}},
          "Deletion plan counts the shot and its takes wrongly");
    store.clearDeletionRequest();

    // Stale review: the subtree changes between the plan and the confirmation.
    store.requestDeletion(shot.id);
    check(store.deletionRequest().has_value(), "Deletion of a shot could not be planned again");
    const RecordRemoval stale = *store.deletionRequest();
    const auto staleIDs = store.deletionOperationIDs();
    store.clearDeletionRequest();
    store.updateProject(film.id, [](Project &p) { p.acts[0].shots[0].takes[0].notes = "changed after review"; });
    check(store.flush(), "Edit after the deletion review was not saved");
    check(!store.deleteRecord(stale, staleIDs), "Stale deletion review was applied");
    check(shell::findShot(store.library(), film.id, film.acts[0].id, shot.id) != nullptr,
          "Stale deletion review removed the shot");
    store.setError(std::nullopt);

    // Cascade: the project goes with its act, shots and takes; the other project stays.
    const std::set<Uuid> before = recordIDs(store.library());
    const std::size_t loggedBefore = store.database()->operations(accountKey).size();
    check(confirmDeletion(store, film.id), "Confirmed project deletion failed");
    check(!shell::findProject(store.library(), film.id), "Deleted project is still in the library");
    check(shell::findProject(store.library(), kept.id) != nullptr, "Deletion removed another project");
    {
        SyncDatabase reopened(folder.path);
        const Library back = reopened.read();
        check(!shell::findProject(back, film.id) && back.projects.size() == 1,
              "Deleted project came back after reopening");
        bool tombstone = false;
        for (const auto &operation : reopened.operations(accountKey))
            tombstone = tombstone || (operation.recordID == film.id && operation.path == "@deleted");
        check(tombstone, "Project deletion left no tombstone in the operation log");
    }

    // Undo brings every record identity back without dropping a logged operation.
    check(store.canUndo(), "Deletion cannot be undone");
    store.undo();
    check(store.flush(), "Undone deletion was not saved");
    check(recordIDs(store.library()) == before, "Undo did not restore every record");
    check(store.database()->operations(accountKey).size() > loggedBefore,
          "Undo dropped logged operations");

    // Read-only protection: a project shared for viewing keeps its records.
    SharedProjectAccess access;
    access.sharedID = Uuid::random();
    access.projectID = kept.id;
    access.ownerID = Uuid::random();
    access.role = "viewer";
    access.active = true;
    store.updateSharedAccess({access});
    check(!confirmDeletion(store, kept.acts[0].id), "A read-only project lost a record");
    check(shell::findAct(store.library(), kept.id, kept.acts[0].id) != nullptr,
          "A read-only project lost its act");
    pass("current Store deletion/cascade/durable reopen/sync tombstones/undo/stale review and "
         "readonly protection");
}

QString Smoke::artifactFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZURIRE_HALVO_VERIFY_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QDir::tempPath() + QStringLiteral("/ZurireHalvo-Verification");
}

namespace {

// Each interface face is among the program's font files and loads as that face of Inter.
void fontCheck()
{
    const QStringList folders = design::fontFolders();
    for (const auto &name : design::families()) {
        const QString face = QString::fromLatin1(name.data(), qsizetype(name.size()));
        QString path;
        for (const QString &folder : folders)
            for (const QString &extension : {QStringLiteral(".otf"), QStringLiteral(".ttf")})
                if (path.isEmpty() && QFile::exists(QDir(folder).filePath(face + extension)))
                    path = QDir(folder).filePath(face + extension);
        check(!path.isEmpty(), ("Missing bundled font: " + face.toStdString()).c_str());
        const QRawFont font(path, 16);
        const QString style = QString(font.styleName()).remove(QLatin1Char(' '));
        check(font.isValid() && font.familyName() == QStringLiteral("Inter")
                  && style == face.section(QLatin1Char('-'), 1),
              ("Inter font failed to load: " + face.toStdString()).c_str());
        check(QFontDatabase::families().contains(QStringLiteral("Inter")),
              ("Inter font failed to load: " + face.toStdString()).c_str());
    }
    pass("bundled Inter Regular / Medium / SemiBold / Bold available");
}

void storeChecks(const QString &scratch)
{
    const Library start = sampleLibrary();
    {
        SyncDatabase database(scratch);
        database.commitLocal(database.read(), start);
    }
    Library library;
    {
        SyncDatabase database(scratch);
        library = database.read();
        check(library == start, "Reference save failed");
        // Editing one project leaves the other untouched.
        Library next = library;
        next.projects[0].title = "Harbour Lights (recut)";
        database.commitLocal(library, next);
        library = next;
    }
    SyncDatabase reopened(scratch);
    const Library back = reopened.read();
    check(back.projects[0].title == "Harbour Lights (recut)", "Edited project was not saved");
    check(back.projects[1] == start.projects[1], "Edit changed an independent project");

    const std::string encoded = HalvoBackup::make(back, {}).encode();
    check(HalvoBackup::decode(encoded).library == back, "Backup round trip changed the library");
    Library merged = back;
    const MergeReport report = Merge::apply(back, merged);
    check(report.added == 0 && report.conflicts == 0 && merged == back,
          "Merging a library into itself changed it");
}

void pdfChecks(const QString &artifacts)
{
    const Library library = sampleLibrary();
    for (const bool english : {false, true}) {
        const std::string pdf = ProductionDocument::render(
            library.projects[0], ProductionDocument::Role::director,
            PDFLanguage::fromInterfaceLanguage(english ? "en" : "zh"), {});
        check(pdf.starts_with("%PDF-"), "Production PDF was not made");
        QFile file(artifacts + (english ? QStringLiteral("/report-en.pdf") : QStringLiteral("/report-zh.pdf")));
        check(file.open(QIODevice::WriteOnly) && file.write(pdf.data(), qint64(pdf.size())) == qint64(pdf.size()),
              "Verification artifact could not be written");
    }
}

} // namespace

void Smoke::run()
{
    BrandVerification::run();
    fontCheck();
    CalendarVerification::run();
    CallSheetVerification::run();
    ExportLanguageVerification::run();
    PeopleContactVerification::run();
    ParagraphVerification::run();
    LayoutVerification::run();
    InteractionVerification::run();
    SharingVerification::run();
    ReviewDeletionVerification::run();

    const QString artifacts = artifactFolder();
    check(QDir().mkpath(artifacts), "Artifact folder could not be created");

    RemovedFolder scratch{QDir::tempPath() + QStringLiteral("/HalvoSmoke-")
                          + QString::fromStdString(Uuid::random().text())};
    storeChecks(scratch.path);
    pdfChecks(artifacts);
    std::printf("Verification artifacts: %s\n", qPrintable(artifacts));
    std::fflush(stdout);
}

void LiveSyncVerification::run()
{
    throw Failure("Live sync verification is not built yet");
}

} // namespace halvo::verify

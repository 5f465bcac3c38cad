#include "Verification.h"

#include "ShellTexts.h"

#include "documents/ProductionDocument.h"
#include "model/Records.h"
#include "sync/Backup.h"
#include "sync/Merge.h"
#include "sync/RecordRemoval.h"
#include "sync/SyncDatabase.h"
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

void ReviewDeletionVerification::run()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/HalvoReviewDeletion-XXXXXX"));
    check(folder.isValid(), "Temporary store folder could not be made");
    const Library start = sampleLibrary();
    const Project &film = start.projects[0];
    const Shot &shot = film.acts[0].shots[0];
    {
        SyncDatabase database(folder.path());
        database.commitLocal(database.read(), start);
    }
    SyncDatabase database(folder.path());
    const Library stored = database.read();
    check(stored == start, "Stored library differs from the committed one");

    const auto plan = RecordRemoval::plan(stored, shot.id, true);
    check(plan.has_value(), "Deletion of a shot could not be planned");
    check(plan->counts == std::map<std::string, std::int64_t>{{"shot", 1}, {"take", 3}},
          "Deletion plan counts the shot and its takes wrongly");

    // A plan made before an edit of its subtree is refused.
    Library edited = stored;
    edited.projects[0].acts[0].shots[0].takes[0].notes = "changed after review";
    bool refused = false;
    try {
        (void)plan->applying(edited);
    } catch (const SyncStoreError &error) {
        refused = error.errorCase() == SyncStoreError::Case::concurrentEdit;
    }
    check(refused, "Stale deletion review was applied");

    const Library removed = plan->applying(stored);
    database.commitLocal(stored, removed);
    {
        SyncDatabase reopened(folder.path());
        const Library back = reopened.read();
        check(!shell::findShot(back, film.id, film.acts[0].id, shot.id),
              "Deleted shot came back after reopening");
        check(back.projects.size() == 2 && back.projects[0].acts[0].shots.size() == 1,
              "Deletion removed records outside the deleted subtree");
    }
    // A project deletion takes its acts and shots with it.
    const auto projectPlan = RecordRemoval::plan(removed, film.id, false);
    check(projectPlan && projectPlan->counts.at("project") == 1 && projectPlan->counts.at("act") == 1
              && projectPlan->counts.at("shot") == 1,
          "Project deletion plan does not cascade");
    pass("deletion plan/cascade/durable reopen and stale review on the local store");
}

QString Smoke::artifactFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZURIRE_HALVO_VERIFY_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QDir::tempPath() + QStringLiteral("/ZurireHalvo-Verification");
}

namespace {

QStringList fontFolders()
{
    QStringList folders;
    QFile list(QStringLiteral(":/halvo/fonts.txt"));
    if (list.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray &raw : list.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (!line.isEmpty() && !line.startsWith(u'#'))
                folders << line;
        }
    if (folders.isEmpty())
        folders << QStringLiteral("/usr/share/fonts/opentype/inter");
    return folders;
}

// Each interface face is among the program's font files and loads as that face of Inter.
void fontCheck()
{
    const QStringList folders = fontFolders();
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
    fontCheck();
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
    throw Failure("The cloud client is not part of this build; live sync cannot be verified");
}

} // namespace halvo::verify

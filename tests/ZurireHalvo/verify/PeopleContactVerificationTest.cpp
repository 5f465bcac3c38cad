#include "DomainFailure.h"
#include "PeopleContactVerification.h"

#include "ScopedVariable.h"
#include "TestLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace halvo;
using halvo::verify::DomainFailure;
using halvo::verify::PeopleContactCode;
using halvo::verify::PeopleContactVerification;

namespace {

const std::string contactsLine =
    "PASS: director/halvo/cast phone-email-notes save/reopen, actual v1/v2 restore, call-sheet sync preserves "
    "daily edits and bilingual native PDF\n";
const std::string reconciliationLines =
    "PASS: actual Mac saved detailed receipt and read-only guard\n"
    "PASS: actual Mac store legacy duplicate repair, multi-role native PDF one row, repeated sync, "
    "deletion-only save/reopen and undo\n";

using Variable = test::ScopedVariable;

// Each run gets a temporary folder of its own, so that what it leaves there can be seen.
struct Sandbox {
    QTemporaryDir temp;
    Variable tmpdir{"TMPDIR", temp.path().toLocal8Bit()};
    Variable artifacts;

    explicit Sandbox(const QByteArray &artifactFolder = {}) : artifacts("ZURIRE_HALVO_VERIFY_DIR", artifactFolder) {}
    QStringList leftovers() const { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

struct Outcome {
    std::string output;
    std::string failure; // empty when the run passed
    std::string domain;
};

Outcome runWith(const PeopleContactCode &code)
{
    Outcome outcome;
    testing::internal::CaptureStdout();
    try {
        PeopleContactVerification::run(code);
    } catch (const DomainFailure &failure) {
        outcome.failure = failure.text();
        outcome.domain = failure.domain();
        EXPECT_EQ(failure.code(), 1);
    }
    outcome.output = testing::internal::GetCapturedStdout();
    return outcome;
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Changes the library stored in a data folder, as a damaged or foreign save would leave it.
void changeStored(const QString &folder, const std::function<void(Library &)> &change)
{
    SyncDatabase database(folder);
    const Library stored = database.read();
    Library changed = stored;
    change(changed);
    database.commitLocal(stored, changed);
}

// Runs `action` on the folder of the nth store opened (from 1) in the data folder whose name begins
// with `prefix`; `sub` names a folder inside it ("v1", "v2").
PeopleContactCode onOpen(const QString &prefix, int nth, const std::function<void(const QString &)> &action,
                         const QString &sub = {})
{
    PeopleContactCode code;
    auto counts = std::make_shared<std::map<QString, int>>();
    code.beforeOpen = [=](const QString &folder) {
        const QFileInfo info(folder);
        const QString data = sub.isEmpty() ? info.fileName() : info.dir().dirName();
        if (!data.startsWith(prefix) || (!sub.isEmpty() && info.fileName() != sub))
            return;
        if (++(*counts)[folder] == nth)
            action(folder);
    };
    return code;
}

Project &projectTitled(Library &library, const std::string &title)
{
    for (Project &project : library.projects)
        if (project.title == title)
            return project;
    throw std::runtime_error("no project " + title);
}

using Render = std::function<std::string(const Project &, const CallSheet &, bool)>;

// The real call-sheet PDF of a changed project or sheet, in the given run only.
PeopleContactCode renderChanged(const std::string &title, const std::function<void(Project &, CallSheet &, bool)> &change)
{
    PeopleContactCode code;
    code.render = [title, change](const Project &project, const CallSheet &sheet, bool english) {
        Project p = project;
        CallSheet s = sheet;
        if (project.title == title)
            change(p, s, english);
        return CallSheetDocument::render(p, s, english);
    };
    return code;
}

} // namespace

// On the program's own code every expectation holds, the four PDFs land in a missing artefact
// folder and carry the contact and day details, and nothing stays in the temporary folder.
TEST(PeopleContactVerification, PassesAndKeepsItsPdfs)
{
    QTemporaryDir artifacts;
    const QString folder = artifacts.filePath(QStringLiteral("not/yet/there"));
    const Sandbox sandbox(folder.toLocal8Bit());
    const Outcome outcome = runWith(PeopleContactCode{});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.output, contactsLine + reconciliationLines);
    EXPECT_EQ(sandbox.leftovers(), QStringList());

    for (const char *language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        const QString contacts = pdfText(folder + QStringLiteral("/person-contacts-") + QLatin1String(language) + QStringLiteral(".pdf"));
        for (const char *wanted : {"director@example.test", "halvo@example.test", "cast@example.test", "555-0111", "Day-only note"})
            EXPECT_TRUE(contacts.contains(QLatin1String(wanted))) << wanted;
        const QString people = pdfText(folder + QStringLiteral("/people-sync-roles-") + QLatin1String(language) + QStringLiteral(".pdf"));
        EXPECT_EQ(people.count(QStringLiteral("UniquePersonExample")), 1);
        EXPECT_TRUE(people.contains(QStringLiteral("06:30")) && people.contains(QStringLiteral("Day-only preserved note")));
    }
}

// Without an artefact folder nothing is written anywhere the run can be seen to write.
TEST(PeopleContactVerification, WritesNoPdfWithoutArtefactFolder)
{
    const Sandbox sandbox;
    const Outcome outcome = runWith(PeopleContactCode{});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(sandbox.leftovers(), QStringList());
}

// A broken guarantee in the saved, restored, synced or printed details ends the run with its text,
// after the PASS lines of what held, and still leaves nothing in the temporary folder.
TEST(PeopleContactVerification, BrokenGuaranteeIsReportedByItsText)
{
    const auto dropCastEmail = [](const QString &folder) {
        changeStored(folder, [](Library &library) {
            std::vector<CastMember> cast = projectTitled(library, "Synthetic contacts").cast();
            cast[0].setEmail("");
            projectTitled(library, "Synthetic contacts").setCast(cast);
        });
    };
    const auto seedProject = [](const QString &folder) {
        Library library;
        library.projects.push_back(Project::make("Already here"));
        test::writeLibrary(folder, library);
    };
    PeopleContactCode quietSync;
    quietSync.syncPeople = [](CallSheet &, const Project &, bool) { return CallSheetSyncResult{}; };
    PeopleContactCode notesFromProject;
    notesFromProject.syncPeople = [](CallSheet &sheet, const Project &project, bool english) {
        const CallSheetSyncResult result = syncProjectPeople(sheet, project, english);
        for (CallSheetPerson &row : sheet.people)
            if (row.sourceID && row.sourceID == project.halvo()[0].id)
                row.notes = project.halvo()[0].notes();
        return result;
    };
    PeopleContactCode notPdf;
    notPdf.render = [](const Project &, const CallSheet &, bool) { return std::string("not a PDF"); };

    struct Case {
        const char *fault;
        PeopleContactCode code;
        std::string domain, failure, output;
        bool rolePdfs = false; // whether the reconciliation PDFs held their checks and were kept
    };
    const Case cases[] = {
        {"the reopened store reads a contact the save lost", onOpen("PeopleContacts-", 2, dropCastEmail),
         "PeopleContacts", "Reopen lost contacts or call-sheet source links", ""},
        {"the version 1 restore finds a record too many", onOpen("PeopleContacts-", 1, seedProject, "v1"),
         "PeopleContacts", "Contact backup lost details or duplicated records", ""},
        {"the version 2 restore finds a record too many", onOpen("PeopleContacts-", 1, seedProject, "v2"),
         "PeopleContacts", "Contact backup lost details or duplicated records", ""},
        {"the sheet sync leaves the project's new phone out", quietSync,
         "PeopleContacts", "Project sync lost daily arrangements or did not update phone", ""},
        {"the sheet sync overwrites the day's note", notesFromProject,
         "PeopleContacts", "Project sync lost daily arrangements or did not update phone", ""},
        {"the PDF is unreadable", notPdf, "PeopleContacts", "Contact PDF omitted director@example.test", ""},
        {"the PDF leaves out the staff e-mail",
         renderChanged("Synthetic contacts", [](Project &, CallSheet &s, bool) { s.people[1].setEmail(""); }),
         "PeopleContacts", "Contact PDF omitted halvo@example.test", ""},
        {"only the English PDF leaves out the day's note",
         renderChanged("Synthetic contacts", [](Project &, CallSheet &s, bool english) {
             if (english)
                 s.people[1].notes.clear();
         }),
         "PeopleContacts", "Contact PDF omitted Day-onlynote", ""},
        {"the reopened store loses one of the person's roles",
         onOpen("PeopleSyncRoles-", 2, [](const QString &folder) {
             changeStored(folder, [](Library &library) {
                 Project &p = projectTitled(library, "Synthetic people sync");
                 std::vector<HalvoMember> staff = p.halvo();
                 staff[0].setSelectedRoles({HalvoRole::cinematographer});
                 p.setHalvo(staff);
             });
         }),
         "PeopleSyncRoles", "Reopen lost deduplicated multi-role person", contactsLine},
        {"the PDF lists the merged person twice",
         renderChanged("Synthetic people sync", [](Project &, CallSheet &s, bool) {
             CallSheetPerson copy = s.people[0];
             copy.id = Uuid::random();
             s.people.push_back(copy);
         }),
         "PeopleSyncRoles", "Mac exported duplicate person", contactsLine},
        {"the PDF drops the kept call time",
         renderChanged("Synthetic people sync", [](Project &, CallSheet &s, bool) { s.people[0].callTime.clear(); }),
         "PeopleSyncRoles", "Mac reconciliation lost daily details", contactsLine},
        {"the removed row comes back after reopening",
         onOpen("PeopleSyncRoles-", 3, [](const QString &folder) {
             changeStored(folder, [](Library &library) {
                 Project &p = projectTitled(library, "Synthetic people sync");
                 std::vector<CallSheet> sheets = p.callSheets();
                 sheets[0].people.push_back(CallSheetPerson::make());
                 p.setCallSheets(sheets);
             });
         }),
         "PeopleSyncRoles", "Deletion-only Mac sync did not persist", contactsLine, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QTemporaryDir artifacts;
        const Sandbox sandbox(artifacts.path().toLocal8Bit());
        const Outcome outcome = runWith(c.code);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.domain, c.domain);
        EXPECT_EQ(outcome.output, c.output);
        EXPECT_EQ(sandbox.leftovers(), QStringList());
        // A reconciliation PDF is kept only once it held its checks.
        EXPECT_EQ(QFileInfo::exists(artifacts.filePath(QStringLiteral("people-sync-roles-zh.pdf"))), c.rolePdfs);
    }
}

// An artefact folder that cannot be made ends the run as the smoke run's own check would, before
// any PASS line, and the scratch folders still go.
TEST(PeopleContactVerification, UnmakeableArtefactFolderFails)
{
    const Sandbox sandbox("/dev/null/artifacts");
    testing::internal::CaptureStdout();
    EXPECT_THROW(
        try { PeopleContactVerification::run(); } catch (const halvo::verify::Failure &failure) {
            EXPECT_EQ(failure.text(), "Artifact folder could not be created");
            throw;
        },
        halvo::verify::Failure);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sandbox.leftovers(), QStringList());
}

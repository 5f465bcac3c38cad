#include "PeopleContactVerification.h"

#include "DomainFailure.h"
#include "RunSupport.h"

#include "documents/PdfLanguage.h"
#include "store/HalvoStore.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace halvo::verify {

namespace {

// The fixture's e-mail addresses are at a domain reserved for tests.
std::string address(const char *user) { return std::string(user) + "@example.test"; }

struct Check {
    const char *domain;
    void operator()(bool condition, const std::string &broken) const
    {
        if (!condition)
            throw DomainFailure(domain, 1, broken);
    }
};

void pass(const char *line)
{
    std::printf("PASS: %s\n", line);
    std::fflush(stdout);
}

// A data folder under the temporary folder: the prefix and a new identifier.
QString scratchPath(const char *prefix)
{
    return QDir::tempPath() + QLatin1Char('/') + QLatin1String(prefix) + QString::fromStdString(Uuid::random().text());
}

std::unique_ptr<HalvoStore> openStore(const PeopleContactCode &code, const QString &folder)
{
    code.beforeOpen(folder);
    return std::make_unique<HalvoStore>(folder);
}

// The PDF's text with every white space removed; empty when the data is no readable PDF.
QString compactText(const std::string &pdf)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return PdfReadBack::of(pdf).text.remove(space);
}

// Writes a checked PDF into the artefact folder when ZURIRE_HALVO_VERIFY_DIR names one. This run
// comes before the smoke run makes that folder, so it makes it when missing.
void keepPdf(const std::string &pdf, const QString &name)
{
    if (qEnvironmentVariable("ZURIRE_HALVO_VERIFY_DIR").isEmpty())
        return;
    const QString folder = Smoke::artifactFolder();
    makeArtifactFolder(folder);
    writeArtifact(QDir(folder).filePath(name), pdf);
}

QString languageTag(PDFLanguage language) { return QString::fromStdString(language.rawValue()); }

std::optional<CallSheet> firstSheet(const std::optional<Project> &project)
{
    if (!project || project->callSheets().empty())
        return std::nullopt;
    return project->callSheets().front();
}

// ---- Contact details -------------------------------------------------------------------------

void contactFixture(Project &project)
{
    project.setDirectorPhone("555-0100");
    project.setDirectorEmail(address("director"));
    project.setDirectorNotes("Director note 导演备注");
    HalvoMember staff = HalvoMember::make(HalvoRole::cinematographer, "Halvo");
    staff.setPhone("555-0101");
    staff.setEmail(address("halvo"));
    staff.setNotes("Halvo note 剧组备注");
    project.setHalvo({staff});
    CastMember cast = CastMember::make("", "Actor");
    cast.setPhone("555-0102");
    cast.setEmail(address("cast"));
    cast.setNotes("Actor note 演员备注");
    project.setCast({cast});
    project.setCallSheets({newForProject(project, Date::now(), false)});
}

// The sheet's own arrangements for the staff member, new project contact values, then the sheet
// brought in step with the project, all in one edit.
void dayOnlyEdit(const PeopleContactCode &code, Project &project)
{
    std::vector<CallSheet> sheets = project.callSheets();
    if (sheets.empty() || sheets[0].people.size() < 2 || project.halvo().empty())
        return;
    sheets[0].people[1].notes = "Day-only note";
    sheets[0].people[1].callTime = "08:30";
    std::vector<HalvoMember> staff = project.halvo();
    staff[0].setPhone("555-0111");
    staff[0].setNotes("New project note");
    project.setHalvo(staff);
    code.syncPeople(sheets[0], project, false);
    project.setCallSheets(sheets);
}

void backupRoundTrips(const PeopleContactCode &code, HalvoStore &store, const QString &folder, const Check &check)
{
    for (const bool full : {false, true}) {
        const std::string data = store.backups().makeBackupData(full);
        const auto fresh = openStore(code, QDir(folder).filePath(full ? QStringLiteral("v2") : QStringLiteral("v1")));
        fresh->backups().mergeBackupData(data);
        fresh->backups().mergeBackupData(data);
        check(fresh->library() == store.library(), "Contact backup lost details or duplicated records");
    }
}

void contactPdfs(const PeopleContactCode &code, const Project &project, const CallSheet &sheet, const Check &check)
{
    const std::string expected[] = {address("director"), address("halvo"), address("cast"), "555-0111", "Day-onlynote"};
    for (const PDFLanguage language : PDFLanguage::allCases) {
        const std::string pdf = code.render(project, sheet, language.isEnglish());
        keepPdf(pdf, QStringLiteral("person-contacts-") + languageTag(language) + QStringLiteral(".pdf"));
        const QString text = compactText(pdf);
        for (const std::string &wanted : expected)
            check(text.contains(QString::fromStdString(wanted)), "Contact PDF omitted " + wanted);
    }
}

// ---- People reconciliation -------------------------------------------------------------------

void reconciliationFixture(Project &project)
{
    HalvoMember staff = HalvoMember::make(HalvoRole::cinematographer, "UniquePersonExample");
    staff.setSelectedRoles({HalvoRole::cinematographer, HalvoRole::editor});
    staff.setPhone("555-0110");
    staff.setEmail(address("person"));
    project.setHalvo({staff});
    CallSheet sheet = newForProject(project, Date::now(), false);
    if (!sheet.people.empty()) {
        CallSheetPerson legacy = sheet.people.front();
        legacy.id = Uuid::random();
        legacy.sourceID.reset();
        legacy.role = "摄影指导";
        legacy.callTime = "06:30";
        legacy.notes = "Day-only preserved note";
        sheet.people.insert(sheet.people.begin(), legacy);
    }
    project.setCallSheets({sheet});
}

std::size_t peopleRows(const HalvoStore &store, const Uuid &projectID)
{
    const std::optional<CallSheet> sheet = firstSheet(store.project(projectID));
    return sheet ? sheet->people.size() : 0;
}

void reconciledPdfs(const PeopleContactCode &code, const Project &project, const CallSheet &sheet, const Check &check)
{
    for (const PDFLanguage language : PDFLanguage::allCases) {
        const std::string pdf = code.render(project, sheet, language.isEnglish());
        const QString text = compactText(pdf);
        check(text.count(QStringLiteral("UniquePersonExample")) == 1, "Mac exported duplicate person");
        check(text.contains(QStringLiteral("06:30")) && text.contains(QStringLiteral("Day-onlypreservednote")),
              "Mac reconciliation lost daily details");
        keepPdf(pdf, QStringLiteral("people-sync-roles-") + languageTag(language) + QStringLiteral(".pdf"));
    }
}

// The first sync merges the legacy copy and reports it; a second one finds nothing to do.
void firstSyncs(HalvoStore &store, const Uuid &projectID, const Uuid &sheetID, const Check &check)
{
    const std::optional<CallSheetSyncResult> first = store.documents().syncCallSheet(projectID, sheetID);
    check(first && first->merged == 1 && peopleRows(store, projectID) == 1,
          "Actual Mac sync did not repair duplicated legacy person");
    check(!first->details.empty() && first->details.front().before.size() == 2 && first->details.front().linkedLegacy,
          "Saved report lost original merged rows");
    const std::optional<CallSheetSyncResult> again = store.documents().syncCallSheet(projectID, sheetID);
    check(again && again->added == 0 && again->updated == 0 && again->removed == 0 && again->merged == 0,
          "Repeated Mac sync duplicated or rewrote people");
}

// Removing the person and syncing saves the removal; undo brings the row back.
void removalSync(const PeopleContactCode &code, HalvoStore &store, const QString &folder, const Uuid &projectID,
                 const Uuid &sheetID, const CallSheet &kept, const Check &check)
{
    store.updateProject(projectID, [](Project &p) { p.setHalvo({}); });
    check(store.flush(), "Project deletion did not save");
    const std::optional<CallSheetSyncResult> removal = store.documents().syncCallSheet(projectID, sheetID);
    check(removal && removal->removed == 1 && removal->added == 0 && removal->updated == 0,
          "Deletion-only sync did not report removal");
    {
        const auto reopened = openStore(code, folder);
        const std::optional<CallSheet> sheet = firstSheet(reopened->project(projectID));
        check(sheet && sheet->people.empty(), "Deletion-only Mac sync did not persist");
    }
    store.undo();
    const std::optional<CallSheet> restored = firstSheet(store.project(projectID));
    check(restored && restored->people == kept.people, "Undo did not restore removed call-sheet details");
}

void readOnlySync(HalvoStore &store, const Uuid &projectID, const Uuid &sheetID, const Check &check)
{
    const std::optional<Project> before = store.project(projectID);
    store.sharing().updateAccess({viewerAccess(projectID)});
    const std::optional<CallSheetSyncResult> result = store.documents().syncCallSheet(projectID, sheetID);
    check(!result && store.project(projectID) == before, "Read-only sync must not report a saved mutation");
}

void verifyReconciliation(const PeopleContactCode &code)
{
    const Check check{"PeopleSyncRoles"};
    const ScratchFolder folder{scratchPath("PeopleSyncRoles-")};
    const auto store = openStore(code, folder.path);
    const Uuid projectID = store->addProject("Synthetic people sync", "");
    store->updateProject(projectID, reconciliationFixture);
    check(store->flush(), "Fixture save failed");
    const std::optional<CallSheet> fixtureSheet = firstSheet(store->project(projectID));
    check(fixtureSheet.has_value(), "Fixture save failed");
    const Uuid sheetID = fixtureSheet->id;

    firstSyncs(*store, projectID, sheetID, check);
    const std::optional<Project> project = store->project(projectID);
    const std::optional<CallSheet> sheet = firstSheet(project);
    check(sheet && openStore(code, folder.path)->project(projectID) == project,
          "Reopen lost deduplicated multi-role person");
    reconciledPdfs(code, *project, *sheet, check);
    removalSync(code, *store, folder.path, projectID, sheetID, *sheet, check);
    readOnlySync(*store, projectID, sheetID, check);
    pass("actual Mac saved detailed receipt and read-only guard");
    pass("actual Mac store legacy duplicate repair, multi-role native PDF one row, repeated sync, "
         "deletion-only save/reopen and undo");
}

} // namespace

void PeopleContactVerification::run() { run(PeopleContactCode{}); }

void PeopleContactVerification::run(const PeopleContactCode &code)
{
    const Check check{"PeopleContacts"};
    const ScratchFolder folder{scratchPath("PeopleContacts-")};
    const auto saved = openStore(code, folder.path);
    const RestoredLanguage language(*saved);
    const Uuid projectID = saved->addProject("Synthetic contacts", "Director");
    saved->updateProject(projectID, contactFixture);
    check(saved->flush(), "Contact edits did not save");

    const auto store = openStore(code, folder.path);
    check(store->project(projectID) == saved->project(projectID), "Reopen lost contacts or call-sheet source links");
    backupRoundTrips(code, *store, folder.path, check);

    const char *daily = "Project sync lost daily arrangements or did not update phone";
    store->updateProject(projectID, [&code](Project &p) { dayOnlyEdit(code, p); });
    const std::optional<Project> project = store->project(projectID);
    const std::optional<CallSheet> sheet = firstSheet(project);
    check(sheet && sheet->people.size() > 1, daily);
    const CallSheetPerson &row = sheet->people[1];
    check(row.phone == "555-0111" && row.notes == "Day-only note" && row.callTime == "08:30", daily);
    contactPdfs(code, *project, *sheet, check);
    pass("director/halvo/cast phone-email-notes save/reopen, actual v1/v2 restore, call-sheet sync preserves "
         "daily edits and bilingual native PDF");
    verifyReconciliation(code);
}

} // namespace halvo::verify

#include "SmokeRecordChecks.h"

#include "RunSupport.h"
#include "Verification.h"

#include "RelatedFileAccess.h"
#include "callsheet/CallSheetPeopleSync.h"
#include "store/HalvoStore.h"
#include "sync/Backup.h"
#include "sync/Merge.h"

#include <QDir>
#include <QFileInfo>

namespace halvo::verify {

namespace access = pages::RelatedFileAccess;

namespace {

constexpr const char *paragraphNote = "第一段：演员回头准确。\n\n第二段：声音需要补录。\nEnglish paragraph preserved.";

RelatedFile referenceFile(const QString &path)
{
    RelatedFile file;
    file.id = Uuid::random();
    file.kind = RelatedFileKind::file;
    file.name = QFileInfo(path).fileName().toStdString();
    file.location = QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString();
    file.bookmark = access::bookmark(path);
    return file;
}

// Checks 1 and 2: the reference resolves, and listing its folder finds it.
RelatedFile referenceChecks(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("reference.txt"));
    writeArtifact(path, "Related file test\nOriginal is preserved.");
    const RelatedFile file = referenceFile(path);
    const QUrl url = access::resolve(file);
    check(url.isValid() && QFileInfo(url.toLocalFile()).fileName() == QStringLiteral("reference.txt"),
          "File bookmark did not resolve");
    const QString target = QFileInfo(path).canonicalFilePath();
    bool found = false;
    for (const access::Entry &entry : access::children(folder))
        found = found || QFileInfo(entry.path).canonicalFilePath() == target;
    check(found, "Folder browsing missed reference");
    return file;
}

std::size_t relatedCount(const HalvoStore &store, const Uuid &projectID)
{
    const auto project = store.project(projectID);
    check(project.has_value(), "Smoke project missing");
    return project->relatedFiles().size();
}

// Checks 3 to 6: the reference is saved, reopened, removed without touching the file, restored.
Uuid referenceStoreChecks(HalvoStore &store, const QString &folder, const RelatedFile &file)
{
    const Uuid projectID = store.addProject("候车室 · 验证项目", "测试导演");
    store.updateProject(projectID, [](Project &p) {
        p.setHalvo({HalvoMember::make(HalvoRole::cinematographer, "测试摄影"),
                    HalvoMember::make(HalvoRole::custom, "测试人员", "水下摄影")});
    });
    store.updateProject(projectID, [&](Project &p) { p.attach(file); });
    check(store.flush(), "Reference save failed");
    {
        const HalvoStore reopened(folder);
        const auto project = reopened.project(projectID);
        check(project && project->relatedFiles().size() == 1, "Reference reopen failed");
    }
    store.checkpoint();
    store.updateProject(projectID, [](Project &p) { p.setRelatedFiles({}); });
    check(QFileInfo::exists(QString::fromStdString(file.location)), "Removing reference deleted original");
    store.undo();
    check(relatedCount(store, projectID) == 1, "Reference removal undo failed");
    return projectID;
}

void describeShot(Shot &s)
{
    s.title = "她在窗前回头";
    s.description = "听见广播，回头。停两秒。";
    s.framing = "中近景";
    s.movement = "缓慢推近";
    s.parameters.set("iso", "800");
    s.parameters.set("manufacturer", "ZEISS");
    s.parameters.set("focal", "50 mm");
    s.scheduledAt = Date::now();
    s.durationMinutes = 17;
    s.strokes = {Stroke::make({Point{0.1, 0.1}, Point{0.9, 0.7}})};
}

void addCastAndSheet(Project &p)
{
    p.setCast({CastMember::make("旅客", "演员甲")});
    CallSheet sheet = CallSheet::make(Date::now());
    sheet.set("address", "示例街道 123 号\n北门入场");
    sheet.set("generalCall", "07:15");
    addProjectPeople(sheet, p, false);
    p.setCallSheets({sheet});
}

void describeFirstTake(HalvoTake &t)
{
    t.notes = paragraphNote;
    t.cameraFile = "A001_C001.mov\nB001_C001.mov";
    t.mixerFile = "S01_T01.wav";
    t.result = TakeResult::good;
    t.stars = 5;
}

std::optional<HalvoTake> takeOfAct(const HalvoStore &store, const SmokeProduction &p, const Uuid &takeID)
{
    const auto act = store.act(p.project, p.act);
    check(act.has_value(), "Smoke act missing");
    for (const Shot &shot : act->shots)
        if (shot.id == p.shot)
            for (const HalvoTake &take : shot.takes)
                if (take.id == takeID)
                    return take;
    return std::nullopt;
}

// Check 7's fixture: the act, the shot with its fields, the cast, the call sheet and two takes.
Uuid buildShotAndTakes(HalvoStore &store, SmokeProduction &p)
{
    p.act = store.addAct(p.project);
    store.checkpoint();
    p.shot = store.addShot(p.project, p.act, std::nullopt);
    store.updateShot(p.project, p.act, p.shot, describeShot);
    const auto shot = store.shot(p.project, p.act, p.shot);
    check(shot.has_value(), "Smoke shot missing");
    store.recordDefaults(p.project, shot->parameters);
    store.updateProject(p.project, addCastAndSheet);
    store.checkpoint();
    p.take = store.addTake(p.project, p.act, p.shot);
    store.updateTake(p.project, p.act, p.shot, p.take, describeFirstTake);
    store.checkpoint();
    return store.addTake(p.project, p.act, p.shot);
}

// Checks 7 to 11: a new take starts clean, a good take completes the shot, notes survive reopening.
void takeChecks(HalvoStore &store, SmokeProduction &p)
{
    const Uuid second = buildShotAndTakes(store, p);
    const auto fresh = takeOfAct(store, p, second);
    check(fresh && fresh->notes.empty(), "New take notes leaked");
    const auto again = takeOfAct(store, p, second);
    check(again && again->cameraFile.empty(), "New take filenames leaked");
    const auto shot = store.shot(p.project, p.act, p.shot);
    check(shot && shot->complete(), "Good take completion");
    store.flush();
    check(!store.notices().error().has_value(), "Store error");
    const HalvoStore reopened(p.folder);
    const auto kept = reopened.take(p.project, p.act, p.shot, p.take);
    check(kept && kept->notes == p.note, "Reopen paragraphs");
}

} // namespace

SmokeProduction::SmokeProduction() = default;
SmokeProduction::SmokeProduction(SmokeProduction &&) noexcept = default;
SmokeProduction &SmokeProduction::operator=(SmokeProduction &&) noexcept = default;
SmokeProduction::~SmokeProduction() = default;

void SmokeRecordChecks::backupAndMerge(const Library &library)
{
    const HalvoBackup decoded = HalvoBackup::decode(HalvoBackup::make(library, {}).encode());
    check(decoded.library == library, "Backup roundtrip");
    Library incoming = decoded.library;
    check(!incoming.projects.empty() && !incoming.projects[0].acts.empty()
              && !incoming.projects[0].acts[0].shots.empty() && !incoming.projects[0].acts[0].shots[0].takes.empty(),
          "Smoke take missing");
    incoming.projects[0].acts[0].shots[0].takes[0].notes = "另一台设备的不同内容";
    Library current = library;
    check(Merge::apply(incoming, current).conflicts == 1, "Merge conflict");
}

SmokeProduction SmokeRecordChecks::run(const QString &folder)
{
    SmokeProduction p;
    p.folder = folder;
    p.note = paragraphNote;
    if (!QDir().mkpath(folder))
        throw Failure("Smoke folder could not be created");
    const RelatedFile file = referenceChecks(folder);
    p.store = std::make_unique<HalvoStore>(folder);
    p.project = referenceStoreChecks(*p.store, folder, file);
    takeChecks(*p.store, p);
    backupAndMerge(p.store->library());
    return p;
}

} // namespace halvo::verify

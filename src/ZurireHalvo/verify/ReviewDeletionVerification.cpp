#include "ReviewDeletionVerification.h"

#include "RunSupport.h"

#include "callsheet/CallSheetSites.h"
#include "model/Codec.h"
#include "model/Records.h"
#include "store/HalvoStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace halvo::verify {

namespace {

const char *const demoTitle = "版本预览演示 · Demo production";
const char *const openingLine = "同一段开场 / Shared opening";
const char *const endingLine = "同一段结尾 / Shared ending";

std::string accountID() { return Codec::stableID("ZurireHalvo.Synthetic.SyncReview.Account.v1").text(); }

Shot demoShot(const char *code, const char *title) { return Shot::make(code, title, Parameters()); }

CallSheet demoCallSheet()
{
    CallSheet sheet = CallSheet::make(Date::now());
    sheet.date = Date{816004800};
    const Uuid site = addSite(sheet);
    sheet.set(siteKey(sheet, site, "name"), "B 场地 · Stage B");
    sheet.set(siteKey(sheet, site, "address"), "100 Fictional Stage Lane");
    sheet.set(siteKey(sheet, site, "hospitalSource"), "Apple Maps · 2026-11-09 17:52");
    return sheet;
}

Project demoProject()
{
    Project project = Project::make(demoTitle);
    Act act = Act::make("第一幕 · Interior");
    Shot first = demoShot("07", "窗边对话 · At the window");
    first.newTake();
    first.takes[0].notes = std::string(openingLine) + "\n原来的动作 / Original action\n" + endingLine;
    first.strokes = {Stroke::make({{0.2, 0.3}, {0.4, 0.6}, {0.7, 0.3}})};
    act.shots = {first, demoShot("08", "反打 · Reverse"), demoShot("09", "收尾 · Closing")};
    project.acts = {act};
    project.setHalvo({HalvoMember::make(HalvoRole::cinematographer, "Alex Example")});
    project.setCast({CastMember::make("角色 A", "Actor Example")});
    project.setCallSheets({demoCallSheet()});
    return project;
}

// The base library with one device's take note, hospital source and shot order.
Library deviceVersion(const Library &base, const char *middleLine, const char *source, int swapAt)
{
    Library version = base;
    Project &project = version.projects[0];
    Act &act = project.acts[0];
    act.shots[0].takes[0].notes = std::string(openingLine) + "\n" + middleLine + "\n" + endingLine;
    std::vector<CallSheet> sheets = project.callSheets();
    for (auto &[key, value] : sheets[0].fields)
        if (key.ends_with("hospitalSource"))
            value = source;
    project.setCallSheets(sheets);
    std::swap(act.shots[swapAt], act.shots[swapAt + 1]);
    return version;
}

} // namespace

std::unique_ptr<HalvoStore> SyncReviewFixture::make(const QString &root)
{
    auto first = std::make_unique<HalvoStore>(root);
    if (!first->library().projects.empty())
        return first;
    Library base;
    base.projects = {demoProject(), Project::make("保留项目 · Keep this project")};
    const std::set<Uuid> projects{base.projects[0].id, base.projects[1].id};
    SyncDatabase &database = *first->database();
    database.commitLocal(Library(), base);
    const std::string account = accountID();
    database.enable(account, projects);
    const auto seeded = database.operations(account);
    auto incoming = SyncGraph::changes(
        base, deviceVersion(base, "停顿两秒 / Hold for two seconds", "Apple Maps · 2026-11-09 18:33", 0), seeded,
        Codec::stableID("Synthetic Mac"), projects);
    const auto phone = SyncGraph::changes(
        base, deviceVersion(base, "转身后停顿 / Pause after the turn", "Apple Maps · 2026-11-11 09:15", 1), seeded,
        Codec::stableID("Synthetic phone"), projects);
    incoming.insert(incoming.end(), phone.begin(), phone.end());
    const SyncProjection projection = database.accept(account, incoming, 1000, base);
    first->setLibrary(projection.library);
    first.reset();

    auto store = std::make_unique<HalvoStore>(root);
    store->syncStatus().setAccount(account);
    store->syncStatus().refreshConflicts();
    store->syncStatus().setState("conflict");
    return store;
}

namespace {

void expect(bool condition, const char *broken)
{
    if (!condition)
        throw ReviewDeletionVerification::Failure(broken);
}

std::set<Uuid> recordIDs(const Library &library)
{
    std::set<Uuid> ids;
    for (const auto &[id, record] : SyncGraph::flatten(library))
        ids.insert(id);
    return ids;
}

// The notes of the project's first take, in act, shot and take order.
std::optional<std::string> firstTakeNotes(const Project &project)
{
    for (const Shot &shot : project.shots())
        if (!shot.takes.empty())
            return shot.takes[0].notes;
    return std::nullopt;
}

bool resolvedOffline(HalvoStore &store, const Uuid &project, const SyncConflict &conflict, const SyncValue &chosen)
{
    if (store.notices().error())
        return false;
    for (const SyncConflict &left : store.syncStatus().conflicts())
        if (left.id() == conflict.id())
            return false;
    const auto now = store.project(project);
    return now && chosen.is_string() && firstTakeNotes(*now) == chosen.get<std::string>();
}

bool logStillHolds(SyncDatabase &database, const std::string &account, const std::vector<SyncOperation> &earlier)
{
    std::set<Uuid> ids;
    for (const SyncOperation &operation : database.operations(account))
        ids.insert(operation.id);
    return std::ranges::all_of(earlier, [&](const SyncOperation &o) { return ids.contains(o.id); });
}

// The fixture's store with what the checks start from.
struct Review {
    std::unique_ptr<HalvoStore> store;
    Project project;
    std::string account;
    SyncConflict conflict;
    SyncValue chosen;
};

Review startReview(const QString &root)
{
    Review review{SyncReviewFixture::make(root), {}, {}, {}, {}};
    HalvoStore &store = *review.store;
    const auto conflict = std::ranges::find_if(store.syncStatus().conflicts(),
                                               [](const SyncConflict &c) { return c.kind == "take"; });
    // Both projects are made in the same instant, so the demo production is found by its title.
    const auto project = std::ranges::find_if(store.library().projects,
                                              [](const Project &p) { return p.title == demoTitle; });
    expect(project != store.library().projects.end() && conflict != store.syncStatus().conflicts().end()
               && !conflict->variants.empty(),
           "Review fixture has no take version difference");
    review.project = *project;
    review.account = store.syncStatus().account();
    review.conflict = *conflict;
    review.chosen = conflict->variants.back().value;
    return review;
}

void deletionChecks(Review &review, const QString &root, const ReviewDeletionVerification::Steps &steps)
{
    HalvoStore &store = *review.store;
    const Uuid id = review.project.id;
    const Project before = *store.project(id);
    const Library libraryBefore = store.library();
    const auto plan = RecordRemoval::plan(libraryBefore, id, true);
    expect(plan.has_value(), "Review fixture project cannot be planned for deletion");

    expect(steps.remove(store, *plan) && !store.project(id) && store.undoHistory().canUndo(),
           "review/deletion checkpoint 1");
    expect(!HalvoStore(root).project(id), "review/deletion checkpoint 2");
    SyncDatabase &database = *store.database();
    const auto afterDeletion = database.operations(review.account);
    expect(!std::ranges::any_of(SyncGraph::project(afterDeletion).library.projects,
                                [&](const Project &p) { return p.id == id; }),
           "review/deletion checkpoint 3");
    steps.undo(store);
    expect(store.project(id) == before, "review/deletion checkpoint 4");
    const Library rebuilt = SyncGraph::project(database.operations(review.account)).library;
    expect(recordIDs(rebuilt) == recordIDs(libraryBefore) && logStillHolds(database, review.account, afterDeletion),
           "Undo must restore all identities and retain every prior sync operation");
    store.updateProject(id, [](Project &p) { p.notes = "New local work"; });
    const bool flushed = store.flush();
    expect(flushed && !steps.remove(store, *plan) && store.project(id), "review/deletion checkpoint 6");
    store.notices().setError(std::nullopt);
}

void readOnlyCheck(Review &review, const ReviewDeletionVerification::Steps &steps)
{
    HalvoStore &store = *review.store;
    store.sharing().updateAccess({viewerAccess(review.project.id)});
    const auto shots = review.project.shots();
    const auto plan = shots.empty() ? std::nullopt : RecordRemoval::plan(store.library(), shots.front().id, true);
    expect(plan && !steps.remove(store, *plan) && store.project(review.project.id), "review/deletion checkpoint 7");
}

} // namespace

ReviewDeletionVerification::Steps ReviewDeletionVerification::Steps::store()
{
    Steps steps;
    steps.resolve = [](HalvoStore &store, const SyncConflict &conflict, const SyncValue &value) {
        store.cloudLink().resolve(conflict, value, std::nullopt);
    };
    steps.remove = [](HalvoStore &store, const RecordRemoval &plan) {
        return store.deletions().deleteRecord(plan, std::nullopt);
    };
    steps.undo = [](HalvoStore &store) { store.undo(); };
    return steps;
}

void ReviewDeletionVerification::runWith(const Steps &steps)
{
    const ScratchFolder scratch{QDir::tempPath() + QStringLiteral("/Zurire-DeletionCheck-")
                                + QString::fromStdString(Uuid::random().text())};
    Review review = startReview(scratch.path);
    HalvoStore &store = *review.store;
    store.syncStatus().setAccount("");
    steps.resolve(store, review.conflict, review.chosen);
    expect(resolvedOffline(store, review.project.id, review.conflict, review.chosen),
           "Offline version resolution must use the bound account and persist only the chosen field");
    store.syncStatus().setAccount(review.account);
    deletionChecks(review, scratch.path, steps);
    readOnlyCheck(review, steps);
    std::printf("PASS: current Store deletion/cascade/durable reopen/sync tombstones/undo/stale review and "
                "readonly protection\n");
    std::fflush(stdout);
}

void ReviewDeletionVerification::run() { runWith(Steps::store()); }

} // namespace halvo::verify

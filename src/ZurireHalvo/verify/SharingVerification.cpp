#include "SharingVerification.h"

#include "RunSupport.h"

#include "store/HalvoStore.h"
#include "sync/Backup.h"
#include "sync/SharedProjects.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace halvo::verify {

namespace {

struct Fixture {
    Uuid project;
    Uuid act;
    Uuid shot;
};

QByteArray compatibilityFile(const HalvoStore &store)
{
    QFile file(QDir(store.root()).filePath(QStringLiteral("library.json")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Could not read " + file.fileName().toStdString() + ": "
                                 + file.errorString().toStdString());
    return file.readAll();
}

Fixture makeFixture(HalvoStore &store)
{
    Fixture made;
    made.project = store.addProject("Synthetic only · 长标题 shared project", "");
    made.act = store.addAct(made.project);
    made.shot = store.addShot(made.project, made.act, std::nullopt);
    if (!store.flush() || !store.hasDatabase())
        throw SyncStoreError::concurrentEdit();
    return made;
}

std::string viewerDraft()
{
    std::string draft;
    for (int i = 0; i < 500; ++i)
        draft += "Long draft\n\n中文现场笔记 ";
    return draft;
}

// The role handed to the store at each phase; the same share throughout.
struct Share {
    SharedProjectAccess access;

    void hand(HalvoStore &store, const char *role, std::int64_t revision)
    {
        access.role = role;
        access.revision = revision;
        store.sharing().updateAccess({access});
    }
};

bool draftKept(SyncDatabase &database)
{
    for (const SyncRecovery &snapshot : database.recoverySnapshots()) {
        if (snapshot.reason != "permission-draft" || snapshot.library.projects.empty())
            continue;
        const auto shots = snapshot.library.projects.front().shots();
        if (!shots.empty() && shots.front().description.find("Long draft") != std::string::npos)
            return true;
    }
    return false;
}

bool backupNames(HalvoStore &store, const Uuid &project)
{
    const SyncFullBackup backup = SyncFullBackup::decode(store.backups().makeBackupData(true));
    return backup.sharedProjects && std::ranges::find(*backup.sharedProjects, project) != backup.sharedProjects->end();
}

bool editorSaved(const HalvoStore &store, const Fixture &fixture, const std::string &text)
{
    const auto act = store.act(fixture.project, fixture.act);
    if (!act)
        return false;
    return std::ranges::any_of(act->shots,
                               [&](const Shot &shot) { return shot.id == fixture.shot && shot.description == text; });
}

void viewerChecks(HalvoStore &store, const Fixture &fixture, const SharingVerification::Steps &steps, Share &share)
{
    const Library before = store.library();
    const QByteArray fileBefore = compatibilityFile(store);
    share.hand(store, "viewer", 1);
    steps.writeDescription(store, fixture.project, fixture.act, fixture.shot, viewerDraft());
    check(store.library() == before, "Readonly input changed active library");
    check(compatibilityFile(store) == fileBefore, "Readonly input changed active library");
    check(draftKept(*store.database()), "Rejected draft lost");
    store.notices().setError(std::nullopt);
    check(!store.acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::take, fixture.shot)),
          "Viewer creation accepted");
    steps.deleteProject(store, fixture.project);
    check(store.project(fixture.project).has_value(), "Viewer deleted project");
    {
        const auto restarted = steps.reopen(store.root());
        check(!restarted->sharing().canEdit(fixture.project), "Permission cache lost on restart");
    }
    check(backupNames(store, fixture.project), "Shared backup hint missing");
}

void editorAndOwnerChecks(HalvoStore &store, const Fixture &fixture, const SharingVerification::Steps &steps,
                          Share &share)
{
    const std::string editorText = "Editor saved\n\n中文";
    share.hand(store, "editor", 2);
    store.notices().setError(std::nullopt);
    steps.writeDescription(store, fixture.project, fixture.act, fixture.shot, editorText);
    check(store.flush() && editorSaved(store, fixture, editorText), "Editor write failed");
    steps.deleteProject(store, fixture.project);
    check(store.project(fixture.project).has_value(), "Editor deleted entire shared project");
    share.hand(store, "owner", 3);
    store.notices().setError(std::nullopt);
    steps.deleteProject(store, fixture.project);
    check(!store.project(fixture.project).has_value(), "Owner delete blocked");
}

} // namespace

SharingVerification::Steps SharingVerification::Steps::store()
{
    Steps steps;
    steps.writeDescription = [](HalvoStore &store, const Uuid &project, const Uuid &act, const Uuid &shot,
                                const std::string &description) {
        store.updateShot(project, act, shot, [&](Shot &s) { s.description = description; });
    };
    steps.deleteProject = [](HalvoStore &store, const Uuid &project) { store.deletions().deleteProject(project); };
    steps.reopen = [](const QString &root) { return std::make_unique<HalvoStore>(root); };
    return steps;
}

void SharingVerification::run(const Steps &steps)
{
    const ScratchFolder scratch{QDir::tempPath() + QStringLiteral("/HalvoSharingUI-")
                                + QString::fromStdString(Uuid::random().text())};
    HalvoStore store(scratch.path);
    const Fixture fixture = makeFixture(store);
    Share share;
    share.access.sharedID = Uuid::random();
    share.access.projectID = fixture.project;
    share.access.ownerID = Uuid::random();
    share.access.active = true;
    viewerChecks(store, fixture, steps, share);
    editorAndOwnerChecks(store, fixture, steps, share);
    std::printf("PASS: native viewer/removed input recovery, readonly creation/deletion, cached "
                "permissions, editor save, owner-only project deletion, backup hints\n");
    std::fflush(stdout);
}

void SharingVerification::run() { run(Steps::store()); }

} // namespace halvo::verify

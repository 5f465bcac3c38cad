// The window's store reads its data folder on a worker thread: the result must be the folder's
// state exactly as a synchronous load gives it, and nothing may edit, save or commit against the
// empty library shown meanwhile.
#include "StoreFixture.h"

#include "model/Codec.h"
#include "sync/SyncDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <functional>

namespace halvo::test {

namespace {

Library filmLibrary()
{
    Library library;
    Project project = Project::make("Film");
    Act act = Act::make("Act 1");
    act.insertShot(std::nullopt, Parameters(), "Opening");
    project.acts.push_back(std::move(act));
    library.projects.push_back(std::move(project));
    library.projects.push_back(Project::make("Second"));
    return library;
}

void commit(const QString &folder, const Library &library)
{
    SyncDatabase db(folder);
    db.commitLocal(db.read(), library);
}

struct CountingCloud : CloudClient {
    explicit CountingCloud(int *resumes) : resumes(resumes) {}
    void resume() override { ++*resumes; }
    void schedule() override {}
    void suspend() override {}
    void pause() override {}
    void acceptLogin(const CloudLoginSession &) override {}
    void attach(HalvoStore *) override {}
    int *resumes;
};

} // namespace

class BackgroundLoadTest : public StoreTest {
protected:
    std::unique_ptr<HalvoStore> openInBackground(const QString &name = "data")
    {
        return std::make_unique<HalvoStore>(HalvoStore::LoadInBackground{}, folder(name), platform());
    }
    // Returns once the store has taken over what the worker read.
    static bool settle(HalvoStore &store)
    {
        if (!store.loader().running())
            return true;
        QSignalSpy done(&store.loader(), &StoreLoader::runningChanged);
        return done.wait(20000) && !store.loader().running();
    }
};

// Every kind of folder comes out of the worker as the synchronous load leaves it.
TEST_F(BackgroundLoadTest, GivesTheStateOfTheSynchronousLoad)
{
    const Uuid shared = Uuid::random();
    const Library film = filmLibrary(); // the same ids in both folders
    const std::string access = SharedProjectJson::encodeAccessList({accessFor(shared, "viewer")});
    struct Case {
        const char *name;
        std::function<void(const QString &)> prepare;
    };
    const Case cases[] = {
        {"new folder", [](const QString &) {}},
        {"stored library", [&film](const QString &f) { commit(f, film); }},
        {"library.json taken over",
         [&film](const QString &f) {
             QDir().mkpath(f);
             writeFile(QDir(f).filePath("library.json"), Codec::encode(film));
         }},
        {"unreadable store",
         [](const QString &f) {
             QDir().mkpath(f);
             writeFile(QDir(f).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
         }},
        {"blocked by a plain file", [](const QString &f) { writeFile(f, "not a folder"); }},
        {"sharing values",
         [&film, &access, shared](const QString &f) {
             commit(f, film);
             SyncDatabase db(f);
             db.setTransferValue("sharing/access", access);
             db.setTransferValue("sharing/hints", SharedProjectJson::encodeHints({shared}));
             db.setTransferValue("sharing/seen", "{\"" + shared.text() + "\":\"7\"}");
             db.setTransferValue("sharing/overview-date", "1700000000.5");
         }},
        {"broken access list keeps the library",
         [&film](const QString &f) {
             commit(f, film);
             SyncDatabase(f).setTransferValue("sharing/access", "[oops");
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = QStringLiteral("plain%1").arg(n);
        const QString worker = QStringLiteral("worker%1").arg(n++);
        c.prepare(folder(plain));
        c.prepare(folder(worker));
        auto expected = open(plain);
        auto store = openInBackground(worker);
        ASSERT_TRUE(settle(*store));
        EXPECT_EQ(store->library(), expected->library());
        EXPECT_EQ(store->savedLibrary(), expected->savedLibrary());
        EXPECT_EQ(store->notices().error().has_value(), expected->notices().error().has_value());
        EXPECT_EQ(store->loader().failed(), expected->loader().failed());
        EXPECT_EQ(store->saving().failed(), expected->saving().failed());
        EXPECT_EQ(store->hasDatabase(), expected->hasDatabase());
        EXPECT_EQ(store->undoHistory().canUndo(), expected->undoHistory().canUndo());
        EXPECT_EQ(store->sharing().accessList(), expected->sharing().accessList());
        EXPECT_EQ(store->sharing().hints(), expected->sharing().hints());
        EXPECT_EQ(store->sharing().seen(), expected->sharing().seen());
        EXPECT_EQ(store->sharing().overviewDate(), expected->sharing().overviewDate());
        EXPECT_FALSE(store->hasUnsavedChanges());
        EXPECT_EQ(store->root(), folder(worker));
    }
}

TEST_F(BackgroundLoadTest, ShowsNothingUntilTheWholeFolderArrivesAtOnce)
{
    const Library library = filmLibrary();
    commit(folder(), library);
    settings->setValue("HalvoLanguage", "en");
    auto store = openInBackground();
    // Until the event loop hands the result over, the store is loading an empty library; the
    // folder and the preferences are known at once.
    EXPECT_TRUE(store->loader().running());
    EXPECT_EQ(store->library(), Library());
    EXPECT_FALSE(store->hasDatabase());
    EXPECT_EQ(store->root(), folder());
    EXPECT_EQ(store->preferences().language(), "en");

    QSignalSpy loading(&store->loader(), &StoreLoader::runningChanged);
    QSignalSpy libraryChanged(store.get(), &HalvoStore::libraryChanged);
    QSignalSpy saved(store.get(), &HalvoStore::savedLibraryChanged);
    QSignalSpy errors(&store->notices(), &StoreNotices::errorChanged);
    // Whatever a listener reads while the signals go out is the whole folder.
    std::vector<bool> complete;
    QObject::connect(store.get(), &HalvoStore::libraryChanged, store.get(), [&] {
        complete.push_back(store->savedLibrary() == library && store->hasDatabase());
    });
    ASSERT_TRUE(settle(*store));
    EXPECT_EQ(loading.size(), 1);
    EXPECT_EQ(libraryChanged.size(), 1);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(errors.size(), 0);
    EXPECT_EQ(complete, std::vector<bool>{true});
    EXPECT_EQ(store->library(), library);
    EXPECT_TRUE(store->hasDatabase());

    // Later event-loop turns hand over nothing again.
    QCoreApplication::processEvents();
    EXPECT_EQ(loading.size(), 1);
    EXPECT_EQ(libraryChanged.size(), 1);
}

TEST_F(BackgroundLoadTest, FailedLoadArrivesAsTheReadOnlyState)
{
    QDir().mkpath(folder());
    writeFile(QDir(folder()).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
    auto store = openInBackground();
    QSignalSpy errors(&store->notices(), &StoreNotices::errorChanged);
    QSignalSpy readOnly(&store->loader(), &StoreLoader::failedChanged);
    EXPECT_FALSE(store->loader().failed()) << "not known before the worker is done";
    ASSERT_TRUE(settle(*store));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(readOnly.size(), 1);
    EXPECT_TRUE(store->loader().failed());
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->project(store->addProject("Never", "")));
    EXPECT_EQ(readFile(QDir(folder()).filePath("halvo-store.sqlite")), std::string(4096, 'x'));
}

// An operation called before the hand-over waits for the load and then acts on the folder's
// library: nothing is dropped, and nothing empty is saved over the stored projects.
TEST_F(BackgroundLoadTest, OperationsDuringTheLoadWaitForIt)
{
    const Library library = filmLibrary();
    const Project &film = library.projects[0];
    const Act &act = film.acts[0];
    const Shot &shot = act.shots[0];
    struct Case {
        const char *name;
        std::function<void(HalvoStore &)> operation;
        std::function<void(const Library &)> check; // on the library the folder then holds
    };
    const Case cases[] = {
        {"edit of a stored project",
         [&](HalvoStore &s) { s.updateProject(film.id, [](Project &p) { p.title = "Renamed"; }); },
         [&](const Library &l) {
             ASSERT_EQ(l.projects.size(), 2u);
             EXPECT_EQ(l.projects[0].title, "Renamed");
         }},
        {"edit of a stored shot",
         [&](HalvoStore &s) { s.updateShot(film.id, act.id, shot.id, [](Shot &x) { x.title = "Close"; }); },
         [&](const Library &l) { EXPECT_EQ(l.projects[0].acts[0].shots[0].title, "Close"); }},
        {"new project",
         [](HalvoStore &s) { s.addProject("Third", ""); },
         [](const Library &l) {
             ASSERT_EQ(l.projects.size(), 3u);
             EXPECT_EQ(l.projects[2].title, "Third");
         }},
        {"new act in a stored project",
         [&](HalvoStore &s) { s.addAct(film.id); },
         [](const Library &l) { EXPECT_EQ(l.projects[0].acts.size(), 2u); }},
        {"save", [](HalvoStore &s) { EXPECT_TRUE(s.flush()); },
         [&](const Library &l) { EXPECT_EQ(l, library); }},
        {"library replaced whole",
         [](HalvoStore &s) {
             Library replacement;
             replacement.projects.push_back(Project::make("Replacement"));
             s.setLibrary(replacement);
         },
         [](const Library &l) {
             ASSERT_EQ(l.projects.size(), 1u);
             EXPECT_EQ(l.projects[0].title, "Replacement");
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("data%1").arg(n++);
        commit(folder(name), library);
        {
            auto store = openInBackground(name);
            ASSERT_TRUE(store->loader().running());
            c.operation(*store);
            EXPECT_FALSE(store->loader().running());
            EXPECT_TRUE(store->flush());
            c.check(store->library());
        }
        c.check(SyncDatabase(folder(name)).read());
    }
}

TEST_F(BackgroundLoadTest, DeletionRequestDuringTheLoadFindsTheStoredRecord)
{
    const Library library = filmLibrary();
    commit(folder(), library);
    auto store = openInBackground();
    store->deletions().request(library.projects[0].acts[0].id);
    ASSERT_TRUE(store->deletions().pending());
    EXPECT_EQ(store->deletions().pending()->title, "Act 1");
}

TEST_F(BackgroundLoadTest, CloudStartsOnlyOnceTheFolderIsRead)
{
    int resumes = 0;
    int made = 0;
    StorePlatform p = platform();
    p.cloudFactory = [&](HalvoStore &) -> std::unique_ptr<CloudClient> {
        ++made;
        return std::make_unique<CountingCloud>(&resumes);
    };
    commit(folder("good"), filmLibrary());
    {
        HalvoStore store(HalvoStore::LoadInBackground{}, folder("good"), p);
        store.cloudLink().start();
        EXPECT_EQ(made, 0);
        ASSERT_TRUE(settle(store));
        QCoreApplication::processEvents(); // the start is posted after the hand-over
        EXPECT_EQ(made, 1);
        EXPECT_EQ(resumes, 1);
    }
    QDir().mkpath(folder("broken"));
    writeFile(QDir(folder("broken")).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
    HalvoStore broken(HalvoStore::LoadInBackground{}, folder("broken"), p);
    broken.cloudLink().start();
    ASSERT_TRUE(settle(broken));
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 1) << "a read-only store never starts the client";
}

TEST_F(BackgroundLoadTest, StoreDestroyedDuringTheLoadLeavesTheFolderAlone)
{
    const Library library = filmLibrary();
    commit(folder(), library);
    for (int i = 0; i < 3; ++i)
        openInBackground().reset(); // the hand-over it posted is never delivered
    QCoreApplication::processEvents();
    EXPECT_EQ(SyncDatabase(folder()).read(), library);
    auto store = openInBackground();
    ASSERT_TRUE(settle(*store));
    EXPECT_EQ(store->library(), library);
}

TEST_F(BackgroundLoadTest, FolderlessStoreIsNeverLoading)
{
    const char *old = std::getenv("ZURIRE_HALVO_DATA_DIR");
    const std::optional<std::string> previous = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("ZURIRE_HALVO_DATA_DIR", "", 1);
    HalvoStore store(HalvoStore::LoadInBackground{}, std::nullopt, platform());
    if (previous)
        setenv("ZURIRE_HALVO_DATA_DIR", previous->c_str(), 1);
    else
        unsetenv("ZURIRE_HALVO_DATA_DIR");
    EXPECT_FALSE(store.loader().running());
    EXPECT_TRUE(store.saving().failed());
    ASSERT_TRUE(store.notices().error());
    EXPECT_EQ(*store.notices().error(), StoreText::noDataFolder());
}

} // namespace halvo::test

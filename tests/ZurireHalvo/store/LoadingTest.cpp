#include "StoreFixture.h"

#include "model/Codec.h"
#include "sync/SyncDatabase.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cstdlib>
#include <functional>

namespace halvo::test {

namespace {

Library oneProject(const std::string &title)
{
    Library library;
    library.projects.push_back(Project::make(title));
    return library;
}

// Sets or clears ZURIRE_HALVO_DATA_DIR for one test.
struct DataDirVariable {
    explicit DataDirVariable(const char *value)
    {
        if (const char *old = std::getenv("ZURIRE_HALVO_DATA_DIR"))
            previous = old;
        if (value)
            setenv("ZURIRE_HALVO_DATA_DIR", value, 1);
        else
            unsetenv("ZURIRE_HALVO_DATA_DIR");
    }
    ~DataDirVariable()
    {
        if (previous)
            setenv("ZURIRE_HALVO_DATA_DIR", previous->c_str(), 1);
        else
            unsetenv("ZURIRE_HALVO_DATA_DIR");
    }
    std::optional<std::string> previous;
};

} // namespace

TEST_F(StoreTest, NewFolderCreatesTheLocalStore)
{
    auto store = open();
    EXPECT_FALSE(store->loader().failed());
    EXPECT_FALSE(store->saving().failed());
    EXPECT_FALSE(store->notices().error());
    EXPECT_EQ(store->library(), Library());
    EXPECT_EQ(store->syncStatus().state(), "local");
    EXPECT_EQ(store->preferences().language(), "zh");
    EXPECT_EQ(store->preferences().appearance(), "system");
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath("halvo-store.sqlite")));
}

TEST_F(StoreTest, ExistingLibraryJsonIsTakenOver)
{
    QDir().mkpath(folder());
    const Library library = oneProject("Takeover");
    writeFile(QDir(folder()).filePath("library.json"), Codec::encode(library));
    auto store = open();
    EXPECT_FALSE(store->loader().failed());
    EXPECT_EQ(store->library(), library);
    EXPECT_EQ(store->savedLibrary(), library);
    EXPECT_FALSE(store->hasUnsavedChanges());
}

TEST_F(StoreTest, UnreadableStoreIsReadOnly)
{
    QDir().mkpath(folder());
    writeFile(QDir(folder()).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
    auto store = open();
    EXPECT_TRUE(store->loader().failed());
    EXPECT_FALSE(store->saving().failed());
    ASSERT_TRUE(store->notices().error());
    EXPECT_FALSE(store->flush());
    store->checkpoint();
    EXPECT_FALSE(store->undoHistory().hasOpenStep());
    EXPECT_FALSE(store->undoHistory().canUndo());
    EXPECT_FALSE(store->acceptCreation(HalvoCreationAction::project()));
    const Uuid id = store->addProject("Never", "");
    EXPECT_FALSE(store->project(id));
    // The damaged file is left alone.
    EXPECT_EQ(readFile(QDir(folder()).filePath("halvo-store.sqlite")), std::string(4096, 'x'));
}

TEST_F(StoreTest, FolderBlockedByPlainFileGivesSaveFailed)
{
    writeFile(folder(), "not a folder");
    auto store = open();
    EXPECT_FALSE(store->loader().failed());
    EXPECT_TRUE(store->saving().failed());
    EXPECT_TRUE(store->notices().error());
    EXPECT_FALSE(store->hasDatabase());
    // Edits stay in memory; every save tries the store again and fails visibly.
    const Uuid id = store->addProject("Kept in memory", "");
    EXPECT_TRUE(store->project(id));
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->saving().failed());
}

TEST_F(StoreTest, EmptyDataDirectoryVariableGivesSaveFailedWithoutCrash)
{
    DataDirVariable variable("");
    HalvoStore store(std::nullopt, platform());
    EXPECT_FALSE(store.cloudLink().remembersAccountSpace());
    EXPECT_FALSE(store.loader().failed());
    EXPECT_TRUE(store.saving().failed());
    ASSERT_TRUE(store.notices().error());
    EXPECT_EQ(*store.notices().error(), StoreText::noDataFolder());
    store.addProject("Draft", "");
    EXPECT_FALSE(store.flush());
    EXPECT_NE(store.notices().error()->find("No user data folder"), std::string::npos);
    // Nothing was written into the working directory.
    EXPECT_FALSE(QFileInfo::exists("halvo-store.sqlite"));
}

TEST_F(StoreTest, DataDirectoryVariableIgnoresTheActiveAccount)
{
    DataDirVariable variable(folder("env").toLocal8Bit().constData());
    settings->setValue("HalvoActiveAccount-v1", QString::fromStdString(Uuid::random().text()));
    HalvoStore store(std::nullopt, platform());
    EXPECT_FALSE(store.cloudLink().remembersAccountSpace());
    EXPECT_EQ(store.root(), folder("env"));
}

TEST_F(StoreTest, ActiveAccountDefaultSelectsTheLowerCaseAccountFolder)
{
    DataDirVariable variable(nullptr);
    const Uuid account = Uuid::random();
    settings->setValue("HalvoActiveAccount-v1", QString::fromStdString(account.text()));
    HalvoStore store(std::nullopt, platform());
    EXPECT_TRUE(store.cloudLink().remembersAccountSpace());
    QString expected = QDir(store.baseRoot()).filePath("Accounts/" + QString::fromStdString(account.text()).toLower());
    EXPECT_EQ(store.root(), expected);

    settings->setValue("HalvoActiveAccount-v1", "not-a-uuid");
    HalvoStore base(std::nullopt, platform());
    EXPECT_EQ(base.root(), base.baseRoot());
}

TEST_F(StoreTest, RememberedSharingValuesAreRead)
{
    const Uuid shared = Uuid::random();
    const Uuid hinted = Uuid::random();
    const Uuid seenProject = Uuid::random();
    {
        SyncDatabase db(folder());
        db.setTransferValue("sharing/access",
                            SharedProjectJson::encodeAccessList({accessFor(shared, "viewer")}));
        db.setTransferValue("sharing/hints", SharedProjectJson::encodeHints({hinted}));
        db.setTransferValue("sharing/overview", "{not json");
        db.setTransferValue("sharing/seen",
                            "{\"" + seenProject.text() + "\":\"7\",\"" + Uuid::random().text()
                                + "\":\"-3\",\"nope\":\"5\"}");
        db.setTransferValue("sharing/overview-date", "1700000000.5");
    }
    auto store = open();
    EXPECT_FALSE(store->loader().failed());
    EXPECT_FALSE(store->notices().error());
    ASSERT_EQ(store->sharing().accessList().size(), 1u);
    EXPECT_EQ(store->sharing().accessList()[0].projectID, shared);
    EXPECT_EQ(store->sharing().hints(), std::set<Uuid>{hinted});
    EXPECT_TRUE(store->sharing().overview().empty());
    EXPECT_EQ(store->sharing().seen(), (std::map<Uuid, std::int64_t>{{seenProject, 7}}));
    ASSERT_TRUE(store->sharing().overviewDate());
    EXPECT_DOUBLE_EQ(store->sharing().overviewDate()->unixSeconds(), 1700000000.5);
    EXPECT_FALSE(store->sharing().canEdit(shared));
    EXPECT_FALSE(store->sharing().canEdit(hinted));
}

TEST_F(StoreTest, BrokenAccessListMakesTheStoreReadOnlyWithTheLibraryKept)
{
    const Library library = oneProject("Kept");
    {
        SyncDatabase db(folder());
        db.commitLocal(db.read(), library);
        db.setTransferValue("sharing/access", "[oops");
    }
    auto store = open();
    EXPECT_TRUE(store->loader().failed());
    EXPECT_TRUE(store->notices().error());
    EXPECT_EQ(store->library(), library);
    const Uuid id = library.projects[0].id;
    store->updateProject(id, [](Project &p) { p.title = "changed"; });
    EXPECT_EQ(store->library(), library);
}

TEST_F(StoreTest, PreferencesAreWrittenOnEveryAssignmentAndAnnouncedOnChangeOnly)
{
    auto store = open();
    StorePreferences &preferences = store->preferences();
    QSignalSpy language(&preferences, &StorePreferences::languageChanged);
    QSignalSpy appearance(&preferences, &StorePreferences::appearanceChanged);
    struct Step {
        const char *what;
        std::function<void()> act;
        int languageAnnouncements;
        int appearanceAnnouncements;
        const char *key;
        const char *written;
    };
    const Step steps[] = {
        {"the language it has", [&] { preferences.setLanguage("zh"); }, 0, 0, "HalvoLanguage", "zh"},
        {"another language", [&] { preferences.setLanguage("en"); }, 1, 0, "HalvoLanguage", "en"},
        {"the appearance it has", [&] { preferences.setAppearance("system"); }, 0, 0, "HalvoAppearance", "system"},
        {"another appearance", [&] { preferences.setAppearance("dark"); }, 0, 1, "HalvoAppearance", "dark"},
        {"the same appearance as text", [&] { preferences.setAppearanceText("dark"); }, 0, 0, "HalvoAppearance", "dark"},
        {"a language as text", [&] { preferences.setLanguageText("zh"); }, 1, 0, "HalvoLanguage", "zh"},
    };
    for (const Step &step : steps) {
        settings->remove(step.key);
        language.clear();
        appearance.clear();
        step.act();
        EXPECT_EQ(language.size(), step.languageAnnouncements) << step.what;
        EXPECT_EQ(appearance.size(), step.appearanceAnnouncements) << step.what;
        EXPECT_EQ(settings->value(step.key).toString(), step.written) << step.what;
    }
    preferences.setLanguage("en");
    auto again = open();
    EXPECT_EQ(again->preferences().language(), "en");
    EXPECT_EQ(again->preferences().appearance(), "dark");
}

} // namespace halvo::test

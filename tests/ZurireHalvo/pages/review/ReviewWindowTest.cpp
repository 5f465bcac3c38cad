// The version review from the settings page: the window's store and a second store of the same
// account edit one shot's title through the development backend; the sheet lists the
// difference, previews a version and settles it after confirmation.

#include "CloudTestSupport.h"
#include "AccessibleTree.h"
#include "TestWindow.h"

#include "cloud/AccountSync.h"
#include "cloud/StoreCloudBridge.h"

#include <QQuickItem>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

class ReviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.ok()) << "the development backend did not start";
        writeConfiguration(windowDir.path(), backend.configurationJson());
        TestWindow::Options options;
        options.platform = [this](StorePlatform &p) {
            p.cloudFactory = makeCloudClientFactory(
                folderEnvironment(windowDir.path(), std::make_shared<MemorySessionVault>(), backend.ssl(), {}, "sync.ini"));
        };
        w = std::make_unique<TestWindow>(windowDir.path(), options);
        ASSERT_TRUE(w->firstFrame());
        w->window->resize(1380, 1500);
        other = otherStore();
        const QString email = uniqueEmail("window");
        sync(*other).login(email, password, true);
        ASSERT_TRUE(sync(*other).session()) << other->syncStatus().detail();
        sync(*other).enable();
        project = other->addProject("港口夜戏 Harbour Night", "Lin");
        act = other->addAct(project);
        other->addShot(project, act, std::nullopt);
        shot = other->act(project, act)->shots.at(0).id;
        run(*other);
        w->store().cloudLink().start();
        sync(w->store()).login(email, password, false);
        sync(w->store()).enable();
        run(w->store());
        setTitle(*other, "清晨\nwide harbour");
        setTitle(w->store(), "清晨\nclose on the rope");
        run(*other);
        run(w->store());
        ASSERT_FALSE(w->store().syncStatus().conflicts().empty());
        w->settle();
    }
    std::unique_ptr<HalvoStore> otherStore()
    {
        writeConfiguration(otherDir.path(), backend.configurationJson());
        StorePlatform p;
        p.settings = std::make_shared<QSettings>(otherDir.filePath("defaults.ini"), QSettings::IniFormat);
        p.cloudFactory = makeCloudClientFactory(
            folderEnvironment(otherDir.path(), std::make_shared<MemorySessionVault>(), backend.ssl(), {}, "sync.ini"));
        auto s = std::make_unique<HalvoStore>(otherDir.path(), p);
        s->cloudLink().start();
        return s;
    }
    static HalvoCloudSync &sync(HalvoStore &s) { return *AccountSync(s).client(); }
    static void run(HalvoStore &s)
    {
        ASSERT_TRUE(s.flush());
        sync(s).syncNow(std::nullopt, true);
    }
    void setTitle(HalvoStore &s, const std::string &title)
    {
        s.updateShot(project, act, shot, [&](Shot &sh) { sh.title = title; });
    }
    void click(const QString &name) { ASSERT_TRUE(w->click(name)) << name.toStdString(); }

    // Every control of what is shown has a name, and nothing hidden is exposed.
    void expectAccessible(const char *state)
    {
        std::string faults;
        (void)QTest::qWaitFor([&] {
            faults.clear();
            for (const std::string &fault : accessibilityFaults(w->window))
                faults += fault + "\n";
            return faults.empty();
        }, 2000);
        EXPECT_EQ(faults, "") << state;
    }

    DevBackend backend;
    QTemporaryDir windowDir, otherDir;
    std::unique_ptr<TestWindow> w;
    std::unique_ptr<HalvoStore> other;
    Uuid project, act, shot;
};

TEST_F(ReviewWindow, ReviewPreviewAndSettle)
{
    ASSERT_TRUE(w->shell()->go("settings"));
    w->settle();
    click("sync-review-open");
    QQuickItem *list = w->find("sync-review-list");
    ASSERT_TRUE(list && list->isVisible());
    const SyncConflict conflict = w->store().syncStatus().conflicts().front();
    const QString id = QString::fromStdString(conflict.id());
    ASSERT_TRUE(w->find("sync-conflict-" + id));
    w->grab("review-sheet-zh");
    expectAccessible("the sheet");

    const SyncOperation &first = conflict.variants.front();
    click("sync-preview-" + QString::fromStdString(conflict.kind + "-" + conflict.path + "-" + first.id.text()));
    QQuickItem *close = w->find("sync-preview-close");
    ASSERT_TRUE(close && close->isVisible());
    EXPECT_TRUE(w->find("sync-comparison-1"));
    EXPECT_TRUE(w->find("sync-field-/title"));
    w->grab("review-preview-zh");
    expectAccessible("the preview");
    click("sync-preview-close");

    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    w->settle();
    w->grab("review-sheet-dark-en");
    expectAccessible("the sheet in English");

    const std::string chosen = first.value.get<std::string>();
    click("sync-use-" + QString::fromStdString(first.id.text()));
    ASSERT_TRUE(w->find("sync-review-confirmation-confirm"));
    w->grab("review-confirmation-dark-en");
    expectAccessible("the confirmation");
    click("sync-review-confirmation-confirm");
    EXPECT_EQ(w->store().shot(project, act, shot)->title, chosen);
    EXPECT_TRUE(w->find("sync-review-all-done") && w->find("sync-review-all-done")->isVisible());
    run(w->store());
    run(*other);
    EXPECT_EQ(other->shot(project, act, shot)->title, chosen) << "both stores converge";
}

} // namespace
} // namespace halvo::test

#include "ReviewDeletionVerification.h"

#include "OwnTemporaryFolder.h"

#include "store/HalvoStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace halvo;
using halvo::verify::ReviewDeletionVerification;
using halvo::verify::SyncReviewFixture;
using Steps = ReviewDeletionVerification::Steps;

namespace {

const std::string passLine = "PASS: current Store deletion/cascade/durable reopen/sync tombstones/undo/stale "
                             "review and readonly protection\n";

using Sandbox = test::OwnTemporaryFolder;

struct Outcome {
    std::string output;
    std::string failure;
    std::string printed; // the failure's plain form
};

Outcome runWith(const Steps &steps)
{
    Outcome outcome;
    testing::internal::CaptureStdout();
    try {
        ReviewDeletionVerification::runWith(steps);
    } catch (const ReviewDeletionVerification::Failure &broken) {
        outcome.failure = broken.text();
        outcome.printed = broken.what();
    }
    outcome.output = testing::internal::GetCapturedStdout();
    return outcome;
}

// Changes the shots of the demo production in memory only, past every permission.
void changeShots(HalvoStore &store, const std::function<void(SharedList<Shot> &)> &change)
{
    Library library = store.library();
    for (Project &project : library.projects)
        if (!project.acts.empty())
            change(project.acts[0].shots);
    store.setLibrary(library);
}

Steps resolvingWith(std::function<void(HalvoStore &, const SyncConflict &, const SyncValue &)> resolve)
{
    Steps steps = Steps::store();
    steps.resolve = std::move(resolve);
    return steps;
}

Steps removingWith(std::function<bool(HalvoStore &, const RecordRemoval &)> remove)
{
    Steps steps = Steps::store();
    steps.remove = std::move(remove);
    return steps;
}

Steps undoingWith(std::function<void(HalvoStore &)> undo)
{
    Steps steps = Steps::store();
    steps.undo = std::move(undo);
    return steps;
}

} // namespace

TEST(ReviewDeletionRun, TheStorePassesAndLeavesNothingBehind)
{
    Sandbox sandbox;
    const Outcome outcome = runWith(Steps::store());
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.output, passLine);
    EXPECT_TRUE(sandbox.leftovers().isEmpty()) << sandbox.leftovers().join(u' ').toStdString();
}

TEST(ReviewDeletionRun, TheFixtureHoldsTheDemoProductionWithTakeDifferences)
{
    QTemporaryDir folder;
    const auto store = SyncReviewFixture::make(folder.path());
    ASSERT_EQ(store->library().projects.size(), 2u);
    std::set<std::string> titles;
    for (const Project &project : store->library().projects)
        titles.insert(project.title);
    EXPECT_EQ(titles, (std::set<std::string>{"版本预览演示 · Demo production", "保留项目 · Keep this project"}));
    EXPECT_EQ(store->syncStatus().state(), "conflict");
    EXPECT_FALSE(store->syncStatus().account().empty());
    EXPECT_TRUE(std::ranges::any_of(store->syncStatus().conflicts(), [](const SyncConflict &c) {
        return c.kind == "take" && c.variants.size() >= 2;
    }));

    // A folder that already holds projects is handed back as it is.
    const Library held = store->library();
    const auto again = SyncReviewFixture::make(folder.path());
    EXPECT_EQ(again->library(), held);
}

TEST(ReviewDeletionRun, AStoreThatBreaksAGuaranteeFailsWithIt)
{
    const auto storeRemove = Steps::store().remove;
    const auto storeUndo = Steps::store().undo;
    const struct {
        const char *name;
        Steps steps;
        const char *failure;
    } cases[] = {
        {"the difference is left unresolved",
         resolvingWith([](HalvoStore &, const SyncConflict &, const SyncValue &) {}),
         "Offline version resolution must use the bound account and persist only the chosen field"},
        {"another variant is kept",
         resolvingWith([](HalvoStore &store, const SyncConflict &c, const SyncValue &) {
             store.cloudLink().resolve(c, c.variants.front().value, std::nullopt);
         }),
         "Offline version resolution must use the bound account and persist only the chosen field"},
        {"a deletion reports success and keeps the project",
         removingWith([](HalvoStore &, const RecordRemoval &) { return true; }), "review/deletion checkpoint 1"},
        {"undo brings nothing back", undoingWith([](HalvoStore &) {}), "review/deletion checkpoint 4"},
        {"undo brings the shots back in another order",
         undoingWith([storeUndo](HalvoStore &store) {
             storeUndo(store);
             changeShots(store, [](SharedList<Shot> &shots) { std::swap(shots[0], shots[1]); });
         }),
         "review/deletion checkpoint 4"},
        {"a stale plan is made again before it is applied",
         removingWith([storeRemove](HalvoStore &store, const RecordRemoval &plan) {
             const auto fresh = RecordRemoval::plan(store.library(), plan.record.id, true);
             return fresh && storeRemove(store, *fresh);
         }),
         "review/deletion checkpoint 6"},
        {"a viewer's deletion goes past the store",
         removingWith([storeRemove](HalvoStore &store, const RecordRemoval &plan) {
             if (store.sharing().accessList().empty())
                 return storeRemove(store, plan);
             changeShots(store, [](SharedList<Shot> &shots) { shots.erase(shots.begin()); });
             return true;
         }),
         "review/deletion checkpoint 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const Outcome outcome = runWith(c.steps);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.printed, "failed(\"" + std::string(c.failure) + "\")");
        EXPECT_EQ(outcome.output, "");
        EXPECT_TRUE(sandbox.leftovers().isEmpty()) << sandbox.leftovers().join(u' ').toStdString();
    }
}

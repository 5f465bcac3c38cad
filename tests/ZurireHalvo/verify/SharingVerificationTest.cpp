#include "RunOutcome.h"
#include "SharingVerification.h"

#include "OwnTemporaryFolder.h"

#include "store/HalvoStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace halvo;
using halvo::verify::SharingVerification;

namespace {

const std::string passLine =
    "PASS: native viewer/removed input recovery, readonly creation/deletion, cached permissions, "
    "editor save, owner-only project deletion, backup hints\n";

using Sandbox = test::OwnTemporaryFolder;

// The library with the project changed in memory only, past every permission.
void changeInMemory(HalvoStore &store, const std::function<void(Library &)> &change)
{
    Library library = store.library();
    change(library);
    store.setLibrary(library);
}

// Deletes the project past every permission while the share has the given role.
SharingVerification::Steps forcedDeletionAs(const char *role)
{
    auto steps = SharingVerification::Steps::store();
    steps.deleteProject = [role, storeDelete = steps.deleteProject](HalvoStore &store, const Uuid &project) {
        if (store.sharing().accessList().front().role == role)
            changeInMemory(store, [](Library &l) { l.projects.clear(); });
        else
            storeDelete(store, project);
    };
    return steps;
}

SharingVerification::Steps withWrite(SharingVerification::Steps::WriteDescription write)
{
    auto steps = SharingVerification::Steps::store();
    steps.writeDescription = std::move(write);
    return steps;
}

} // namespace

TEST(SharingRun, TheStorePassesAndLeavesNothingBehind)
{
    Sandbox sandbox;
    const auto [output, failure] = test::outcomeOf([] { SharingVerification::run(); });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(output, passLine);
    EXPECT_TRUE(sandbox.leftovers().isEmpty()) << sandbox.leftovers().join(u' ').toStdString();
}

TEST(SharingRun, AStoreThatBreaksASharingRuleFailsWithIt)
{
    const auto storeWrite = SharingVerification::Steps::store().writeDescription;
    const auto storeDelete = SharingVerification::Steps::store().deleteProject;
    const auto forcedWrite = [](HalvoStore &store, const Uuid &, const Uuid &, const Uuid &,
                                const std::string &text) {
        changeInMemory(store, [&](Library &l) { l.projects.front().acts.front().shots.front().description = text; });
    };
    const struct {
        const char *name;
        SharingVerification::Steps steps;
        const char *failure;
    } cases[] = {
        {"a viewer's edit reaches the live library only", withWrite(forcedWrite),
         "Readonly input changed active library"},
        {"a viewer's edit is dropped without a draft",
         withWrite([](HalvoStore &, const Uuid &, const Uuid &, const Uuid &, const std::string &) {}),
         "Rejected draft lost"},
        {"the viewer's deletion goes through", forcedDeletionAs("viewer"), "Viewer deleted project"},
        {"the editor's deletion goes through", forcedDeletionAs("editor"), "Editor deleted entire shared project"},
        {"the restarted store remembers no sharing",
         [] {
             auto steps = SharingVerification::Steps::store();
             steps.reopen = [](const QString &root) {
                 return std::make_unique<HalvoStore>(QDir(root).filePath(QStringLiteral("elsewhere")));
             };
             return steps;
         }(),
         "Permission cache lost on restart"},
        {"the editor's edit is silently dropped",
         withWrite([storeWrite](HalvoStore &store, const Uuid &p, const Uuid &a, const Uuid &s, const std::string &text) {
             if (text.starts_with("Long draft"))
                 storeWrite(store, p, a, s, text);
         }),
         "Editor write failed"},
        {"the editor's edit is saved altered",
         withWrite([storeWrite](HalvoStore &store, const Uuid &p, const Uuid &a, const Uuid &s, const std::string &text) {
             storeWrite(store, p, a, s, text + " ");
         }),
         "Editor write failed"},
        {"the owner's deletion is refused",
         [storeDelete] {
             auto steps = SharingVerification::Steps::store();
             steps.deleteProject = [storeDelete](HalvoStore &store, const Uuid &project) {
                 if (!store.sharing().accessList().empty() && store.sharing().accessList().front().role != "owner")
                     storeDelete(store, project);
             };
             return steps;
         }(),
         "Owner delete blocked"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const auto [output, failure] = test::outcomeOf([&] { SharingVerification::run(c.steps); });
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(output, "");
        EXPECT_TRUE(sandbox.leftovers().isEmpty()) << sandbox.leftovers().join(u' ').toStdString();
    }
}

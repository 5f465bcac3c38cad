#include "AccountSpaceVerification.h"
#include "RunOutcome.h"

#include "store/HalvoStore.h"
#include "sync/DiskStore.h"
#include "sync/SyncAccountSpace.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace halvo;
using halvo::verify::AccountSpaceVerification;

namespace {

const std::string passLine =
    "PASS: separate account spaces, no automatic copy/rebind, original JSON preserved and original account return\n";

test::RunOutcome runBelow(const QString &root, const AccountSpaceVerification::BeforeStep &beforeStep = {})
{
    return test::outcomeOf([&] { AccountSpaceVerification::run(root, beforeStep); });
}

void emptyLibraryFile(const QString &folder)
{
    DiskStore::write(Library{}, QDir(folder).filePath("library.json"));
}

} // namespace

TEST(AccountSpaceRun, PassesWithTwoSeparateSpaces)
{
    QTemporaryDir root;
    const auto [output, failure] = runBelow(root.path());
    EXPECT_EQ(failure, "");
    EXPECT_EQ(output, passLine);

    // The first space keeps its one project; the other account's space is a folder of its own.
    const Library first = DiskStore::read(QDir(root.path()).filePath("library.json"));
    ASSERT_EQ(first.projects.size(), 1u);
    EXPECT_EQ(first.projects[0].title, "Original account synthetic");
    const QStringList others = QDir(root.path() + "/Accounts").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(others.size(), 1);
    const Library other = DiskStore::read(root.path() + "/Accounts/" + others[0] + "/library.json");
    ASSERT_EQ(other.projects.size(), 1u);
    EXPECT_EQ(other.projects[0].title, "Other account synthetic");
}

TEST(AccountSpaceRun, ABrokenGuaranteeFailsItsStep)
{
    QString base;
    const struct {
        int step;
        std::function<void(HalvoStore &)> fault;
        const char *failure;
    } cases[] = {
        {4, [](HalvoStore &s) { s.addProject("Copied over", ""); }, "New account mixed the original library"},
        {6, [&](HalvoStore &) { emptyLibraryFile(base); }, "Account switch changed original JSON"},
        {8, [](HalvoStore &s) { s.addProject("Extra on return", ""); }, "Return to original account lost its project"},
        {9, [](HalvoStore &s) { emptyLibraryFile(s.root()); }, "Return changed original JSON"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        QTemporaryDir root;
        base = root.path();
        const auto [output, failure] = runBelow(root.path(), [&](int step, HalvoStore &store) {
            if (step == c.step)
                c.fault(store);
        });
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(output, "");
    }
}

#include "SmokeRecordChecks.h"

#include "RunOutcome.h"
#include "TestWindow.h"

#include "store/HalvoStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::verify;

namespace {

class SmokeRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("TMPDIR", temp.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    QTemporaryDir temp;
    test::TestSettings settings;
};

TEST_F(SmokeRecords, BuildTheProductionThroughTheStoreAndLeaveTheReferenceAlone)
{
    const QString folder = temp.filePath(QStringLiteral("HalvoSmoke-records"));
    SmokeProduction production;
    const auto outcome = test::outcomeOf([&] { production = SmokeRecordChecks::run(folder); });
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.output, "");

    QFile reference(QDir(folder).filePath(QStringLiteral("reference.txt")));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(reference.readAll(), QByteArray("Related file test\nOriginal is preserved."));

    // What the later checks rely on is saved: a fresh store reads the same production.
    const HalvoStore reopened(folder);
    const auto project = reopened.project(production.project);
    ASSERT_TRUE(project.has_value());
    EXPECT_EQ(project->title, "候车室 · 验证项目");
    EXPECT_EQ(project->relatedFiles().size(), 1u);
    ASSERT_EQ(project->callSheets().size(), 1u);
    EXPECT_EQ(project->callSheets()[0].people.size(), 4u);
    const auto take = reopened.take(production.project, production.act, production.shot, production.take);
    ASSERT_TRUE(take.has_value());
    EXPECT_EQ(take->notes, production.note);
    EXPECT_EQ(take->result, TakeResult::good);
}

TEST_F(SmokeRecords, FindTheReferenceWhenTheFolderIsReachedThroughALink)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("real")), temp.filePath(QStringLiteral("link"))));
    const QString folder = temp.filePath(QStringLiteral("link/HalvoSmoke-linked"));
    const auto outcome = test::outcomeOf([&] { SmokeRecordChecks::run(folder); });
    EXPECT_EQ(outcome.failure, "");
    EXPECT_TRUE(QFile::exists(temp.filePath(QStringLiteral("real/HalvoSmoke-linked/reference.txt"))));
}

Library oneTakeLibrary(const std::string &notes)
{
    Project project = Project::make("Merge");
    Act act = Act::make("Act");
    Shot shot = Shot::make("S1", "Shot", Parameters{});
    shot.newTake();
    shot.takes[0].notes = notes;
    act.shots.push_back(shot);
    project.acts.push_back(act);
    Library library;
    library.projects = {project};
    return library;
}

TEST_F(SmokeRecords, MergeOfTheChangedCopyKeepsExactlyOneConflict)
{
    struct Case {
        const char *name;
        Library library;
        std::string failure;
    } cases[] = {
        {"notes that differ from the copy's", oneTakeLibrary("第二段：声音需要补录。"), ""},
        {"notes already equal to the copy's", oneTakeLibrary("另一台设备的不同内容"), "Merge conflict"},
        {"no take to change", [] {
             Library library = oneTakeLibrary("");
             library.projects[0].acts[0].shots[0].takes.clear();
             return library;
         }(), "Smoke take missing"},
        {"no project", Library{}, "Smoke take missing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::outcomeOf([&] { SmokeRecordChecks::backupAndMerge(c.library); }).failure, c.failure);
    }
}

} // namespace

#include "RunOutcome.h"
#include "StoreStateVerification.h"

#include "store/HalvoStore.h"
#include "sync/DiskStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace halvo;
using halvo::verify::StoreStateVerification;

namespace {

const std::string passLine =
    "PASS: 100 clean navigations avoid writes; previous snapshot, dirty save and file recovery preserved\n";

test::RunOutcome runBelow(const QString &root, const StoreStateVerification::BeforeRow &beforeRow = {})
{
    return test::outcomeOf([&] { StoreStateVerification::run(root, beforeRow); });
}

QString fileOf(const HalvoStore &store, const char *name)
{
    return QDir(store.root()).filePath(QString::fromLatin1(name));
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const Project &firstProject(const HalvoStore &store)
{
    return store.library().projects.at(0);
}

void retitle(HalvoStore &store)
{
    store.updateProject(firstProject(store).id, [](Project &p) { p.title = "Changed behind the run"; });
}

// A library file that holds no project at all.
void emptyLibraryFile(HalvoStore &store)
{
    DiskStore::write(Library{}, fileOf(store, "library.json"));
}

void previousFile(HalvoStore &store)
{
    overwrite(fileOf(store, "library.json.previous"), "{}");
}

} // namespace

TEST(StoreStateRun, PassesOnTheStoreAndLeavesItsFoldersToTheCaller)
{
    QTemporaryDir root;
    const auto [output, failure] = runBelow(root.path());
    EXPECT_EQ(failure, "");
    EXPECT_EQ(output, passLine);

    const QDir folder(root.path());
    for (const char *phase : {"Working", "ImportRegression", "Blocked", "Corrupt"})
        EXPECT_TRUE(QFileInfo(folder.filePath(QString::fromLatin1(phase))).isDir()) << phase;
    // The blocked folder was written once it was free; the unreadable file kept its bytes.
    EXPECT_EQ(DiskStore::read(folder.filePath("Blocked/library.json")).projects.size(), 1u);
    QFile corrupt(folder.filePath("Corrupt/library.json"));
    ASSERT_TRUE(corrupt.open(QIODevice::ReadOnly));
    EXPECT_EQ(corrupt.readAll(), "invalid JSON");
}

TEST(StoreStateRun, ABrokenGuaranteeFailsItsRowAndStopsThere)
{
    const struct {
        int row;
        std::function<void(HalvoStore &)> fault;
        const char *failure;
    } cases[] = {
        {1, [](HalvoStore &s) { s.updateProject(firstProject(s).id, [](Project &p) { p.defaults.set("iso", ""); }); },
         "New take missed first project default"},
        {2, [](HalvoStore &s) { s.flush(); }, "Unsaved edits incorrectly reported as saved"},
        {4,
         [](HalvoStore &s) {
             s.updateProject(firstProject(s).id, [](Project &p) { p.acts[0].shots[0].takes[0].notes.clear(); });
         },
         "Structure undo erased later notes"},
        {5, retitle, "Successful undo save did not clear dirty state"},
        {7,
         [](HalvoStore &s) {
             retitle(s);
             s.flush();
         },
         "Clean navigation replayed the save indicator"},
        {8, previousFile, "Clean navigation overwrote the previous snapshot"},
        {9,
         [](HalvoStore &s) {
             QFile file(fileOf(s, "library.json"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
         },
         "Clean navigation rewrote the library"},
        {12, emptyLibraryFile, "Navigation lost pending edits"},
        {13, retitle, "Import saved state is stale"},
        {14,
         [](HalvoStore &s) {
             s.updateProject(firstProject(s).id, [](Project &p) { p.director = "Remote"; });
             s.flush();
         },
         "Import erased unsaved text"},
        {16, [](HalvoStore &s) { s.addProject("Duplicate", ""); }, "Repeated import duplicated records"},
        {17, previousFile, "Import overwrote pre-import previous"},
        {20, [](HalvoStore &s) { s.addProject("Left by the failed import", ""); }, "Failed import changed memory"},
        {21, emptyLibraryFile, "Failed import changed disk"},
        {22, previousFile, "Failed import changed previous"},
        {23,
         [](HalvoStore &s) {
             QFile::remove(s.root());
             s.flush();
         },
         "Save failure appeared successful"},
        {24, [](HalvoStore &s) { overwrite(s.root(), "blocked again"); },
         "Save did not recover after storage became writable"},
        {25, retitle, "Recovered save state stayed failed"},
        {26, emptyLibraryFile, "Retry lost pending data"},
        {28, [](HalvoStore &s) { overwrite(fileOf(s, "library.json"), "other bytes"); },
         "Unreadable source data was overwritten"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        QTemporaryDir root;
        int lastRow = 0;
        const auto [output, failure] = runBelow(root.path(), [&](int row, HalvoStore &store) {
            lastRow = row;
            if (row == c.row)
                c.fault(store);
        });
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(lastRow, c.row) << "the run went on past the broken row";
        // The first phase's line is printed before the later phases run.
        EXPECT_EQ(output, c.row > 12 ? passLine : "");
    }
}

TEST(StoreStateRun, AnErrorOfTheCodeUnderTestEndsTheRunUnchanged)
{
    QTemporaryDir root;
    const auto run = [&] {
        StoreStateVerification::run(root.path(), [](int row, HalvoStore &store) {
            if (row == 8)
                QFile::remove(fileOf(store, "library.json.previous"));
        });
    };
    testing::internal::CaptureStdout();
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

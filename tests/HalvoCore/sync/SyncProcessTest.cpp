// Two processes on one store, and a writer killed at random moments.

#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/DiskStore.h"
#include "sync/SyncGraph.h"

#include <QDir>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace halvo;
using namespace halvo::synctest;

namespace {

Library numbered(std::int64_t k)
{
    Library library = sampleLibrary(42, 1);
    library.projects[0].title = std::to_string(k);
    library.projects[0].acts[0].shots[1].takes[0].notes = "note " + std::to_string(k);
    if (k % 3 == 0)
        library.projects[0].acts[1].shots.pop_back();
    return library;
}

template <class Body>
pid_t spawn(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            code = body();
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    return pid;
}

int exitCode(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SyncProcess, AStaleCommitAfterAnotherProcessWroteIsRefused)
{
    QTemporaryDir dir;
    const Library first = numbered(1);
    {
        SyncDatabase store(dir.path());
        store.enable(account, {});
        store.commitLocal(Library(), first);
    }
    const pid_t child = spawn([&] {
        SyncDatabase store(dir.path());
        store.commitLocal(first, numbered(2));
        return 0;
    });
    ASSERT_EQ(exitCode(child), 0);

    SyncDatabase store(dir.path());
    const auto logged = store.operations(account).size();
    expectStoreError([&] { store.commitLocal(first, numbered(3)); }, SyncStoreError::Case::concurrentEdit);
    EXPECT_EQ(store.read(), numbered(2));
    EXPECT_EQ(store.operations(account).size(), logged);

    // And the other way round: this process's store was opened before the other one wrote.
    const pid_t second = spawn([&] {
        SyncDatabase other(dir.path());
        other.commitLocal(numbered(2), numbered(4));
        return 0;
    });
    ASSERT_EQ(exitCode(second), 0);
    expectStoreError([&] { store.commitLocal(numbered(2), numbered(5)); }, SyncStoreError::Case::concurrentEdit);
    EXPECT_EQ(store.read(), numbered(4));
    EXPECT_EQ(SyncGraph::project(store.operations(account)).library, numbered(4));
}

TEST(SyncProcess, AWriterKilledAtAnyMomentLeavesACommittedLibrary)
{
    QTemporaryDir dir;
    {
        SyncDatabase store(dir.path());
        store.enable(account, {});
        store.commitLocal(Library(), numbered(0));
    }
    std::mt19937_64 random(4711);
    std::int64_t last = 0;
    for (int kill = 0; kill < 30; ++kill) {
        const std::int64_t start = last;
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = spawn([&] {
            ::close(progress[0]);
            SyncDatabase store(dir.path());
            Library current = numbered(start);
            for (std::int64_t k = start + 1;; ++k) {
                const Library next = numbered(k);
                store.commitLocal(current, next);
                current = next;
                if (k == start + 1) {
                    const char one = 1;
                    if (::write(progress[1], &one, 1) != 1)
                        return 4;
                    ::close(progress[1]);
                }
            }
            return 0;
        });
        ASSERT_GT(child, 0);
        ::close(progress[1]);
        char byte = 0;
        ASSERT_EQ(::read(progress[0], &byte, 1), 1) << "the writer made no commit";
        ::close(progress[0]);
        // The kill lands anywhere in the commits that follow the first one.
        ::usleep(useconds_t(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        SyncDatabase store(dir.path());
        const Library library = store.read(); // decodes and validates
        const std::int64_t k = std::stoll(library.projects.at(0).title);
        ASSERT_GT(k, last);
        ASSERT_EQ(library, numbered(k)) << "after kill " << kill;
        // The log and the library were committed together.
        ASSERT_EQ(SyncGraph::project(store.operations(account)).library, library) << "after kill " << kill;
        last = k;
    }
    EXPECT_GT(last, 0);
}

TEST(SyncProcess, AWriterOfTheCopyKilledAtAnyMomentLeavesNoFilesBehindAfterTheNextOpen)
{
    QTemporaryDir dir;
    {
        SyncDatabase store(dir.path());
        store.commitLocal(Library(), numbered(0));
        store.writeJSONProjection(numbered(0));
    }
    const QStringList expected = {"halvo-store.sqlite", "halvo-store.sqlite-shm", "halvo-store.sqlite-wal",
                                  "library.json", "library.json.previous"};
    std::mt19937_64 random(815);
    std::int64_t last = 0;
    for (int kill = 0; kill < 20; ++kill) {
        const std::int64_t start = last;
        const pid_t child = spawn([&] {
            SyncDatabase store(dir.path());
            for (std::int64_t k = start + 1;; ++k) {
                store.commitLocal(numbered(k - 1), numbered(k));
                store.writeJSONProjection(numbered(k));
            }
            return 0;
        });
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(2000 + random() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        SyncDatabase store(dir.path());
        last = std::stoll(store.read().projects.at(0).title);
        for (const QString &name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            EXPECT_TRUE(expected.contains(name)) << name.toStdString() << " after kill " << kill;
        // The copy is whole: one of the libraries written, decoded and validated.
        const Library copy = DiskStore::read(QDir(dir.path()).filePath("library.json"));
        EXPECT_EQ(copy, numbered(std::stoll(copy.projects.at(0).title))) << "after kill " << kill;
    }
}

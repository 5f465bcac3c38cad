// Two processes on one store, and a writer killed at random moments.

#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/DiskStore.h"
#include "sync/SyncGraph.h"

#include "model/Codec.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <random>
#include <thread>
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

// Two stores on one folder, as two running copies of the program, saving in turn as fast as they
// can: every copy they write stays their own, so no later copy is refused and no open merges one.
TEST(SyncProcess, TwoStoresSavingAtOnceKeepTheCopyTheirOwn)
{
    QTemporaryDir dir;
    const Library base = numbered(0);
    {
        SyncDatabase store(dir.path());
        store.commitLocal(Library(), base);
        store.writeJSONProjection(base);
    }
    std::atomic<int> refused = 0, saved = 0;
    const auto writer = [&](int id) {
        SyncDatabase store(dir.path());
        for (int k = 0; k < 300; ++k) {
            const Library current = store.read();
            Library next = current;
            next.projects[0].title = "writer " + std::to_string(id) + " save " + std::to_string(k);
            try {
                store.commitLocal(current, next);
            } catch (const SyncStoreError &) {
                continue; // the other one committed first
            }
            try {
                store.writeJSONProjection(next);
                ++saved;
            } catch (const SyncStoreError &) {
                ++refused;
            }
        }
    };
    std::thread a(writer, 1), b(writer, 2);
    a.join();
    b.join();
    EXPECT_EQ(refused, 0) << "copies refused as edited outside, of " << saved + refused;
    SyncDatabase store(dir.path());
    const Library after = store.read();
    ASSERT_EQ(after.projects.size(), 1u) << "a project merged in from the copy";
    EXPECT_EQ(after.projects[0].acts.size(), base.projects[0].acts.size()) << "acts merged in from the copy";
    EXPECT_NO_THROW(store.checkJSONProjection());
}

namespace {

// Runs a body on a thread of its own until it is done or waits for a folder's lock that another
// holds (a step of its own thread): the caller's write goes on from where it stopped only then.
class Intrusion {
public:
    explicit Intrusion(std::function<void()> body)
        : m_thread([this, body = std::move(body)] {
            DiskStore::setStepHook([this](DiskStore::Step step) {
                if (step == DiskStore::Step::waiting)
                    stop();
            });
            try {
                body();
            } catch (...) {
                m_failure = std::current_exception();
            }
            stop();
        })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped; });
    }
    // Rethrows what the body threw.
    void finish()
    {
        m_thread.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void stop()
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace

// One store's save stopped at each step of its compatibility write while another store of the
// folder saves, opens or checks, or a program edits the copy outside: an own copy never looks
// edited outside and an outside edit never looks own, whichever of them ends first.
TEST(SyncProcess, AnythingBetweenTwoStepsOfACompatibilityWriteKeepsTheCopyItsOwnOrForeign)
{
    using DiskStore::Step;
    const Step steps[] = {Step::locking, Step::locked, Step::checked, Step::previousKept,
                          Step::placed, Step::recorded, Step::unlocked};
    const char *stepNames[] = {"locking", "locked", "checked", "previous kept", "placed", "recorded", "unlocked"};
    const Library outside = sampleLibrary(7, 1);
    enum class Kind { save, open, check, outside };
    const struct {
        const char *name;
        Kind kind;
    } intruders[] = {{"another store saves", Kind::save},
                     {"another store opens", Kind::open},
                     {"another store checks", Kind::check},
                     {"a program outside edits the copy", Kind::outside}};
    for (std::size_t s = 0; s < std::size(steps); ++s) {
        for (const auto &intruder : intruders) {
            const std::string where = std::string(intruder.name) + " at " + stepNames[s];
            // Between the check and the rename an outside edit is replaced unseen: no program
            // that does not take the folder's lock can be kept from that.
            const bool beforeCheck = steps[s] == Step::locking || steps[s] == Step::locked;
            if (intruder.kind == Kind::outside && !beforeCheck && steps[s] < Step::placed)
                continue;
            QTemporaryDir dir;
            const QString json = QDir(dir.path()).filePath("library.json");
            {
                SyncDatabase store(dir.path());
                store.commitLocal(Library(), numbered(0));
                store.writeJSONProjection(numbered(0));
            }
            SyncDatabase first(dir.path());
            SyncDatabase second(dir.path());
            first.commitLocal(numbered(0), numbered(1));
            const auto intrude = [&] {
                switch (intruder.kind) {
                case Kind::save:
                    second.commitLocal(numbered(1), numbered(2));
                    second.writeJSONProjection(numbered(2));
                    break;
                case Kind::open:
                    SyncDatabase(dir.path()).read();
                    break;
                case Kind::check:
                    second.checkJSONProjection();
                    break;
                case Kind::outside: {
                    // As an editor saves, taking no lock.
                    QFile file(json + ".outside");
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(QByteArray::fromStdString(Codec::encode(outside)));
                    file.close();
                    ASSERT_EQ(::rename(QFile::encodeName(json + ".outside").constData(),
                                       QFile::encodeName(json).constData()), 0);
                    break;
                }
                }
            };
            std::optional<Intrusion> intrusion;
            DiskStore::setStepHook([&](Step step) {
                if (step == steps[s] && !intrusion)
                    intrusion.emplace(intrude);
            });
            std::optional<SyncStoreError::Case> refused;
            try {
                first.writeJSONProjection(numbered(1));
            } catch (const SyncStoreError &error) {
                refused = error.errorCase();
            }
            DiskStore::setStepHook({});
            ASSERT_TRUE(intrusion) << where;
            EXPECT_NO_THROW(intrusion->finish()) << where;

            if (intruder.kind == Kind::outside) {
                // Seen as an edit outside: refused before the write, and after it by the next
                // check; the next open merges it.
                if (beforeCheck)
                    EXPECT_EQ(refused, SyncStoreError::Case::concurrentEdit) << where;
                else
                    EXPECT_FALSE(refused) << where;
                expectStoreError([&] { first.checkJSONProjection(); }, SyncStoreError::Case::concurrentEdit);
                const Library merged = SyncDatabase(dir.path()).read();
                EXPECT_EQ(merged.projects.size(), 2u) << where;
                continue;
            }
            EXPECT_FALSE(refused) << where;
            const Library stored = intruder.kind == Kind::save ? numbered(2) : numbered(1);
            EXPECT_NO_THROW(first.checkJSONProjection()) << where;
            EXPECT_NO_THROW(second.checkJSONProjection()) << where;
            // The copy is one of the two saves', the store's own: the next open merges nothing.
            const Library copy = DiskStore::read(json);
            EXPECT_TRUE(copy == numbered(1) || copy == stored) << where;
            SyncDatabase reopened(dir.path());
            EXPECT_EQ(reopened.read(), stored) << where;
            EXPECT_NO_THROW(reopened.checkJSONProjection()) << where;
        }
    }
}

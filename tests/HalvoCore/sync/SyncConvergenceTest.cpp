#include "SyncStoreFixture.h"
#include "SyncTestLibrary.h"

#include "sync/SyncGraph.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

using namespace halvo;
using namespace halvo::synctest;

namespace {

// Three stores bound to one account, exchanging operations through a list that stands in for the
// backend: every pushed operation is appended once; pulls deliver any subset in any order.
class Replicas {
public:
    Replicas(const QString &root, std::uint64_t seed) : m_random(seed)
    {
        for (int i = 0; i < 3; ++i) {
            m_stores.push_back(std::make_unique<SyncDatabase>(QDir(root).filePath(QString::number(i))));
            m_editors.emplace_back(seed * 31 + std::uint64_t(i));
        }
        const Library base = sampleLibrary(seed, 2);
        m_stores[0]->commitLocal(Library(), base);
        m_stores[0]->enable(account, ids(base));
        for (int i = 1; i < 3; ++i)
            m_stores[std::size_t(i)]->enable(account, {});
        push(0);
        for (int i = 1; i < 3; ++i)
            pullAll(i);
    }

    SyncDatabase &store(int i) { return *m_stores[std::size_t(i)]; }

    // Field and structure edits of any project; now and then a project added, deleted or
    // brought back.
    void edit(int i)
    {
        SyncDatabase &s = store(i);
        const Library before = s.read();
        Library after = before;
        const int edits = 1 + int(m_random() % 3);
        for (int e = 0; e < edits; ++e)
            editProjects(i, after);
        s.commitLocal(before, after);
    }

    void push(int i)
    {
        SyncDatabase &s = store(i);
        for (;;) {
            const auto pending = s.pending(account, 1 + int(m_random() % 40));
            if (pending.empty())
                return;
            std::vector<Uuid> ids;
            for (const PendingOperation &p : pending) {
                m_server.push_back(SyncOperation::decode(p.text));
                ids.push_back(p.id);
            }
            s.acknowledge(account, ids);
            if (m_random() % 2 == 0)
                return; // a partial push
        }
    }

    // A random subset of everything pushed so far, shuffled, with some operations twice.
    void pullSome(int i)
    {
        std::vector<SyncOperation> batch;
        for (const SyncOperation &op : m_server) {
            if (m_random() % 3 == 0)
                batch.push_back(op);
            if (m_random() % 10 == 0)
                batch.push_back(op);
        }
        deliver(i, std::move(batch));
    }

    void pullAll(int i)
    {
        std::vector<SyncOperation> batch = m_server;
        for (std::size_t k = 0; k < m_server.size() / 5; ++k)
            batch.push_back(m_server[m_random() % m_server.size()]);
        deliver(i, std::move(batch));
    }

    std::size_t serverSize() const { return m_server.size(); }
    std::mt19937_64 &random() { return m_random; }

private:
    void editProjects(int i, Library &library)
    {
        Editor &editor = m_editors[std::size_t(i)];
        auto &projects = library.projects;
        const auto action = m_random() % 8;
        if (action == 0) {
            Project added = project(editor.random(), "Added", int(m_random() % 2));
            // Creation times that tie with each other and fall before or after the others.
            added.createdAt = Date{690000000.0 + double(m_random() % 3)};
            projects.push_back(std::move(added));
        } else if (action == 1 && projects.size() > 1) {
            const std::size_t at = std::size_t(m_random() % projects.size());
            m_removed.push_back(projects[at]);
            projects.erase(projects.begin() + std::ptrdiff_t(at));
        } else if (action == 2 && !m_removed.empty()) {
            const Project back = m_removed.back();
            m_removed.pop_back();
            if (std::none_of(projects.begin(), projects.end(), [&](const Project &p) { return p.id == back.id; }))
                projects.push_back(back);
        } else if (!projects.empty()) {
            editor.edit(projects[std::size_t(m_random() % projects.size())]);
        }
    }

    void deliver(int i, std::vector<SyncOperation> batch)
    {
        std::shuffle(batch.begin(), batch.end(), m_random);
        SyncDatabase &s = store(i);
        s.accept(account, batch, s.cursor(account) + 1, s.read());
    }

    std::mt19937_64 m_random;
    std::vector<std::unique_ptr<SyncDatabase>> m_stores;
    std::vector<Editor> m_editors;
    std::vector<SyncOperation> m_server;
    std::vector<Project> m_removed;
};

std::vector<std::uint64_t> seeds()
{
    if (const char *fixed = std::getenv("HALVO_SYNC_SEED"))
        return {std::strtoull(fixed, nullptr, 10)};
#if defined(__SANITIZE_ADDRESS__)
    return {1, 2}; // about fifty times slower under the sanitizers; the main tree runs all four
#else
    return {1, 2, 3, 4};
#endif
}

// The store's own projection, checked against the generic one of its whole log.
std::vector<SyncConflict> conflictsOf(SyncDatabase &store)
{
    SyncProjection projection = store.projection(account);
    EXPECT_EQ(projection, SyncGraph::project(store.operations(account)));
    return projection.conflicts;
}

} // namespace

TEST(SyncConvergence, ThreeStoresEndEqualWhateverTheDeliveryOrder)
{
    std::size_t conflictsSeen = 0;
    for (const std::uint64_t seed : seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with HALVO_SYNC_SEED=" + std::to_string(seed) + ")");
        QTemporaryDir dir;
        Replicas replicas(dir.path(), seed);
        for (int round = 0; round < 12; ++round) {
            for (int i = 0; i < 3; ++i) {
                const int action = int(replicas.random()() % 4);
                if (action <= 1)
                    replicas.edit(i);
                else if (action == 2)
                    replicas.push(i);
                else
                    replicas.pullSome(i);
            }
        }
        for (int i = 0; i < 3; ++i) {
            while (!replicas.store(i).pending(account, 500).empty())
                replicas.push(i);
        }
        for (int i = 0; i < 3; ++i)
            replicas.pullAll(i);

        const Library library = replicas.store(0).read();
        const std::vector<SyncConflict> conflicts = conflictsOf(replicas.store(0));
        conflictsSeen += conflicts.size();
        for (int i = 1; i < 3; ++i) {
            ASSERT_EQ(replicas.store(i).read(), library) << "store " << i;
            ASSERT_EQ(conflictsOf(replicas.store(i)), conflicts) << "store " << i;
        }

        // Resolving every conflict on one store and exchanging again leaves none anywhere.
        for (int guard = 0; guard < 200; ++guard) {
            const std::vector<SyncConflict> open = conflictsOf(replicas.store(0));
            if (open.empty())
                break;
            const SyncConflict &conflict = open.front();
            SyncValue value = conflict.variants.front().value;
            if (conflict.path == "@delete-edit" || conflict.path == "@deleted")
                value = replicas.random()() % 2 == 0;
            replicas.store(0).resolve(account, conflict, value);
        }
        EXPECT_TRUE(conflictsOf(replicas.store(0)).empty());
        while (!replicas.store(0).pending(account, 500).empty())
            replicas.push(0);
        for (int i = 0; i < 3; ++i)
            replicas.pullAll(i);
        const Library resolved = replicas.store(0).read();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(conflictsOf(replicas.store(i)).empty()) << "store " << i;
            EXPECT_EQ(replicas.store(i).read(), resolved) << "store " << i;
        }
    }
    // The runs exercise conflicts, not only clean merges.
    if (seeds().size() > 1) {
        EXPECT_GT(conflictsSeen, 0u);
    }
    std::printf("conflicts resolved: %zu\n", conflictsSeen);
}

TEST(SyncConvergence, ConcurrentNotesEditsGiveOneConflictHoldingBothTexts)
{
    QTemporaryDir dir;
    Replicas replicas(dir.path(), 77);
    const Library base = replicas.store(0).read();
    const Uuid takeID = base.projects[0].acts[0].shots[1].takes[0].id;
    for (int i = 0; i < 2; ++i) {
        Library edited = replicas.store(i).read();
        edited.projects[0].acts[0].shots[1].takes[0].notes = "notes of " + std::to_string(i);
        replicas.store(i).commitLocal(replicas.store(i).read(), edited);
        replicas.push(i);
        while (!replicas.store(i).pending(account, 500).empty())
            replicas.push(i);
    }
    for (int i = 0; i < 3; ++i)
        replicas.pullAll(i);
    for (int i = 0; i < 3; ++i) {
        const auto conflicts = conflictsOf(replicas.store(i));
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_EQ(conflicts[0].recordID, takeID);
        EXPECT_EQ(conflicts[0].path, "/notes");
        std::set<std::string> texts;
        for (const SyncOperation &variant : conflicts[0].variants)
            texts.insert(variant.value.get<std::string>());
        EXPECT_EQ(texts, (std::set<std::string>{"notes of 0", "notes of 1"}));
        EXPECT_EQ(replicas.store(i).read(), replicas.store(0).read());
        // Full backups keep both versions.
        EXPECT_EQ(replicas.store(i).histories()[0].operations.size(), replicas.serverSize());
    }
}

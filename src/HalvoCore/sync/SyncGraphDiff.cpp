#include "sync/SyncGraph.h"

#include "model/CodecParallel.h"

#include "sync/SyncGraphIndex.h"
#include "sync/SyncGraphRecords.h"

#include <unordered_map>
#include <unordered_set>

namespace halvo::SyncGraph {

namespace {

class Differ {
public:
    explicit Differ(RecordDiff &diff) : m_diff(diff) { }

    void compare(SyncRecord before, SyncRecord after)
    {
        if (!(before == after))
            m_diff.changed.emplace_back(std::move(before), std::move(after));
    }

    template <class T>
    void added(const T &item, const Uuid &projectID, const Uuid &parentID)
    {
        Flattener{m_diff.added}.any(item, projectID, parentID);
    }

    template <class T>
    void removed(const T &item, const Uuid &projectID, const Uuid &parentID)
    {
        std::vector<SyncRecord> records;
        Flattener{records}.any(item, projectID, parentID);
        RecordDiff::Removed entry{std::move(records.front()), {}};
        for (std::size_t i = 1; i < records.size(); ++i)
            entry.subtree.push_back(records[i].id);
        m_diff.removed.push_back(std::move(entry));
    }

    template <class List, class Same>
    void list(const List &before, const List &after, const Uuid &projectID, const Uuid &parentID, Same &&same)
    {
        using T = typename List::value_type;
        std::unordered_map<Uuid, const T *, UuidHash> old;
        old.reserve(before.size());
        for (const T &item : before)
            old.emplace(item.id, &item);
        std::unordered_set<Uuid, UuidHash> kept;
        for (const T &item : after) {
            auto found = old.find(item.id);
            if (found == old.end()) {
                added(item, projectID, parentID);
                continue;
            }
            kept.insert(item.id);
            if (!(*found->second == item))
                same(*found->second, item);
        }
        for (const T &item : before)
            if (!kept.count(item.id))
                removed(item, projectID, parentID);
    }

    template <class List>
    void leaves(const std::optional<List> &before, const std::optional<List> &after, const Uuid &projectID,
                const Uuid &parentID)
    {
        using T = typename List::value_type;
        static const List none;
        list(before ? *before : none, after ? *after : none, projectID, parentID, [&](const T &b, const T &a) {
            compare(leafRecord(leafKind(b), b, projectID, parentID), leafRecord(leafKind(a), a, projectID, parentID));
        });
    }

    void project(const Project &b, const Project &a)
    {
        compare(projectRecord(b), projectRecord(a));
        list(b.acts, a.acts, a.id, a.id, [&](const Act &x, const Act &y) { act(x, y, a.id); });
        leaves(b.halvoMembers, a.halvoMembers, a.id, a.id);
        leaves(b.castMembers, a.castMembers, a.id, a.id);
        static const SharedList<CallSheet> none;
        list(b.callSheetRecords ? *b.callSheetRecords : none, a.callSheetRecords ? *a.callSheetRecords : none, a.id,
             a.id, [&](const CallSheet &x, const CallSheet &y) { sheet(x, y, a.id); });
        leaves(b.relatedFileRecords, a.relatedFileRecords, a.id, a.id);
    }

private:
    void act(const Act &b, const Act &a, const Uuid &projectID)
    {
        compare(actRecord(b, projectID), actRecord(a, projectID));
        list(b.shots, a.shots, projectID, a.id, [&](const Shot &x, const Shot &y) { shot(x, y, projectID, a.id); });
    }

    void shot(const Shot &b, const Shot &a, const Uuid &projectID, const Uuid &actID)
    {
        compare(shotRecord(b, projectID, actID), shotRecord(a, projectID, actID));
        std::optional<SharedList<HalvoTake>> before(b.takes), after(a.takes);
        leaves(before, after, projectID, a.id);
    }

    void sheet(const CallSheet &b, const CallSheet &a, const Uuid &projectID)
    {
        compare(sheetRecord(b, projectID), sheetRecord(a, projectID));
        std::optional<std::vector<CallSheetPerson>> before(b.people), after(a.people);
        leaves(before, after, projectID, a.id);
    }

    RecordDiff &m_diff;
};

} // namespace

std::vector<Uuid> RecordDiff::recordIDs() const
{
    std::vector<Uuid> ids;
    ids.reserve(changed.size() + added.size() + removed.size());
    for (const auto &[before, after] : changed)
        ids.push_back(after.id);
    for (const SyncRecord &record : added)
        ids.push_back(record.id);
    for (const Removed &entry : removed) {
        ids.push_back(entry.record.id);
        ids.insert(ids.end(), entry.subtree.begin(), entry.subtree.end());
    }
    return ids;
}

RecordDiff diffLibraries(const Library &before, const Library &after, const std::set<Uuid> &projects)
{
    RecordDiff diff;
    Differ differ(diff);
    differ.compare(rootRecord(before), rootRecord(after));
    std::unordered_map<Uuid, const Project *, UuidHash> old;
    for (const Project &p : before.projects)
        if (projects.count(p.id))
            old.emplace(p.id, &p);
    // The projects kept are compared first, a large library's on several threads.
    std::vector<std::pair<const Project *, const Project *>> pairs;
    for (const Project &p : after.projects)
        if (auto found = old.find(p.id); found != old.end() && projects.count(p.id))
            pairs.emplace_back(found->second, &p);
    const std::vector<char> same = Codec::parallel::equalPairs(pairs);
    std::unordered_set<Uuid, UuidHash> kept;
    std::size_t pair = 0;
    for (const Project &p : after.projects) {
        if (!projects.count(p.id))
            continue;
        auto found = old.find(p.id);
        if (found == old.end()) {
            differ.added(p, p.id, libraryRootID());
            continue;
        }
        kept.insert(p.id);
        if (!same[pair++])
            differ.project(*found->second, p);
    }
    for (const Project &p : before.projects)
        if (projects.count(p.id) && !kept.count(p.id))
            differ.removed(p, p.id, libraryRootID());
    return diff;
}

} // namespace halvo::SyncGraph

#include "Merge.h"

#include "callsheet/CallSheetEditing.h"
#include "model/Codec.h"

#include <algorithm>
#include <unordered_set>

namespace halvo {

namespace {

using IdSet = std::unordered_set<Uuid, UuidHash>;

template <class List>
void addIds(const std::optional<List> &list, IdSet &out)
{
    if (list)
        for (const auto &item : *list)
            out.insert(item.id);
}

void addIds(const HalvoTake &take, IdSet &out) { out.insert(take.id); }

void addIds(const Shot &shot, IdSet &out)
{
    out.insert(shot.id);
    for (const auto &take : shot.takes)
        addIds(take, out);
}

void addIds(const Act &act, IdSet &out)
{
    out.insert(act.id);
    for (const auto &shot : act.shots)
        addIds(shot, out);
}

void addIds(const Project &project, IdSet &out)
{
    out.insert(project.id);
    for (const auto &act : project.acts)
        addIds(act, out);
    addIds(project.halvoMembers, out);
    addIds(project.castMembers, out);
    addIds(project.relatedFileRecords, out);
    if (project.callSheetRecords) {
        for (const auto &sheet : *project.callSheetRecords) {
            out.insert(sheet.id);
            for (const auto &person : sheet.people)
                out.insert(person.id);
        }
    }
}

template <class T>
IdSet idsOf(const T &record)
{
    IdSet ids;
    addIds(record, ids);
    return ids;
}

// Gives a retained copy new ids derived from the content hash `key` and the old ids, and makes
// every reference inside the copy follow.
class Copier {
public:
    explicit Copier(std::string key) : m_key(std::move(key)) { }

    void copy(HalvoTake &take) { take.id = fresh(take.id); }

    void copy(Shot &shot)
    {
        const Uuid old = shot.id;
        shot.id = fresh(old);
        m_shots[old] = shot.id;
        for (auto &take : shot.takes)
            copy(take);
    }

    void copy(Act &act)
    {
        act.id = fresh(act.id);
        for (auto &shot : act.shots)
            copy(shot);
    }

    void copy(Project &project)
    {
        const Uuid oldProject = project.id;
        project.id = fresh(oldProject);
        std::map<Uuid, Uuid> sources = {{oldProject, project.id}}; // director rows
        for (auto &act : project.acts)
            copy(act);
        if (project.halvoMembers)
            for (auto &member : *project.halvoMembers)
                member.id = remember(member.id, sources);
        if (project.castMembers)
            for (auto &member : *project.castMembers)
                member.id = remember(member.id, sources);
        if (project.relatedFileRecords)
            for (auto &file : *project.relatedFileRecords)
                file.id = fresh(file.id);
        if (!project.callSheetRecords)
            return;
        for (auto &sheet : *project.callSheetRecords) {
            sheet.id = fresh(sheet.id);
            std::map<Uuid, Uuid> people;
            for (auto &person : sheet.people) {
                person.id = remember(person.id, people);
                if (person.sourceID) {
                    if (const auto it = sources.find(*person.sourceID); it != sources.end())
                        person.sourceID = it->second;
                }
            }
            sheet.fields = remappingTemplateReferences(sheet, people, m_shots);
        }
    }

private:
    Uuid fresh(const Uuid &old) const { return Codec::stableID(m_key + "|" + old.text()); }
    Uuid remember(const Uuid &old, std::map<Uuid, Uuid> &map) const
    {
        const Uuid id = fresh(old);
        map[old] = id;
        return id;
    }

    std::string m_key;
    std::map<Uuid, Uuid> m_shots;
};

bool ownFieldsEqual(const Project &a, const Project &b)
{
    Project x = a, y = b;
    x.acts.clear();
    y.acts.clear();
    return x == y;
}

bool ownFieldsEqual(const Act &a, const Act &b) { return a.title == b.title && a.conflictKey == b.conflictKey; }

bool ownFieldsEqual(const Shot &a, const Shot &b)
{
    Shot x = a, y = b;
    x.takes.clear();
    y.takes.clear();
    return x == y;
}

class Merger {
public:
    explicit Merger(Library &library) : m_library(library) { addIds(library.projects); }

    void merge(const Project &in)
    {
        auto &list = m_library.projects;
        const auto at = findIndex(list, in.id);
        if (at == list.size())
            return add(list, list.size(), in);
        Project &current = list[at];
        if (current == in)
            return void(++m_report.identical);
        if (!ownFieldsEqual(current, in))
            return retain(list, at + 1, in);
        for (const auto &act : in.acts)
            merge(current, act);
    }

    MergeReport report() const { return m_report; }

private:
    void merge(Project &project, const Act &in)
    {
        auto &list = project.acts;
        const auto at = findIndex(list, in.id);
        if (at == list.size())
            return add(list, list.size(), in);
        Act &current = list[at];
        if (current == in)
            return void(++m_report.identical);
        if (!ownFieldsEqual(current, in))
            return retain(list, at + 1, in);
        for (const auto &shot : in.shots)
            merge(list[at], shot);
    }

    void merge(Act &act, const Shot &in)
    {
        auto &list = act.shots;
        const auto at = findIndex(list, in.id);
        if (at == list.size())
            return add(list, list.size(), in);
        Shot &current = list[at];
        if (current == in)
            return void(++m_report.identical);
        if (!ownFieldsEqual(current, in))
            return retain(list, at + 1, in);
        for (const auto &take : in.takes)
            merge(list[at], take);
    }

    void merge(Shot &shot, const HalvoTake &in)
    {
        auto &list = shot.takes;
        const auto at = findIndex(list, in.id);
        if (at == list.size())
            return add(list, list.size(), in);
        if (list[at] == in)
            return void(++m_report.identical);
        retain(list, at + 1, in);
    }

    template <class List>
    static std::size_t findIndex(const List &list, const Uuid &id)
    {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto &r) { return r.id == id; });
        return static_cast<std::size_t>(it - list.begin());
    }

    // A record new to its parent. When any of its ids is already used elsewhere (for example a
    // shot moved to another act) it is kept as a copy instead, so ids stay unique.
    template <class List, class T>
    void add(List &list, std::size_t at, const T &in)
    {
        const IdSet ids = idsOf(in);
        for (const auto &id : ids) {
            if (m_ids.contains(id))
                return retain(list, at, in);
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), in);
        m_ids.insert(ids.begin(), ids.end());
        ++m_report.added;
    }

    template <class List, class T>
    void retain(List &list, std::size_t at, const T &in)
    {
        std::string key = Codec::hash(Codec::encode(in));
        T copy = in;
        Copier(key).copy(copy);
        if (m_ids.contains(copy.id))
            return void(++m_report.identical); // this version is already kept
        copy.conflictKey = std::move(key);
        const IdSet ids = idsOf(copy);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
        m_ids.insert(ids.begin(), ids.end());
        ++m_report.conflicts;
    }

    void addIds(const SharedList<Project> &projects)
    {
        for (const auto &project : projects)
            halvo::addIds(project, m_ids);
    }

    Library &m_library;
    IdSet m_ids;
    MergeReport m_report;
};

} // namespace

namespace Merge {

MergeReport apply(const Library &incoming, Library &current)
{
    Library merged = current;
    Merger merger(merged);
    for (const auto &project : incoming.projects)
        merger.merge(project);
    merged.validate();
    current = std::move(merged);
    return merger.report();
}

} // namespace Merge

} // namespace halvo

#pragma once

// Internal to SyncGraph: the records made of a library's typed values, which flattening
// (SyncGraph.cpp) and the typed diff (SyncGraphDiff.cpp) both build.

#include "sync/SyncGraph.h"

#include "model/Codec.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace halvo::SyncGraph {

// Members of the encoded record except "id" and the child lists, as "/" paths.
template <class T>
SyncFields membersOf(const T &value, std::initializer_list<std::string_view> children = {})
{
    SyncFields fields;
    JsonValue object = parseJson(Codec::encode(value));
    for (auto &[key, member] : object.items()) {
        if (key == "id" || std::find(children.begin(), children.end(), key) != children.end())
            continue;
        fields.emplace("/" + key, std::move(member));
    }
    return fields;
}

SyncRecord projectRecord(const Project &p);
SyncRecord actRecord(const Act &a, const Uuid &projectID);
SyncRecord shotRecord(const Shot &s, const Uuid &projectID, const Uuid &actID);
SyncRecord sheetRecord(const CallSheet &c, const Uuid &projectID);
SyncRecord rootRecord(const Library &library);

template <class T>
SyncRecord leafRecord(std::string_view kind, const T &item, const Uuid &projectID, const Uuid &parentID)
{
    return {item.id, projectID, parentID, std::string(kind), membersOf(item)};
}

inline std::string_view leafKind(const HalvoMember &) { return SyncKind::halvo; }
inline std::string_view leafKind(const CastMember &) { return SyncKind::cast; }
inline std::string_view leafKind(const RelatedFile &) { return SyncKind::related; }
inline std::string_view leafKind(const HalvoTake &) { return SyncKind::take; }
inline std::string_view leafKind(const CallSheetPerson &) { return SyncKind::person; }

// Whole subtrees, parents before children.
struct Flattener {
    std::vector<SyncRecord> &out;

    template <class T>
    void leaf(const T &item, const Uuid &projectID, const Uuid &parentID)
    {
        out.push_back(leafRecord(leafKind(item), item, projectID, parentID));
    }

    void project(const Project &p)
    {
        out.push_back(projectRecord(p));
        for (const Act &a : p.acts)
            act(a, p.id);
        if (p.halvoMembers)
            for (const HalvoMember &member : *p.halvoMembers)
                leaf(member, p.id, p.id);
        if (p.castMembers)
            for (const CastMember &member : *p.castMembers)
                leaf(member, p.id, p.id);
        if (p.callSheetRecords)
            for (const CallSheet &c : *p.callSheetRecords)
                sheet(c, p.id);
        if (p.relatedFileRecords)
            for (const RelatedFile &file : *p.relatedFileRecords)
                leaf(file, p.id, p.id);
    }
    void act(const Act &a, const Uuid &projectID)
    {
        out.push_back(actRecord(a, projectID));
        for (const Shot &s : a.shots)
            shot(s, projectID, a.id);
    }
    void shot(const Shot &s, const Uuid &projectID, const Uuid &actID)
    {
        out.push_back(shotRecord(s, projectID, actID));
        for (const HalvoTake &take : s.takes)
            leaf(take, projectID, s.id);
    }
    void sheet(const CallSheet &c, const Uuid &projectID)
    {
        out.push_back(sheetRecord(c, projectID));
        for (const CallSheetPerson &person : c.people)
            leaf(person, projectID, c.id);
    }
    void any(const Project &p, const Uuid &, const Uuid &) { project(p); }
    void any(const Act &a, const Uuid &projectID, const Uuid &) { act(a, projectID); }
    void any(const Shot &s, const Uuid &projectID, const Uuid &parentID) { shot(s, projectID, parentID); }
    void any(const CallSheet &c, const Uuid &projectID, const Uuid &) { sheet(c, projectID); }
    template <class T>
    void any(const T &item, const Uuid &projectID, const Uuid &parentID)
    {
        leaf(item, projectID, parentID);
    }
};

} // namespace halvo::SyncGraph

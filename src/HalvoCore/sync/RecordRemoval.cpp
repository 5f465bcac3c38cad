#include "RecordRemoval.h"

#include "sync/SyncGraph.h"
#include "sync/SyncReview.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <algorithm>
#include <unordered_map>

namespace halvo {

namespace {

void writeRecord(JsonWriter &w, const SyncRecord &record)
{
    w.beginObject();
    w.key("fields");
    w.beginObject();
    for (const auto &[path, value] : record.fields) {
        w.key(path);
        writeJson(w, value);
    }
    w.endObject();
    w.key("id");
    w.uuid(record.id);
    w.key("kind");
    w.string(record.kind);
    if (record.parentID) {
        w.key("parentID");
        w.uuid(*record.parentID);
    }
    w.key("projectID");
    w.uuid(record.projectID);
    w.endObject();
}

// Removes the element with the id; false when there is none.
template <class List>
bool eraseID(List &list, const Uuid &id)
{
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const auto &r) { return r.id == id; });
    if (it == list.cend())
        return false;
    list.erase(it);
    return true;
}

// Searched without writing, so that a shared list clones only the element found.
template <class List>
auto findID(List &list, const Uuid &id) -> decltype(&list[0])
{
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const auto &r) { return r.id == id; });
    return it == list.cend() ? nullptr : &list[static_cast<std::size_t>(it - list.cbegin())];
}

// Removes from an optional list through the model's setter, so that an emptied list is stored
// the way every editor stores it.
template <class T, class Get, class Set>
bool eraseFrom(Project &project, const Uuid &id, Get get, Set set)
{
    std::vector<T> list = (project.*get)();
    if (!eraseID(list, id))
        return false;
    (project.*set)(std::move(list));
    return true;
}

[[noreturn]] void concurrent() { throw SyncStoreError::concurrentEdit(); }

} // namespace

std::optional<RecordRemoval> RecordRemoval::plan(const Library &library, const Uuid &id, bool english)
{
    const SyncGraph::RecordMap records = SyncGraph::flatten(library);
    const auto found = records.find(id);
    if (found == records.end() || found->second.kind == SyncKind::library)
        return std::nullopt;

    std::unordered_map<Uuid, std::vector<const SyncRecord *>, UuidHash> children;
    for (const auto &[recordID, record] : records) {
        if (record.parentID)
            children[*record.parentID].push_back(&record);
    }
    std::vector<const SyncRecord *> subtree = {&found->second};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        if (const auto it = children.find(subtree[i]->id); it != children.end())
            subtree.insert(subtree.end(), it->second.begin(), it->second.end());
    }
    std::sort(subtree.begin(), subtree.end(), [](const SyncRecord *a, const SyncRecord *b) { return a->id < b->id; });

    RecordRemoval removal;
    removal.record = found->second;
    removal.english = english;
    removal.title = SyncReview::recordName(found->second, english);
    std::string encoded;
    JsonWriter w(encoded);
    w.beginArray();
    for (const SyncRecord *record : subtree) {
        ++removal.counts[record->kind];
        writeRecord(w, *record);
    }
    w.endArray();
    removal.fingerprint = Codec::hash(encoded);
    return removal;
}

Library RecordRemoval::applying(const Library &library) const
{
    const auto again = plan(library, record.id, english);
    if (!again || again->fingerprint != fingerprint)
        concurrent();

    Library result = library;
    const std::string_view kind = record.kind;
    if (kind == SyncKind::project) {
        if (!eraseID(result.projects, record.id))
            concurrent();
        result.validate();
        return result;
    }
    Project *project = findID(result.projects, record.projectID);
    if (!project || !record.parentID)
        concurrent();
    const Uuid &parent = *record.parentID;
    bool removed = false;
    if (kind == SyncKind::act) {
        removed = eraseID(project->acts, record.id);
    } else if (kind == SyncKind::halvo) {
        removed = eraseFrom<HalvoMember>(*project, record.id, &Project::halvo, &Project::setHalvo);
    } else if (kind == SyncKind::cast) {
        removed = eraseFrom<CastMember>(*project, record.id, &Project::cast, &Project::setCast);
    } else if (kind == SyncKind::related) {
        removed = eraseFrom<RelatedFile>(*project, record.id, &Project::relatedFiles, &Project::setRelatedFiles);
    } else if (kind == SyncKind::sheet) {
        removed = eraseFrom<CallSheet>(*project, record.id, &Project::callSheets, &Project::setCallSheets);
    } else if (kind == SyncKind::person) {
        CallSheet *sheet = project->callSheetRecords ? findID(*project->callSheetRecords, parent) : nullptr;
        removed = sheet && eraseID(sheet->people, record.id);
    } else if (kind == SyncKind::shot) {
        Act *act = findID(project->acts, parent);
        removed = act && eraseID(act->shots, record.id);
    } else if (kind == SyncKind::take) {
        for (Act &act : project->acts) {
            if (Shot *shot = findID(act.shots, parent)) {
                removed = eraseID(shot->takes, record.id);
                break;
            }
        }
    } else {
        throw HalvoError::invalidBackup();
    }
    if (!removed)
        concurrent();
    result.validate();
    return result;
}

} // namespace halvo

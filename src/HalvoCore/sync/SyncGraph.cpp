#include "sync/SyncGraph.h"

#include "sync/SyncGraphIndex.h"
#include "sync/SyncGraphRecords.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

namespace halvo::SyncGraph {

namespace {

JsonValue idList(const auto &items)
{
    JsonValue out = JsonValue::array();
    for (const auto &item : items)
        out.push_back(item.id.text());
    return out;
}

template <class List>
JsonValue optionalIdList(const std::optional<List> &items)
{
    return items ? idList(*items) : JsonValue(nullptr);
}

void insertUnique(RecordMap &map, SyncRecord record)
{
    const Uuid id = record.id;
    if (!map.emplace(id, std::move(record)).second)
        throw HalvoError::invalidBackup();
}

} // namespace

SyncRecord projectRecord(const Project &p)
{
    Project bare;
    bare.id = p.id;
    bare.title = p.title;
    bare.director = p.director;
    bare.directorPhoneNumber = p.directorPhoneNumber;
    bare.directorEmailAddress = p.directorEmailAddress;
    bare.directorPersonNotes = p.directorPersonNotes;
    bare.conflictKey = p.conflictKey;
    bare.notes = p.notes;
    bare.defaults = p.defaults;
    bare.scriptDocument = p.scriptDocument;
    bare.createdAt = p.createdAt;
    SyncFields fields = membersOf(bare,
                                  {"acts", "halvoMembers", "castMembers", "callSheetRecords", "relatedFileRecords"});
    fields.emplace("@order/acts", idList(p.acts));
    fields.emplace("@order/halvoMembers", optionalIdList(p.halvoMembers));
    fields.emplace("@order/castMembers", optionalIdList(p.castMembers));
    fields.emplace("@order/callSheetRecords", optionalIdList(p.callSheetRecords));
    fields.emplace("@order/relatedFileRecords", optionalIdList(p.relatedFileRecords));
    return {p.id, p.id, libraryRootID(), std::string(SyncKind::project), std::move(fields)};
}

SyncRecord actRecord(const Act &a, const Uuid &projectID)
{
    Act bare;
    bare.id = a.id;
    bare.conflictKey = a.conflictKey;
    bare.title = a.title;
    SyncFields fields = membersOf(bare, {"shots"});
    fields.emplace("@order/shots", idList(a.shots));
    return {a.id, projectID, projectID, std::string(SyncKind::act), std::move(fields)};
}

SyncRecord shotRecord(const Shot &s, const Uuid &projectID, const Uuid &actID)
{
    Shot bare = s;
    bare.takes.clear();
    SyncFields fields = membersOf(bare, {"takes"});
    fields.emplace("@order/takes", idList(s.takes));
    return {s.id, projectID, actID, std::string(SyncKind::shot), std::move(fields)};
}

SyncRecord sheetRecord(const CallSheet &c, const Uuid &projectID)
{
    CallSheet bare;
    bare.id = c.id;
    bare.date = c.date;
    bare.timeZoneID = c.timeZoneID;
    bare.fields = c.fields;
    SyncFields fields = membersOf(bare, {"people"});
    fields.emplace("@order/people", idList(c.people));
    return {c.id, projectID, projectID, std::string(SyncKind::sheet), std::move(fields)};
}

SyncRecord rootRecord(const Library &library)
{
    SyncRecord root{libraryRootID(), libraryRootID(), std::nullopt, std::string(SyncKind::library), {}};
    root.fields.emplace("/format", library.format);
    root.fields.emplace("/version", library.version);
    return root;
}

const Uuid &libraryRootID()
{
    static const Uuid id = Codec::stableID("ZurireHalvo.Library");
    return id;
}

std::vector<SyncRecord> flattenOrdered(const Library &library, const std::set<Uuid> *projects)
{
    std::vector<SyncRecord> out;
    out.push_back(rootRecord(library));
    Flattener flattener{out};
    for (const Project &project : library.projects)
        if (!projects || projects->count(project.id))
            flattener.project(project);
    return out;
}

RecordMap flatten(const Library &library)
{
    RecordMap map;
    for (SyncRecord &record : flattenOrdered(library, nullptr))
        insertUnique(map, std::move(record));
    return map;
}

void flattenProject(const Project &project, RecordMap &out)
{
    std::vector<SyncRecord> records;
    Flattener{records}.project(project);
    for (SyncRecord &record : records)
        insertUnique(out, std::move(record));
}

} // namespace halvo::SyncGraph

#include "sync/SyncGraph.h"

#include "model/CodecParallel.h"

#include "sync/SyncGraphIndex.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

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

template <class T>
SyncRecord leafRecord(std::string_view kind, const T &item, const Uuid &projectID, const Uuid &parentID)
{
    return {item.id, projectID, parentID, std::string(kind), membersOf(item)};
}

std::string_view leafKind(const HalvoMember &) { return SyncKind::halvo; }
std::string_view leafKind(const CastMember &) { return SyncKind::cast; }
std::string_view leafKind(const RelatedFile &) { return SyncKind::related; }
std::string_view leafKind(const HalvoTake &) { return SyncKind::take; }
std::string_view leafKind(const CallSheetPerson &) { return SyncKind::person; }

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

SyncRecord rootRecord(const Library &library)
{
    SyncRecord root{libraryRootID(), libraryRootID(), std::nullopt, std::string(SyncKind::library), {}};
    root.fields.emplace("/format", library.format);
    root.fields.emplace("/version", library.version);
    return root;
}

void insertUnique(RecordMap &map, SyncRecord record)
{
    const Uuid id = record.id;
    if (!map.emplace(id, std::move(record)).second)
        throw HalvoError::invalidBackup();
}

// ---- assembly -------------------------------------------------------------------------------

const SyncValue *fieldOf(const SyncRecord &record, std::string_view path)
{
    auto found = record.fields.find(std::string(path));
    return found == record.fields.end() ? nullptr : &found->second;
}

const SyncValue *fieldOf(const RecordView &record, std::string_view path)
{
    auto found = std::lower_bound(record.fields.begin(), record.fields.end(), path,
                                  [](const auto &field, std::string_view key) { return field.first < key; });
    return found != record.fields.end() && found->first == path ? found->second : nullptr;
}

const SyncValue &valueOf(const SyncValue &value) { return value; }
const SyncValue &valueOf(const SyncValue *value) { return *value; }

template <class Rec>
struct ChildIndex {
    std::unordered_map<Uuid, std::vector<const Rec *>, UuidHash> byParent;

    template <class Map>
    explicit ChildIndex(const Map &records)
    {
        for (const auto &[id, record] : records)
            if (record.parentID)
                byParent[*record.parentID].push_back(&record);
    }

    // Children of `parent` of the kind, in the order list's order, then the rest by id.
    std::vector<const Rec *> ordered(const Rec &parent, std::string_view kind, std::string_view orderPath) const
    {
        std::vector<const Rec *> present;
        auto found = byParent.find(parent.id);
        if (found != byParent.end())
            for (const Rec *child : found->second)
                if (child->kind == kind)
                    present.push_back(child);
        std::vector<const Rec *> out;
        out.reserve(present.size());
        std::unordered_set<Uuid, UuidHash> placed;
        const SyncValue *order = fieldOf(parent, orderPath);
        if (order && order->is_array() && !present.empty()) {
            std::unordered_map<Uuid, const Rec *, UuidHash> byID;
            for (const Rec *child : present)
                byID.emplace(child->id, child);
            for (const auto &item : *order) {
                if (!item.is_string())
                    continue;
                auto id = Uuid::parse(item.get_ref<const std::string &>());
                if (!id)
                    continue;
                auto child = byID.find(*id);
                if (child != byID.end() && placed.insert(*id).second)
                    out.push_back(child->second);
            }
        }
        std::vector<const Rec *> rest;
        for (const Rec *child : present)
            if (!placed.count(child->id))
                rest.push_back(child);
        std::sort(rest.begin(), rest.end(), [](const Rec *a, const Rec *b) { return a->id < b->id; });
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

    bool hasList(const Rec &parent, std::string_view kind, std::string_view orderPath) const
    {
        const SyncValue *order = fieldOf(parent, orderPath);
        if (order && !order->is_null())
            return true;
        auto found = byParent.find(parent.id);
        if (found == byParent.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(),
                           [kind](const Rec *child) { return child->kind == kind; });
    }
};

// A record known only from some of its operations (a partial delivery) does not decode yet: it is
// left out, with its subtree, until the rest arrives.
template <class T, class Rec>
std::optional<T> decodeRecord(const Rec &record, std::initializer_list<std::string_view> emptyLists = {})
{
    // The record's JSON text, written straight from its fields in key order.
    struct Member {
        std::string_view key;
        const SyncValue *value; // nullptr: the id; &emptyList: an empty child list
    };
    static const SyncValue emptyList = SyncValue::array();
    std::vector<Member> members;
    members.reserve(record.fields.size() + emptyLists.size() + 1);
    for (const auto &[path, value] : record.fields)
        if (std::string_view(path).starts_with('/') && !valueOf(value).is_null())
            members.push_back({std::string_view(path).substr(1), &valueOf(value)});
    members.push_back({"id", nullptr});
    for (std::string_view list : emptyLists)
        members.push_back({list, &emptyList});
    std::sort(members.begin(), members.end(), [](const Member &a, const Member &b) { return a.key < b.key; });
    for (std::size_t i = 1; i < members.size(); ++i)
        if (members[i].key == members[i - 1].key)
            return std::nullopt;
    try {
        std::string text;
        JsonWriter w(text);
        w.beginObject();
        for (const Member &member : members) {
            w.key(member.key);
            if (member.value)
                writeJson(w, *member.value);
            else
                w.string(record.id.text());
        }
        w.endObject();
        return Codec::decode<T>(text);
    } catch (const DecodingError &) {
        return std::nullopt;
    } catch (const EncodingError &) {
        return std::nullopt;
    }
}

template <class Rec>
class Assembler {
public:
    template <class Map>
    explicit Assembler(const Map &records)
        : m_children(records), m_parallel(records.size() >= Codec::parallel::minimumRecords)
    {
    }

    std::optional<Project> project(const Rec &record) const
    {
        std::optional<Project> p = decodeRecord<Project>(record, {"acts"});
        if (!p)
            return p;
        for (std::optional<Act> &act : acts(m_children.ordered(record, SyncKind::act, "@order/acts")))
            if (act)
                p->acts.push_back(std::move(*act));
        fill(record, SyncKind::halvo, "@order/halvoMembers", p->halvoMembers);
        fill(record, SyncKind::cast, "@order/castMembers", p->castMembers);
        if (m_children.hasList(record, SyncKind::sheet, "@order/callSheetRecords")) {
            p->callSheetRecords.emplace();
            for (const Rec *child : m_children.ordered(record, SyncKind::sheet, "@order/callSheetRecords"))
                if (auto sheet = this->sheet(*child))
                    p->callSheetRecords->push_back(std::move(*sheet));
        }
        fill(record, SyncKind::related, "@order/relatedFileRecords", p->relatedFileRecords);
        return p;
    }

private:
    template <class T>
    void fill(const Rec &parent, std::string_view kind, const char *orderPath,
              std::optional<std::vector<T>> &list) const
    {
        if (!m_children.hasList(parent, kind, orderPath))
            return;
        list.emplace();
        for (const Rec *child : m_children.ordered(parent, kind, orderPath))
            if (auto item = decodeRecord<T>(*child))
                list->push_back(std::move(*item));
    }

    // The acts of a large library are put together on several threads, each act whole by one.
    std::vector<std::optional<Act>> acts(const std::vector<const Rec *> &records) const
    {
        std::vector<std::optional<Act>> out(records.size());
        const auto one = [&](std::size_t i) { out[i] = act(*records[i]); };
        if (m_parallel && records.size() > 1)
            Codec::parallel::forEach(records.size(), one);
        else
            for (std::size_t i = 0; i < records.size(); ++i)
                one(i);
        return out;
    }

    std::optional<Act> act(const Rec &record) const
    {
        std::optional<Act> a = decodeRecord<Act>(record, {"shots"});
        if (a)
            for (const Rec *child : m_children.ordered(record, SyncKind::shot, "@order/shots"))
                if (auto shot = this->shot(*child))
                    a->shots.push_back(std::move(*shot));
        return a;
    }

    std::optional<Shot> shot(const Rec &record) const
    {
        std::optional<Shot> s = decodeRecord<Shot>(record, {"takes"});
        if (s)
            for (const Rec *child : m_children.ordered(record, SyncKind::take, "@order/takes"))
                if (auto take = decodeRecord<HalvoTake>(*child))
                    s->takes.push_back(std::move(*take));
        return s;
    }

    std::optional<CallSheet> sheet(const Rec &record) const
    {
        std::optional<CallSheet> c = decodeRecord<CallSheet>(record, {"people"});
        if (c)
            for (const Rec *child : m_children.ordered(record, SyncKind::person, "@order/people"))
                if (auto person = decodeRecord<CallSheetPerson>(*child))
                    c->people.push_back(std::move(*person));
        return c;
    }

    ChildIndex<Rec> m_children;
    bool m_parallel;
};

bool sameValue(const SyncFields &fields, const std::string &path, const SyncValue &value)
{
    auto found = fields.find(path);
    const bool absent = found == fields.end() || found->second.is_null();
    if (absent)
        return value.is_null();
    return jsonEqual(found->second, value);
}

SyncOperation makeOperation(const SyncRecord &record, const std::string &path, SyncValue value,
                            std::vector<Uuid> parents, const Uuid &deviceID)
{
    SyncOperation op;
    op.id = Uuid::random();
    op.deviceID = deviceID;
    op.recordID = record.id;
    op.projectID = record.projectID;
    op.parentID = record.parentID;
    op.kind = record.kind;
    op.path = path;
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    op.parents = std::move(parents);
    op.value = std::move(value);
    return op;
}

} // namespace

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

template <class Rec, class Map>
Library assembleRecords(const Map &records, const std::vector<Uuid> &projectOrder)
{
    Library library;
    auto root = records.find(libraryRootID());
    if (root != records.end()) {
        const SyncValue *format = fieldOf(root->second, "/format");
        if (format && format->is_string())
            library.format = format->get<std::string>();
        const SyncValue *version = fieldOf(root->second, "/version");
        if (version && version->is_number_integer())
            library.version = version->get<std::int64_t>();
    }
    std::vector<const Rec *> projects;
    std::unordered_set<Uuid, UuidHash> placed;
    for (const Uuid &id : projectOrder) {
        auto found = records.find(id);
        if (found != records.end() && found->second.kind == SyncKind::project && placed.insert(id).second)
            projects.push_back(&found->second);
    }
    std::vector<const Rec *> rest;
    for (const auto &[id, record] : records)
        if (record.kind == SyncKind::project && !placed.count(id))
            rest.push_back(&record);
    std::sort(rest.begin(), rest.end(), [](const Rec *a, const Rec *b) { return a->id < b->id; });
    projects.insert(projects.end(), rest.begin(), rest.end());

    Assembler<Rec> assembler(records);
    library.projects.reserve(projects.size());
    for (const Rec *project : projects)
        if (auto p = assembler.project(*project))
            library.projects.push_back(std::move(*p));
    return library;
}

void orderProjects(SharedList<Project> &projects)
{
    projects.sort([](const Project &a, const Project &b) {
        if (a.createdAt.seconds != b.createdAt.seconds)
            return a.createdAt.seconds < b.createdAt.seconds;
        return a.id < b.id;
    });
}

Library assemble(const RecordMap &records, const std::vector<Uuid> &projectOrder)
{
    return assembleRecords<SyncRecord>(records, projectOrder);
}

Library assembleViews(const ViewMap &records, const std::vector<Uuid> &projectOrder)
{
    return assembleRecords<RecordView>(records, projectOrder);
}

std::vector<SyncOperation> changes(const Library &before, const Library &after, const std::vector<SyncOperation> &log,
                                   const Uuid &deviceID, const std::set<Uuid> &projects)
{
    return emitChanges(diffLibraries(before, after, projects), LogIndex(log), deviceID);
}

std::vector<Uuid> resolutionParents(const std::vector<SyncOperation> &log, const SyncConflict &conflict,
                                    const SyncValue &value)
{
    const LogIndex index(log);
    const std::string path = conflict.path == SyncPath::deleteEdit ? std::string(SyncPath::deleted) : conflict.path;
    std::vector<Uuid> parents = index.heads(conflict.recordID, path);
    for (const SyncOperation &variant : conflict.variants)
        parents.push_back(variant.id);
    if (path == SyncPath::deleted && value.is_boolean() && value.get<bool>()) {
        index.appendAllHeads(conflict.recordID, parents);
        for (const Uuid &id : index.subtree(conflict.recordID))
            index.appendAllHeads(id, parents);
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    return parents;
}

namespace {

bool namesID(const SyncValue &list, const std::string &id)
{
    return list.is_array() && std::any_of(list.begin(), list.end(), [&](const SyncValue &v) {
               return v.is_string() && v.get_ref<const std::string &>() == id;
           });
}

// `current` with `id` moved to where `earlier` had it among the siblings both lists hold.
SyncValue placedAsBefore(const SyncValue &current, const SyncValue &earlier, const std::string &id)
{
    std::vector<SyncValue> ids;
    for (const SyncValue &v : current)
        if (!(v.is_string() && v.get_ref<const std::string &>() == id))
            ids.push_back(v);
    const auto at = [&](const SyncValue &v) {
        return std::find_if(ids.begin(), ids.end(), [&](const SyncValue &x) { return jsonEqual(x, v); });
    };
    std::size_t self = 0;
    while (!(earlier[self].is_string() && earlier[self].get_ref<const std::string &>() == id))
        ++self;
    auto where = ids.end();
    for (std::size_t j = self; j-- > 0 && where == ids.end();)
        if (auto found = at(earlier[j]); found != ids.end())
            where = found + 1;
    for (std::size_t j = self + 1; j < earlier.size() && where == ids.end(); ++j)
        where = at(earlier[j]);
    ids.insert(where, SyncValue(id));
    SyncValue out = SyncValue::array();
    for (SyncValue &v : ids)
        out.push_back(std::move(v));
    return out;
}

} // namespace

Library restorePlace(const Library &library, const std::vector<SyncOperation> &log, const Uuid &recordID)
{
    const LogIndex index(log);
    const LogIndex::Record *record = index.record(recordID);
    if (!record || !record->parentID || record->kind == SyncKind::project)
        return library;
    const LogIndex::Record *parent = index.record(*record->parentID);
    if (!parent)
        return library;
    const std::string id = recordID.text();
    for (const auto &[path, group] : parent->paths) {
        if (!path.starts_with(SyncPath::orderPrefix))
            continue;
        const SyncOperation *earlier = nullptr; // the last in log order naming the record
        for (const SyncOperation *op : group.ops)
            if (namesID(op->value, id))
                earlier = op;
        const SyncValue *winning = LogIndex::winning(group, path);
        if (!earlier || (winning && namesID(*winning, id)))
            continue;
        RecordMap records = flatten(library);
        const auto found = records.find(parent->id);
        if (found == records.end() || !found->second.fields.count(path) || !namesID(found->second.fields.at(path), id))
            return library;
        SyncValue &list = found->second.fields.at(path);
        list = placedAsBefore(list, earlier->value, id);
        std::vector<Uuid> order;
        for (const Project &p : library.projects)
            order.push_back(p.id);
        return assemble(records, order);
    }
    return library;
}

// ---- typed diff ------------------------------------------------------------------------------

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

std::vector<SyncOperation> emitChanges(const RecordDiff &diff, const LogIndex &index, const Uuid &deviceID)
{
    // A record may not move to another parent: its id would be removed and added at once.
    {
        std::unordered_set<Uuid, UuidHash> gone;
        for (const RecordDiff::Removed &entry : diff.removed) {
            gone.insert(entry.record.id);
            gone.insert(entry.subtree.begin(), entry.subtree.end());
        }
        for (const SyncRecord &record : diff.added)
            if (gone.count(record.id))
                throw SyncStoreError::archiveMismatch();
    }
    const std::string deletedPath(SyncPath::deleted);
    std::vector<SyncOperation> out;
    for (const auto &[previous, record] : diff.changed) {
        if (previous.kind != record.kind || previous.parentID != record.parentID
            || previous.projectID != record.projectID)
            throw SyncStoreError::archiveMismatch();
        for (const auto &[path, value] : record.fields)
            if (!sameValue(previous.fields, path, value))
                out.push_back(makeOperation(record, path, value, index.heads(record.id, path), deviceID));
        for (const auto &[path, value] : previous.fields)
            if (!record.fields.count(path) && !value.is_null())
                out.push_back(makeOperation(record, path, nullptr, index.heads(record.id, path), deviceID));
    }
    for (const SyncRecord &record : diff.added) {
        const LogIndex::Record *logged = index.record(record.id);
        if (!logged) {
            for (const auto &[path, value] : record.fields)
                if (!value.is_null())
                    out.push_back(makeOperation(record, path, value, {}, deviceID));
            continue;
        }
        // A record the log knows (an undone deletion): compare with the log's winners.
        if (logged->kind != record.kind || logged->parentID != record.parentID || logged->projectID != record.projectID)
            throw SyncStoreError::archiveMismatch();
        for (const auto &[path, value] : record.fields) {
            const SyncValue *winning = index.winning(record.id, path);
            const bool same = winning ? jsonEqual(*winning, value) : value.is_null();
            if (!same)
                out.push_back(makeOperation(record, path, value, index.heads(record.id, path), deviceID));
        }
        for (const auto &[path, group] : logged->paths) {
            if (path == deletedPath || record.fields.count(path))
                continue;
            const SyncValue *winning = LogIndex::winning(group, path);
            if (winning && !winning->is_null())
                out.push_back(makeOperation(record, path, nullptr, index.heads(record.id, path), deviceID));
        }
        const SyncValue *deleted = index.winning(record.id, deletedPath);
        if (deleted && deleted->is_boolean() && deleted->get<bool>())
            out.push_back(makeOperation(record, deletedPath, false, index.heads(record.id, deletedPath), deviceID));
    }
    for (const RecordDiff::Removed &entry : diff.removed) {
        const SyncRecord &record = entry.record;
        std::vector<Uuid> parents = index.heads(record.id, deletedPath);
        std::unordered_set<Uuid, UuidHash> area = index.subtree(record.id);
        area.insert(record.id);
        area.insert(entry.subtree.begin(), entry.subtree.end());
        for (const Uuid &id : area)
            index.appendAllHeads(id, parents);
        out.push_back(makeOperation(record, deletedPath, true, std::move(parents), deviceID));
    }
    return out;
}

} // namespace halvo::SyncGraph

#include "sync/SyncGraph.h"

#include "model/CodecParallel.h"

#include "sync/SyncGraphIndex.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace halvo::SyncGraph {

namespace {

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

} // namespace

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

} // namespace halvo::SyncGraph

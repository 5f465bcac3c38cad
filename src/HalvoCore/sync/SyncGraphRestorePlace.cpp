#include "sync/SyncGraph.h"

#include "sync/SyncGraphIndex.h"

#include <algorithm>

namespace halvo::SyncGraph {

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

} // namespace halvo::SyncGraph

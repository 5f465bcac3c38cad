#include "RecordDelta.h"

#include "Codec.h"
#include "HalvoError.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>

namespace halvo::RecordDelta {

namespace {

// ---- Lists whose elements carry an identity: the same steps for typed projects and JSON trees ----

template <class T, class Id>
struct ListOps {
    std::function<Id(const T &)> id;
    // Three-way merge of one element present in all three lists.
    std::function<T(const T &b, const T &a, const T &c)> merge;
};

template <class T, class Id, class List>
std::map<Id, const T *> byId(const List &list, const ListOps<T, Id> &ops)
{
    std::map<Id, const T *> index;
    for (const T &item : list)
        index.emplace(ops.id(item), &item); // the first of repeated ids
    return index;
}

template <class T, class Id, class List>
std::vector<T> revertList(const List &b, const List &a, const List &c, const ListOps<T, Id> &ops)
{
    const std::map<Id, const T *> inB = byId(b, ops), inA = byId(a, ops), inC = byId(c, ops);
    const auto common = [&](const Id &id) { return inB.count(id) && inA.count(id) && inC.count(id); };

    // Start from current; drop what the step added (even when edited since); merge what all hold.
    std::vector<T> result;
    result.reserve(c.size());
    for (const T &item : c) {
        const Id id = ops.id(item);
        if (inA.count(id) && !inB.count(id))
            continue;
        if (common(id))
            result.push_back(ops.merge(*inB.at(id), *inA.at(id), item));
        else
            result.push_back(item);
    }

    // Undo of a move: current still has the step's order of the shared elements, so restore before's.
    std::vector<Id> orderB, orderA, orderC;
    for (const T &item : b)
        if (common(ops.id(item)))
            orderB.push_back(ops.id(item));
    for (const T &item : a)
        if (common(ops.id(item)))
            orderA.push_back(ops.id(item));
    for (const T &item : result)
        if (common(ops.id(item)))
            orderC.push_back(ops.id(item));
    const bool distinct = std::set<Id>(orderC.begin(), orderC.end()).size() == orderC.size();
    if (orderC == orderA && orderC != orderB && distinct && orderB.size() == orderC.size()) {
        std::vector<std::size_t> slots;
        std::map<Id, T> merged;
        for (std::size_t i = 0; i < result.size(); ++i) {
            const Id id = ops.id(result[i]);
            if (common(id)) {
                slots.push_back(i);
                merged.try_emplace(id, std::move(result[i]));
            }
        }
        for (std::size_t n = 0; n < slots.size(); ++n)
            result[slots[n]] = std::move(merged.at(orderB[n]));
    }

    // Bring back what the step removed and nobody re-added, after its nearest earlier sibling.
    std::set<Id> present;
    for (const T &item : result)
        present.insert(ops.id(item));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const Id id = ops.id(b[i]);
        if (inA.count(id) || inC.count(id))
            continue;
        std::size_t position = 0;
        for (std::size_t j = i; j-- > 0;) {
            const Id sibling = ops.id(b[j]);
            if (!present.count(sibling))
                continue;
            const auto it = std::find_if(result.begin(), result.end(),
                                         [&](const T &item) { return ops.id(item) == sibling; });
            position = std::size_t(it - result.begin()) + 1;
            break;
        }
        result.insert(result.begin() + std::ptrdiff_t(position), b[i]);
        present.insert(id);
    }
    return result;
}

// ---- JSON trees ----

bool same(const JsonValue *x, const JsonValue *y)
{
    if (!x || !y)
        return x == y;
    return jsonEqual(*x, *y);
}

bool hasStringId(const JsonValue &element)
{
    if (!element.is_object())
        return false;
    const auto it = element.find("id");
    return it != element.end() && it->is_string();
}

// An array of objects that all carry a string "id" (an absent value counts as an empty one).
bool isIdArray(const JsonValue *value)
{
    if (!value)
        return true;
    return value->is_array() && std::all_of(value->begin(), value->end(), hasStringId);
}

std::optional<JsonValue> revert(const JsonValue *b, const JsonValue *a, const JsonValue *c);

const ListOps<JsonValue, std::string> &jsonListOps()
{
    static const ListOps<JsonValue, std::string> ops{
        [](const JsonValue &item) { return item.at("id").get<std::string>(); },
        [](const JsonValue &b, const JsonValue &a, const JsonValue &c) { return *revert(&b, &a, &c); },
    };
    return ops;
}

const JsonValue *member(const JsonValue &object, const std::string &key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Reverts in c the change from b to a; nothing means the member is absent in the result.
std::optional<JsonValue> revert(const JsonValue *b, const JsonValue *a, const JsonValue *c)
{
    const auto copy = [](const JsonValue *v) { return v ? std::optional<JsonValue>(*v) : std::nullopt; };
    if (same(a, c))
        return copy(b);
    if (same(b, a))
        return copy(c);

    if (b && a && c && b->is_object() && a->is_object() && c->is_object()) {
        std::set<std::string> keys;
        for (const JsonValue *object : {b, a, c})
            for (auto it = object->begin(); it != object->end(); ++it)
                keys.insert(it.key());
        JsonValue result = JsonValue::object();
        for (const std::string &key : keys)
            if (std::optional<JsonValue> value = revert(member(*b, key), member(*a, key), member(*c, key)))
                result[key] = std::move(*value);
        return result;
    }

    const int present = int(b != nullptr) + int(a != nullptr) + int(c != nullptr);
    if (present >= 2 && isIdArray(b) && isIdArray(a) && isIdArray(c)) {
        const auto elements = [](const JsonValue *v) {
            return v ? v->get<std::vector<JsonValue>>() : std::vector<JsonValue>();
        };
        std::vector<JsonValue> merged = revertList(elements(b), elements(a), elements(c), jsonListOps());
        // Optional lists store an empty list as absent.
        if (merged.empty() && (!b || !c))
            return std::nullopt;
        return JsonValue(std::move(merged));
    }
    return copy(c); // conflicting scalars, atomic arrays: the later change wins
}

// ---- Typed projects ----

Project mergeProject(const Project &b, const Project &a, const Project &c)
{
    if (b == a)
        return c;
    if (c == a)
        return b;
    const JsonValue jb = Codec::toJson(b), ja = Codec::toJson(a), jc = Codec::toJson(c);
    const std::optional<JsonValue> merged = revert(&jb, &ja, &jc);
    if (!merged)
        throw HalvoError::invalidBackup();
    return Codec::fromJson<Project>(*merged);
}

template <class T>
T revertScalar(const T &b, const T &a, const T &c)
{
    if (b == a)
        return c;
    if (c == a)
        return b;
    return c;
}

} // namespace

Library undo(const Library &before, const Library &after, const Library &current)
{
    Library result;
    if (after == current) {
        result = before;
    } else if (before == after) {
        result = current;
    } else {
        result.format = revertScalar(before.format, after.format, current.format);
        result.version = revertScalar(before.version, after.version, current.version);
        const ListOps<Project, Uuid> ops{[](const Project &p) { return p.id; }, mergeProject};
        result.projects = SharedList<Project>(revertList(before.projects, after.projects, current.projects, ops));
    }
    result.validate();
    return result;
}

} // namespace halvo::RecordDelta

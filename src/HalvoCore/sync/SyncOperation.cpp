#include "sync/SyncTypes.h"

#include "sync/SyncGraph.h"
#include "sync/SyncOperationText.h"
#include "sync/UuidText.h"

#include "model/HalvoError.h"

#include <simdjson.h>

#include <algorithm>
#include <array>

namespace halvo {

namespace {

[[noreturn]] void refuse(const std::string &message) { throw DecodingError("operation: " + message); }

struct KindInfo {
    std::string_view kind;
    int depth;
    std::array<std::string_view, 5> orders;
};

constexpr std::array<KindInfo, 10> kinds{{
    {SyncKind::library, 0, {}},
    {SyncKind::project, 1, {"acts", "halvoMembers", "castMembers", "callSheetRecords", "relatedFileRecords"}},
    {SyncKind::act, 2, {"shots"}},
    {SyncKind::halvo, 2, {}},
    {SyncKind::cast, 2, {}},
    {SyncKind::related, 2, {}},
    {SyncKind::sheet, 2, {"people"}},
    {SyncKind::shot, 3, {"takes"}},
    {SyncKind::person, 3, {}},
    {SyncKind::take, 4, {}},
}};

const KindInfo *kindInfo(std::string_view kind)
{
    for (const auto &info : kinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

bool isOrderMember(const KindInfo &info, std::string_view member)
{
    return std::find(info.orders.begin(), info.orders.end(), member) != info.orders.end() && !member.empty();
}

bool isMemberName(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Largest nesting depth of brackets outside strings; stops counting above `limit`.
std::size_t nestingDepth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

JsonValue toValue(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::NULL_VALUE: return nullptr;
    case element_type::BOOL: return bool(element.get_bool().value_unsafe());
    case element_type::INT64: return std::int64_t(element.get_int64().value_unsafe());
    case element_type::UINT64: return double(element.get_uint64().value_unsafe());
    case element_type::DOUBLE: return element.get_double().value_unsafe();
    case element_type::STRING: return std::string(element.get_string().value_unsafe());
    case element_type::ARRAY: {
        JsonValue out = JsonValue::array();
        simdjson::dom::array array = element;
        for (simdjson::dom::element item : array)
            out.push_back(toValue(item));
        return out;
    }
    case element_type::OBJECT: {
        JsonValue out = JsonValue::object();
        simdjson::dom::object object = element;
        for (simdjson::dom::key_value_pair field : object) {
            std::string key(field.key);
            if (out.contains(key))
                refuse("duplicate key \"" + key + "\"");
            out[key] = toValue(field.value);
        }
        return out;
    }
    }
    refuse("unexpected value");
}

Uuid uuidOf(simdjson::dom::element element, const char *key)
{
    std::string_view text;
    Uuid id;
    if (element.get_string().get(text) != simdjson::SUCCESS || !uuidtext::parse(text, id))
        refuse(std::string("\"") + key + "\" is not a UUID text");
    return id;
}

simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

} // namespace

bool syncFieldsEqual(const SyncFields &a, const SyncFields &b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !jsonEqual(i->second, j->second))
            return false;
    return true;
}

namespace SyncKind {

bool isKnown(std::string_view kind) { return kindInfo(kind) != nullptr; }

int depth(std::string_view kind)
{
    const KindInfo *info = kindInfo(kind);
    return info ? info->depth : -1;
}

std::vector<std::string_view> orderMembers(std::string_view kind)
{
    std::vector<std::string_view> out;
    if (const KindInfo *info = kindInfo(kind))
        for (auto member : info->orders)
            if (!member.empty())
                out.push_back(member);
    return out;
}

} // namespace SyncKind

void SyncOperation::check() const
{
    const KindInfo *info = kindInfo(kind);
    if (!info)
        refuse("unknown kind \"" + kind + "\"");
    const Uuid &root = SyncGraph::libraryRootID();
    if (kind == SyncKind::library) {
        if (parentID || recordID != root || projectID != root)
            refuse("a library operation names the library root and has no parent");
    } else {
        if (!parentID)
            refuse("\"parentID\" missing");
        if (kind == SyncKind::project && (projectID != recordID || *parentID != root))
            refuse("a project operation names itself as project and the root as parent");
        if (kind != SyncKind::project && (recordID == root || recordID == projectID))
            refuse("record id of another record");
    }
    if (parents.size() > maxParents)
        refuse("too many parents");
    for (std::size_t i = 1; i < parents.size(); ++i)
        if (!(parents[i - 1] < parents[i]))
            refuse("parents not unique");
    if (path == SyncPath::deleted) {
        if (!value.is_boolean())
            refuse("\"@deleted\" takes true or false");
    } else if (path.starts_with(SyncPath::orderPrefix)) {
        if (!isOrderMember(*info, std::string_view(path).substr(SyncPath::orderPrefix.size())))
            refuse("unknown order path \"" + path + "\"");
        if (!value.is_null()) {
            if (!value.is_array())
                refuse("an order path takes null or an array of ids");
            std::vector<Uuid> ids;
            for (const auto &item : value) {
                if (!item.is_string())
                    refuse("an order path takes null or an array of ids");
                auto id = Uuid::parse(item.get_ref<const std::string &>());
                if (!id)
                    refuse("an order path takes null or an array of ids");
                ids.push_back(*id);
            }
            std::sort(ids.begin(), ids.end());
            if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
                refuse("an order path names a child twice");
        }
    } else if (path.starts_with('/')) {
        const std::string_view member = std::string_view(path).substr(1);
        if (!isMemberName(member) || member == "id" || isOrderMember(*info, member))
            refuse("bad field path \"" + path + "\"");
    } else {
        refuse("bad path \"" + path + "\"");
    }
}

SyncOperation SyncOperation::decode(std::string_view json)
{
    if (json.size() > maxTextBytes)
        throw HalvoError::tooLarge();
    if (nestingDepth(json, maxDepth) > maxDepth)
        refuse("nested too deeply");
    SyncOperation op = decodeStored(json);
    op.check();
    return op;
}

namespace {

// The text parsed as one object. One padded buffer per thread: simdjson would otherwise copy
// every text into a new one.
simdjson::dom::object storedObject(std::string_view json)
{
    thread_local std::string padded;
    padded.assign(json);
    padded.append(simdjson::SIMDJSON_PADDING, '\0');
    simdjson::dom::element root;
    if (auto error = threadParser().parse(padded.data(), json.size(), false).get(root))
        refuse(simdjson::error_message(error));
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
        refuse("not an object");
    return object;
}

// The keys of a stored operation, each a bit of the keys seen.
namespace keys {
enum StoredKey { deviceID, id, kind, parentID, parents, path, projectID, recordID, value, version, unknown };
// Every key but "parentID".
constexpr unsigned required = 0x3ffu & ~(1u << parentID);
} // namespace keys
using keys::StoredKey;

// Keys by length first: most texts hold every key once.
StoredKey storedKey(std::string_view key)
{
    using namespace keys;
    switch (key.size()) {
    case 2: return key == "id" ? id : unknown;
    case 4: return key == "kind" ? kind : key == "path" ? path : unknown;
    case 5: return key == "value" ? value : unknown;
    case 7: return key == "parents" ? parents : key == "version" ? version : unknown;
    case 8: return key == "deviceID" ? deviceID : key == "parentID" ? parentID : key == "recordID" ? recordID : unknown;
    case 9: return key == "projectID" ? projectID : unknown;
    default: return unknown;
    }
}

// Ascending, each once.
void readParents(simdjson::dom::element element, std::vector<Uuid> &out)
{
    simdjson::dom::array array;
    if (element.get_array().get(array) != simdjson::SUCCESS)
        refuse("\"parents\" is not an array");
    for (simdjson::dom::element item : array)
        out.push_back(uuidOf(item, "parents"));
    if (out.size() > SyncOperation::maxParents)
        refuse("too many parents");
    std::sort(out.begin(), out.end());
    if (std::adjacent_find(out.begin(), out.end()) != out.end())
        refuse("\"parents\" names an operation twice");
}

void checkVersion(simdjson::dom::element element)
{
    std::int64_t version = 0;
    if (element.type() != simdjson::dom::element_type::INT64 || element.get_int64().get(version) != simdjson::SUCCESS)
        refuse("\"version\" is not an integer");
    if (version != SyncOperation::formatVersion)
        refuse("unknown version " + std::to_string(version));
}

// A text value stays a view into the parsed text when `deferStrings` is set.
void readValue(simdjson::dom::element element, syncop::StoredFields &op, bool deferStrings)
{
    if (deferStrings && element.type() == simdjson::dom::element_type::STRING) {
        op.value = nullptr;
        op.valueIsString = true;
        op.stringValue = element.get_string().value_unsafe();
    } else {
        op.value = toValue(element);
    }
}

void readText(simdjson::dom::element element, std::string_view &out, const char *refusal)
{
    if (element.get_string().get(out) != simdjson::SUCCESS)
        refuse(refusal);
}

void readField(StoredKey which, simdjson::dom::element element, syncop::StoredFields &op, bool deferStrings)
{
    using namespace keys;
    switch (which) {
    case deviceID: op.deviceID = uuidOf(element, "deviceID"); break;
    case id: op.id = uuidOf(element, "id"); break;
    case kind: readText(element, op.kind, "\"kind\" is not a string"); break;
    case parentID: op.parentID = uuidOf(element, "parentID"); break;
    case parents: readParents(element, op.parents); break;
    case path: readText(element, op.path, "\"path\" is not a string"); break;
    case projectID: op.projectID = uuidOf(element, "projectID"); break;
    case recordID: op.recordID = uuidOf(element, "recordID"); break;
    case value: readValue(element, op, deferStrings); break;
    case version: checkVersion(element); break;
    case unknown: break;
    }
}

} // namespace

void syncop::readStored(std::string_view json, StoredFields &op, bool deferStrings)
{
    const simdjson::dom::object object = storedObject(json);
    op.parentID.reset();
    op.parents.clear();
    op.valueIsString = false;
    unsigned seen = 0;
    for (simdjson::dom::key_value_pair field : object) {
        const std::string_view key = field.key;
        const StoredKey which = storedKey(key);
        if (which == keys::unknown)
            refuse("unknown key \"" + std::string(key) + "\"");
        if (seen & (1u << which))
            refuse("duplicate key \"" + std::string(key) + "\"");
        seen |= 1u << which;
        readField(which, field.value, op, deferStrings);
    }
    if ((seen & keys::required) != keys::required)
        refuse("a required key is missing");
}

SyncOperation SyncOperation::decodeStored(std::string_view json)
{
    thread_local syncop::StoredFields fields;
    syncop::readStored(json, fields);
    SyncOperation op;
    op.id = fields.id;
    op.deviceID = fields.deviceID;
    op.recordID = fields.recordID;
    op.projectID = fields.projectID;
    op.parentID = fields.parentID;
    op.kind = fields.kind;
    op.path = fields.path;
    op.parents = fields.parents;
    op.value = std::move(fields.value);
    return op;
}

std::string SyncOperation::encode() const
{
    std::string out;
    out.reserve(256);
    JsonWriter w(out);
    w.beginObject();
    w.key("deviceID");
    w.string(deviceID.text());
    w.key("id");
    w.string(id.text());
    w.key("kind");
    w.string(kind);
    if (parentID) {
        w.key("parentID");
        w.string(parentID->text());
    }
    w.key("parents");
    w.beginArray();
    for (const Uuid &parent : parents)
        w.string(parent.text());
    w.endArray();
    w.key("path");
    w.string(path);
    w.key("projectID");
    w.string(projectID.text());
    w.key("recordID");
    w.string(recordID.text());
    w.key("value");
    writeJson(w, value);
    w.key("version");
    w.integer(formatVersion);
    w.endObject();
    return out;
}

std::vector<std::string> SyncOperation::referencedMediaKeys() const
{
    std::vector<std::string> keys;
    if (path == "/imageKey" && value.is_string()) {
        keys.push_back(value.get<std::string>());
    } else if (path == "/scriptDocument" && value.is_object()) {
        auto originals = value.find("originals");
        if (originals != value.end() && originals->is_array())
            for (const auto &original : *originals) {
                if (!original.is_object())
                    continue;
                auto key = original.find("key");
                if (key != original.end() && key->is_string())
                    keys.push_back(key->get<std::string>());
            }
    }
    return keys;
}

} // namespace halvo

#include "SharedProjects.h"

#include "model/HalvoError.h"

#include <algorithm>
#include <charconv>

namespace halvo {

bool isSharedProjectRole(std::string_view role) { return role == "owner" || role == "editor" || role == "viewer"; }

namespace {

const SharedProjectAccess *firstEntry(const Uuid &projectID, const std::vector<SharedProjectAccess> &access)
{
    for (const auto &entry : access) {
        if (entry.projectID == projectID)
            return &entry;
    }
    return nullptr;
}

// Unicode scalar values of well-formed UTF-8: every byte that does not continue a sequence.
std::size_t scalarCount(std::string_view text)
{
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

} // namespace

namespace SharedProjectAuthorization {

bool canEdit(const Uuid &projectID, const std::vector<SharedProjectAccess> &access, const std::set<Uuid> &hints)
{
    if (const auto *entry = firstEntry(projectID, access))
        return entry->canEdit();
    return !hints.contains(projectID);
}

bool canDelete(const Uuid &projectID, const std::vector<SharedProjectAccess> &access, const std::set<Uuid> &hints)
{
    if (const auto *entry = firstEntry(projectID, access))
        return entry->active && entry->role == "owner";
    return !hints.contains(projectID);
}

void validate(const std::vector<SharedProjectAccess> &access)
{
    std::set<Uuid> projects;
    for (const auto &entry : access) {
        if (!projects.insert(entry.projectID).second || !isSharedProjectRole(entry.role) || entry.revision < 1)
            throw HalvoError::invalidBackup();
    }
}

} // namespace SharedProjectAuthorization

namespace SharedProjectReview {

void validate(const std::vector<SharedProjectOverview> &overview)
{
    if (overview.size() > maxEntries)
        throw HalvoError::invalidBackup();
    std::set<Uuid> projects;
    for (const auto &entry : overview) {
        if (!projects.insert(entry.projectID).second)
            throw HalvoError::invalidBackup();
        if (entry.approvedSequence && *entry.approvedSequence < 0)
            throw HalvoError::invalidBackup();
        std::size_t active = 0;
        std::set<Uuid> users;
        for (const auto &member : entry.members) {
            if (!users.insert(member.userID).second || !isSharedProjectRole(member.role)
                || scalarCount(member.identity) > maxIdentityLength)
                throw HalvoError::invalidBackup();
            if (member.active && ++active > maxActiveMembers)
                throw HalvoError::invalidBackup();
        }
        if (entry.update) {
            if (entry.update->projectID != entry.projectID || entry.update->sequence < 1)
                throw HalvoError::invalidBackup();
        }
    }
}

std::vector<SharedProjectUpdate> latest(const std::vector<SharedProjectUpdate> &updates)
{
    std::map<Uuid, SharedProjectUpdate> best; // ordered by id text
    for (const auto &update : updates) {
        if (update.sequence < 1)
            continue;
        auto it = best.find(update.projectID);
        if (it == best.end())
            best.emplace(update.projectID, update);
        else if (update.sequence > it->second.sequence)
            it->second = update;
    }
    std::vector<SharedProjectUpdate> out;
    out.reserve(best.size());
    for (auto &[id, update] : best)
        out.push_back(std::move(update));
    return out;
}

std::map<Uuid, std::int64_t> effectiveSeen(std::map<Uuid, std::int64_t> seen,
                                           const std::vector<SharedProjectOverview> &overview)
{
    for (const auto &entry : overview) {
        auto &value = seen[entry.projectID]; // 0 when absent
        value = std::max(value, entry.approvedSequence.value_or(0));
    }
    return seen;
}

std::set<Uuid> held(const std::vector<SharedProjectUpdate> &updates, const std::map<Uuid, std::int64_t> &seen,
                    bool manual, const std::optional<Uuid> &project)
{
    std::set<Uuid> out;
    if (manual && !project)
        return out;
    for (const auto &update : updates) {
        if (manual && update.projectID == *project)
            continue;
        const auto it = seen.find(update.projectID);
        const std::int64_t seenSequence = it == seen.end() ? 0 : it->second;
        if (update.sequence > seenSequence)
            out.insert(update.projectID);
    }
    return out;
}

} // namespace SharedProjectReview

namespace SharedProjectJson {

namespace {

const JsonValue &field(const JsonValue &object, const char *key)
{
    if (!object.is_object())
        throw DecodingError("expected an object");
    const auto it = object.find(key);
    if (it == object.end())
        throw DecodingError(std::string("missing key \"") + key + "\"");
    return *it;
}

Uuid uuidValue(const JsonValue &object, const char *key)
{
    const auto &value = field(object, key);
    if (value.is_string()) {
        if (auto id = Uuid::parse(value.get_ref<const std::string &>()))
            return *id;
    }
    throw DecodingError(std::string("\"") + key + "\" is not a UUID");
}

std::string stringValue(const JsonValue &object, const char *key)
{
    const auto &value = field(object, key);
    if (!value.is_string())
        throw DecodingError(std::string("\"") + key + "\" is not a string");
    return value.get<std::string>();
}

bool boolValue(const JsonValue &object, const char *key)
{
    const auto &value = field(object, key);
    if (!value.is_boolean())
        throw DecodingError(std::string("\"") + key + "\" is not a Boolean");
    return value.get<bool>();
}

std::int64_t integerValue(const JsonValue &value, const char *key)
{
    if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
        return value.get<std::int64_t>();
    throw DecodingError(std::string("\"") + key + "\" is not an integer");
}

std::int64_t integerValue(const JsonValue &object, const char *key, bool)
{
    return integerValue(field(object, key), key);
}

const JsonValue *optionalMember(const JsonValue &object, const char *key)
{
    if (!object.is_object())
        throw DecodingError("expected an object");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void writeUuid(JsonWriter &w, const Uuid &id) { w.string(id.text()); }

template <class T, class F>
std::vector<T> decodeList(std::string_view json, F decodeOne)
{
    const JsonValue root = parseJson(json);
    if (!root.is_array())
        throw DecodingError("expected an array");
    std::vector<T> out;
    out.reserve(root.size());
    for (const auto &item : root)
        out.push_back(decodeOne(item));
    return out;
}

template <class T>
std::string encodeList(const std::vector<T> &list)
{
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    for (const auto &item : list)
        write(w, item);
    w.endArray();
    return out;
}

} // namespace

void write(JsonWriter &w, const SharedProjectAccess &value)
{
    w.beginObject();
    w.key("active");
    w.boolean(value.active);
    w.key("ownerID");
    writeUuid(w, value.ownerID);
    w.key("projectID");
    writeUuid(w, value.projectID);
    w.key("revision");
    w.integer(value.revision);
    w.key("role");
    w.string(value.role);
    w.key("sharedID");
    writeUuid(w, value.sharedID);
    w.endObject();
}

void write(JsonWriter &w, const SharedProjectMember &value)
{
    w.beginObject();
    w.key("active");
    w.boolean(value.active);
    w.key("identity");
    w.string(value.identity);
    w.key("role");
    w.string(value.role);
    w.key("userID");
    writeUuid(w, value.userID);
    w.endObject();
}

void write(JsonWriter &w, const SharedProjectUpdate &value)
{
    w.beginObject();
    w.key("actorID");
    writeUuid(w, value.actorID);
    w.key("identity");
    w.string(value.identity);
    w.key("projectID");
    writeUuid(w, value.projectID);
    w.key("sequence");
    w.integer(value.sequence);
    w.endObject();
}

void write(JsonWriter &w, const SharedProjectOverview &value)
{
    w.beginObject();
    if (value.approvedSequence) {
        w.key("approvedSequence");
        w.integer(*value.approvedSequence);
    }
    w.key("members");
    w.beginArray();
    for (const auto &m : value.members)
        write(w, m);
    w.endArray();
    w.key("projectID");
    writeUuid(w, value.projectID);
    w.key("sharedID");
    writeUuid(w, value.sharedID);
    if (value.update) {
        w.key("update");
        write(w, *value.update);
    }
    w.endObject();
}

SharedProjectAccess access(const JsonValue &value)
{
    SharedProjectAccess out;
    out.active = boolValue(value, "active");
    out.ownerID = uuidValue(value, "ownerID");
    out.projectID = uuidValue(value, "projectID");
    out.revision = integerValue(value, "revision", true);
    out.role = stringValue(value, "role");
    out.sharedID = uuidValue(value, "sharedID");
    return out;
}

SharedProjectMember member(const JsonValue &value)
{
    SharedProjectMember out;
    out.active = boolValue(value, "active");
    out.identity = stringValue(value, "identity");
    out.role = stringValue(value, "role");
    out.userID = uuidValue(value, "userID");
    return out;
}

SharedProjectUpdate update(const JsonValue &value)
{
    SharedProjectUpdate out;
    out.actorID = uuidValue(value, "actorID");
    out.identity = stringValue(value, "identity");
    out.projectID = uuidValue(value, "projectID");
    out.sequence = integerValue(value, "sequence", true);
    return out;
}

SharedProjectOverview overview(const JsonValue &value)
{
    SharedProjectOverview out;
    const auto &members = field(value, "members");
    if (const auto *approved = optionalMember(value, "approvedSequence"))
        out.approvedSequence = integerValue(*approved, "approvedSequence");
    if (!members.is_array())
        throw DecodingError("\"members\" is not an array");
    for (const auto &m : members)
        out.members.push_back(member(m));
    out.projectID = uuidValue(value, "projectID");
    out.sharedID = uuidValue(value, "sharedID");
    if (const auto *notice = optionalMember(value, "update"))
        out.update = update(*notice);
    return out;
}

std::string encodeAccessList(const std::vector<SharedProjectAccess> &list) { return encodeList(list); }

std::vector<SharedProjectAccess> decodeAccessList(std::string_view json)
{
    return decodeList<SharedProjectAccess>(json, [](const JsonValue &v) { return access(v); });
}

std::string encodeOverviewList(const std::vector<SharedProjectOverview> &list) { return encodeList(list); }

std::vector<SharedProjectOverview> decodeOverviewList(std::string_view json)
{
    return decodeList<SharedProjectOverview>(json, [](const JsonValue &v) { return overview(v); });
}

std::string encodeHints(const std::set<Uuid> &hints)
{
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    for (const auto &id : hints)
        writeUuid(w, id);
    w.endArray();
    return out;
}

std::set<Uuid> decodeHints(std::string_view json)
{
    const JsonValue root = parseJson(json);
    if (!root.is_array())
        throw DecodingError("expected an array");
    std::set<Uuid> out;
    for (const auto &item : root) {
        const auto id = item.is_string() ? Uuid::parse(item.get_ref<const std::string &>()) : std::nullopt;
        if (!id)
            throw DecodingError("hint is not a UUID");
        out.insert(*id);
    }
    return out;
}

std::string encodeSeen(const std::map<Uuid, std::int64_t> &seen)
{
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    for (const auto &[id, sequence] : seen) { // id order = upper-case text order
        w.key(id.text());
        w.string(std::to_string(sequence));
    }
    w.endObject();
    return out;
}

std::map<Uuid, std::int64_t> decodeSeen(std::string_view json)
{
    const JsonValue root = parseJson(json);
    if (!root.is_object())
        throw DecodingError("expected an object");
    std::map<Uuid, std::int64_t> out;
    for (const auto &[key, value] : root.items()) {
        const auto id = Uuid::parse(key);
        if (!id || !value.is_string())
            throw DecodingError("seen entry is not a UUID with a decimal text");
        const auto &text = value.get_ref<const std::string &>();
        std::int64_t sequence = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), sequence);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            throw DecodingError("seen sequence is not a decimal integer");
        out[*id] = sequence;
    }
    return out;
}

} // namespace SharedProjectJson

} // namespace halvo

#include "CallSheetSyncDetails.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "model/Json.h"

#include <map>
#include <set>

namespace halvo {

namespace {

using Field = CallSheetSyncDetail::Field;
using Kind = CallSheetSyncDetail::Kind;

struct FieldText {
    Field field;
    std::string_view raw;
    std::string_view zh;
    std::string_view en;
};

constexpr FieldText fieldTexts[] = {
    {Field::name, "name", "姓名", "Name"},
    {Field::role, "role", "角色／职位", "Character / role"},
    {Field::isCast, "isCast", "演员", "Cast member"},
    {Field::phone, "phone", "电话", "Phone"},
    {Field::email, "email", "邮箱", "Email"},
    {Field::callTime, "callTime", "到场时间", "Call time"},
    {Field::makeup, "makeup", "化妆时间", "Makeup"},
    {Field::wardrobe, "wardrobe", "服装时间", "Wardrobe"},
    {Field::ready, "ready", "就绪时间", "Ready"},
    {Field::notes, "notes", "人员备注", "Person notes"},
};

constexpr std::pair<Kind, std::string_view> kindTexts[] = {
    {Kind::added, "added"},         {Kind::updated, "updated"}, {Kind::removed, "removed"},
    {Kind::unchanged, "unchanged"}, {Kind::dayOnly, "dayOnly"},
};

const FieldText &textOf(Field field) { return fieldTexts[static_cast<int>(field)]; }

[[noreturn]] void fail(const std::string &message) { throw DecodingError("CallSheetSyncDetail: " + message); }

const JsonValue &required(const JsonValue &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        fail(std::string("missing \"") + key + "\"");
    return *it;
}

std::string requiredText(const JsonValue &object, const char *key)
{
    const JsonValue &value = required(object, key);
    if (!value.is_string())
        fail(std::string("\"") + key + "\" is not a text");
    return value.get<std::string>();
}

CallSheetPerson personFrom(const JsonValue &value)
{
    if (!value.is_object())
        fail("a person is not an object");
    return Codec::decode<CallSheetPerson>(encodeJson(value));
}

std::optional<CallSheetPerson> optionalPerson(const JsonValue &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return personFrom(*it);
}

const CallSheetPerson *findByID(const std::vector<CallSheetPerson> &rows, const Uuid &id)
{
    for (const CallSheetPerson &row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

const std::array<Field, 10> CallSheetSyncDetail::allFields{
    Field::name,     Field::role,   Field::isCast,   Field::phone, Field::email,
    Field::callTime, Field::makeup, Field::wardrobe, Field::ready, Field::notes,
};

std::string_view CallSheetSyncDetail::rawValue(Kind kind) { return kindTexts[static_cast<int>(kind)].second; }

std::optional<Kind> CallSheetSyncDetail::kindFromRaw(std::string_view raw)
{
    for (const auto &[kind, text] : kindTexts)
        if (text == raw)
            return kind;
    return std::nullopt;
}

std::string_view CallSheetSyncDetail::rawValue(Field field) { return textOf(field).raw; }

std::optional<Field> CallSheetSyncDetail::fieldFromRaw(std::string_view raw)
{
    for (const FieldText &text : fieldTexts)
        if (text.raw == raw)
            return text.field;
    return std::nullopt;
}

std::string CallSheetSyncDetail::value(Field field, const CallSheetPerson &person)
{
    switch (field) {
    case Field::name: return person.name;
    case Field::role: return person.role;
    case Field::isCast: return person.isCast ? "true" : "false";
    case Field::phone: return person.phone;
    case Field::email: return person.email();
    case Field::callTime: return person.callTime;
    case Field::makeup: return person.makeup;
    case Field::wardrobe: return person.wardrobe;
    case Field::ready: return person.ready;
    case Field::notes: return person.notes;
    }
    return {};
}

std::string CallSheetSyncDetail::title(Field field, bool english)
{
    return std::string(english ? textOf(field).en : textOf(field).zh);
}

Uuid CallSheetSyncDetail::id() const { return person().id; }

const CallSheetPerson &CallSheetSyncDetail::person() const
{
    if (after)
        return *after;
    if (before.empty()) {
        // make() never builds such a record; a hand-made one reads as an empty row.
        static const CallSheetPerson none{};
        return none;
    }
    return before.front();
}

std::int64_t CallSheetSyncDetail::merged() const { return before.empty() ? 0 : std::int64_t(before.size()) - 1; }

std::vector<CallSheetSyncDetail::FieldChange> CallSheetSyncDetail::changes() const
{
    std::vector<FieldChange> list;
    if (!after || before.empty())
        return list;
    for (Field field : allFields) {
        std::string old = value(field, before.front());
        std::string now = value(field, *after);
        if (old != now)
            list.push_back({field, std::move(old), std::move(now)});
    }
    return list;
}

std::vector<CallSheetSyncDetail::FieldChange> CallSheetSyncDetail::keptContacts() const
{
    std::vector<FieldChange> list;
    if (!after || !projectPerson)
        return list;
    for (Field field : {Field::phone, Field::email, Field::notes}) {
        std::string project = value(field, *projectPerson);
        std::string sheet = value(field, *after);
        if (project != sheet)
            list.push_back({field, std::move(project), std::move(sheet)});
    }
    return list;
}

std::vector<Field> CallSheetSyncDetail::dailyArrangements() const
{
    std::vector<Field> list;
    if (!after || before.empty())
        return list;
    for (Field field : {Field::callTime, Field::makeup, Field::wardrobe, Field::ready})
        if (!value(field, *after).empty())
            list.push_back(field);
    return list;
}

std::vector<CallSheetSyncDetail> CallSheetSyncDetail::make(const std::vector<CallSheetPerson> &before,
                                                           const std::vector<CallSheetPerson> &associated,
                                                           const std::vector<CallSheetPerson> &after,
                                                           const std::vector<CallSheetPerson> &projectPeople)
{
    std::map<Uuid, const CallSheetPerson *> beforeByID;
    for (const CallSheetPerson &row : before)
        beforeByID.emplace(row.id, &row);
    std::set<Uuid> projectIDs;
    for (const CallSheetPerson &row : projectPeople)
        if (row.sourceID)
            projectIDs.insert(*row.sourceID);
    const auto earlier = [&](const Uuid &id) -> const CallSheetPerson * {
        const auto it = beforeByID.find(id);
        return it == beforeByID.end() ? nullptr : it->second;
    };

    std::vector<CallSheetSyncDetail> records;
    for (const CallSheetPerson &row : after) {
        CallSheetSyncDetail record;
        record.after = row;
        if (!row.sourceID) {
            record.kind = Kind::dayOnly;
            if (findByID(associated, row.id))
                if (const CallSheetPerson *old = earlier(row.id))
                    record.before.push_back(*old);
            records.push_back(std::move(record));
            continue;
        }
        for (const CallSheetPerson &linked : associated)
            if (linked.sourceID == row.sourceID)
                if (const CallSheetPerson *old = earlier(linked.id))
                    record.before.push_back(*old);
        const CallSheetPerson *own = earlier(row.id);
        if (record.before.empty())
            record.kind = Kind::added;
        else if (own && *own == row)
            record.kind = Kind::unchanged;
        else
            record.kind = Kind::updated;
        for (const CallSheetPerson &project : projectPeople) {
            if (project.sourceID == row.sourceID) {
                record.projectPerson = project;
                break;
            }
        }
        for (const CallSheetPerson &old : record.before)
            record.linkedLegacy = record.linkedLegacy || !old.sourceID;
        records.push_back(std::move(record));
    }
    for (const CallSheetPerson &row : associated) {
        if (!row.sourceID || projectIDs.count(*row.sourceID))
            continue;
        CallSheetSyncDetail record;
        record.kind = Kind::removed;
        const CallSheetPerson *old = earlier(row.id);
        record.before.push_back(old ? *old : row);
        records.push_back(std::move(record));
    }
    return records;
}

std::string encodeSyncDetail(const CallSheetSyncDetail &detail)
{
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    if (detail.after) {
        w.key("after");
        Codec::write(w, *detail.after);
    }
    w.key("before");
    w.beginArray();
    for (const CallSheetPerson &row : detail.before)
        Codec::write(w, row);
    w.endArray();
    w.key("kind");
    w.string(CallSheetSyncDetail::rawValue(detail.kind));
    w.key("linkedLegacy");
    w.boolean(detail.linkedLegacy);
    if (detail.projectPerson) {
        w.key("projectPerson");
        Codec::write(w, *detail.projectPerson);
    }
    w.endObject();
    return out;
}

CallSheetSyncDetail decodeSyncDetail(std::string_view json)
{
    const JsonValue object = parseJson(json);
    if (!object.is_object())
        fail("not an object");
    CallSheetSyncDetail detail;
    const std::string kind = requiredText(object, "kind");
    const auto parsed = CallSheetSyncDetail::kindFromRaw(kind);
    if (!parsed)
        fail("unknown kind \"" + kind + "\"");
    detail.kind = *parsed;
    const JsonValue &rows = required(object, "before");
    if (!rows.is_array())
        fail("\"before\" is not an array");
    for (const JsonValue &row : rows)
        detail.before.push_back(personFrom(row));
    const JsonValue &linked = required(object, "linkedLegacy");
    if (!linked.is_boolean())
        fail("\"linkedLegacy\" is not a Boolean");
    detail.linkedLegacy = linked.get<bool>();
    detail.after = optionalPerson(object, "after");
    detail.projectPerson = optionalPerson(object, "projectPerson");
    return detail;
}

std::string encodeFieldChange(const CallSheetSyncDetail::FieldChange &change)
{
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("after");
    w.string(change.after);
    w.key("before");
    w.string(change.before);
    w.key("field");
    w.string(CallSheetSyncDetail::rawValue(change.field));
    w.endObject();
    return out;
}

CallSheetSyncDetail::FieldChange decodeFieldChange(std::string_view json)
{
    const JsonValue object = parseJson(json);
    if (!object.is_object())
        fail("not an object");
    const std::string field = requiredText(object, "field");
    const auto parsed = CallSheetSyncDetail::fieldFromRaw(field);
    if (!parsed)
        fail("unknown field \"" + field + "\"");
    return {*parsed, requiredText(object, "before"), requiredText(object, "after")};
}

} // namespace halvo

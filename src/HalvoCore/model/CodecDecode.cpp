#include "Codec.h"
#include "CodecParallel.h"
#include "CodecRead.h"
#include "CodecSplit.h"

#include "HalvoError.h"
#include "JsonDom.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <unordered_set>

namespace halvo::Codec {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Error messages are paths: a value's own problem starts with ':', and every enclosing key or
// index is put in front ("projects[0].acts[2].title: expected text").
[[noreturn]] void expected(const char *what) { jsondom::fail(std::string(": expected ") + what); }

std::string quoted(std::string_view text) { return "\"" + jsondom::excerpt(text) + "\""; }

[[noreturn]] void rethrowInside(std::string_view step, const DecodingError &inner)
{
    const char *message = inner.what();
    std::string path(step);
    if (message[0] != ':' && message[0] != '[')
        path.push_back('.');
    path += message;
    jsondom::fail(path);
}

// Short keys: a plain loop beats a call to memcmp.
inline bool sameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The keys of one record, ascending; a bit per key says whether reading requires it.
template <std::size_t N>
struct KeyTable {
    std::array<std::string_view, N> names;
    std::uint32_t required;

    int find(std::string_view key, std::size_t hint) const
    {
        // Canonical documents list keys in this order: look ahead of the last key first.
        for (std::size_t i = hint; i < N; ++i)
            if (sameKey(names[i], key))
                return int(i);
        for (std::size_t i = 0; i < hint && i < N; ++i)
            if (sameKey(names[i], key))
                return int(i);
        return -1;
    }
};

template <std::size_t N>
constexpr KeyTable<N> keys(std::array<std::string_view, N> names, std::initializer_list<int> optional = {})
{
    static_assert(N <= 32);
    std::uint32_t required = N == 32 ? ~0u : (1u << N) - 1;
    for (int k : optional)
        required &= ~(1u << k);
    return {names, required};
}

template <std::size_t N>
constexpr bool ascending(const KeyTable<N> &table)
{
    for (std::size_t i = 1; i < N; ++i)
        if (!(table.names[i - 1] < table.names[i]))
            return false;
    return true;
}

// Calls onField(index, value) for every known key of the object, in document order. Duplicate
// keys (known or not) and missing required keys fail; unknown keys are skipped.
template <std::size_t N, class F>
void readObject(element e, const KeyTable<N> &table, F &&onField)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        expected("an object");
    std::uint32_t seen = 0;
    std::size_t hint = 0;
    // Unknown keys are rare: a short list, and a hash set once there are many, so that a document
    // with a huge object of unknown keys is not read in quadratic time.
    std::vector<std::string_view> unknown;
    std::unordered_set<std::string_view> manyUnknown;
    for (simdjson::dom::key_value_pair field : object) {
        const int index = table.find(field.key, hint);
        if (index < 0) {
            const bool repeated = manyUnknown.empty()
                ? std::find(unknown.begin(), unknown.end(), field.key) != unknown.end()
                : !manyUnknown.insert(field.key).second;
            if (repeated)
                jsondom::fail(": duplicate key " + quoted(field.key));
            if (manyUnknown.empty()) {
                unknown.push_back(field.key);
                if (unknown.size() > 16)
                    manyUnknown.insert(unknown.begin(), unknown.end());
            }
            continue;
        }
        const std::uint32_t bit = 1u << index;
        if (seen & bit)
            jsondom::fail(": duplicate key " + quoted(field.key));
        seen |= bit;
        hint = std::size_t(index) + 1;
        try {
            onField(index, field.value);
        } catch (const DecodingError &inner) {
            rethrowInside(table.names[std::size_t(index)], inner);
        }
    }
    if ((seen & table.required) != table.required) {
        for (std::size_t i = 0; i < N; ++i)
            if ((table.required & ~seen) & (1u << i))
                jsondom::fail(": missing key \"" + std::string(table.names[i]) + "\"");
    }
}

void readValue(element e, std::string &out)
{
    std::string_view text;
    if (e.get_string().get(text))
        expected("text");
    out.assign(text.data(), text.size());
}

void readValue(element e, bool &out)
{
    if (e.get_bool().get(out))
        expected("a Boolean");
}

void readValue(element e, std::int64_t &out)
{
    if (e.type() != element_type::INT64)
        expected("an integer");
    out = e.get_int64().value_unsafe();
}

void readValue(element e, double &out)
{
    switch (e.type()) {
    case element_type::DOUBLE: out = e.get_double().value_unsafe(); return;
    case element_type::INT64: out = double(e.get_int64().value_unsafe()); return;
    case element_type::UINT64: out = double(e.get_uint64().value_unsafe()); return;
    default: expected("a number");
    }
}

void readValue(element e, Date &out) { readValue(e, out.seconds); }

constexpr std::array<std::int8_t, 256> hexDigits = [] {
    std::array<std::int8_t, 256> table{};
    for (auto &v : table)
        v = -1;
    for (int c = 0; c < 10; ++c)
        table[std::size_t('0' + c)] = std::int8_t(c);
    for (int c = 0; c < 6; ++c) {
        table[std::size_t('a' + c)] = std::int8_t(10 + c);
        table[std::size_t('A' + c)] = std::int8_t(10 + c);
    }
    return table;
}();

// 8-4-4-4-12 hexadecimal digits in any letter case.
bool parseUuid(std::string_view text, Uuid &out)
{
    static constexpr std::uint8_t starts[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    int bad = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const int high = hexDigits[static_cast<unsigned char>(text[starts[i]])];
        const int low = hexDigits[static_cast<unsigned char>(text[starts[i] + 1])];
        bad |= high | low;
        out.bytes[i] = std::uint8_t(high << 4 | low);
    }
    return bad >= 0;
}

void readValue(element e, Uuid &out)
{
    std::string_view text;
    if (e.get_string().get(text))
        expected("UUID text");
    if (!parseUuid(text, out))
        jsondom::fail(": not a UUID");
}

template <class E>
void readEnum(element e, E &out, std::optional<E> (*fromRaw)(std::string_view))
{
    std::string_view text;
    if (e.get_string().get(text))
        expected("text");
    const auto value = fromRaw(text);
    if (!value)
        jsondom::fail(": unknown value " + quoted(text));
    out = *value;
}

void readValue(element e, SoundMode &out) { readEnum(e, out, soundModeFromRaw); }
void readValue(element e, TakeResult &out) { readEnum(e, out, takeResultFromRaw); }
void readValue(element e, ShotPriority &out) { readEnum(e, out, shotPriorityFromRaw); }
void readValue(element e, RelatedFileKind &out) { readEnum(e, out, relatedFileKindFromRaw); }
void readValue(element e, HalvoRole &out) { readEnum(e, out, halvoRoleFromRaw); }

void readValue(element e, std::map<std::string, std::string> &out)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        expected("an object");
    for (simdjson::dom::key_value_pair field : object) {
        std::string_view text;
        if (field.value.get_string().get(text))
            jsondom::fail(jsondom::excerpt(field.key) + ": expected text");
        // Canonical maps come sorted: insert at the end; a repeated key leaves the size unchanged.
        const std::size_t before = out.size();
        out.emplace_hint(out.end(), std::string(field.key), std::string(text));
        if (out.size() == before)
            jsondom::fail(": duplicate key " + quoted(field.key));
    }
}

void readValue(element e, TextMap &out)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        expected("an object");
    out.reserve(object.size());
    for (simdjson::dom::key_value_pair field : object) {
        std::string_view text;
        if (field.value.get_string().get(text))
            jsondom::fail(jsondom::excerpt(field.key) + ": expected text");
        // Canonical maps come sorted: appended at the end, else put in their place.
        if (!out.appendInOrder(std::string(field.key), std::string(text))
            && !out.emplace(std::string(field.key), std::string(text)).second)
            jsondom::fail(": duplicate key " + quoted(field.key));
    }
}

template <class T>
requires requires(element e, T &t) { read(e, t); }
void readValue(element e, T &out) { read(e, out); }

template <class List>
requires requires(List &l)
{
    l.emplace_back();
    l.reserve(1);
}
void readValue(element e, List &out)
{
    simdjson::dom::array array;
    if (e.get_array().get(array))
        expected("an array");
    out.clear();
    out.reserve(array.size());
    std::size_t index = 0;
    for (element item : array) {
        try {
            readValue(item, out.emplace_back());
        } catch (const DecodingError &inner) {
            rethrowInside("[" + std::to_string(index) + "]", inner);
        }
        ++index;
    }
}

// Optional members: a missing key or null is absent.
template <class T>
void readValue(element e, std::optional<T> &out)
{
    if (e.is_null()) {
        out.reset();
        return;
    }
    readValue(e, out.emplace());
}

void readBookmark(element e, std::optional<std::string> &out)
{
    if (e.is_null()) {
        out.reset();
        return;
    }
    std::string_view text;
    if (e.get_string().get(text))
        expected("base64 text");
    out = base64Decode(text);
    if (!out)
        jsondom::fail(": not base64");
}

// ---- key tables, one per record, with an enum naming each index

namespace LibraryKey {
enum { format, projects, version };
}
constexpr auto libraryKeys = keys<3>({"format", "projects", "version"});

namespace ProjectKey {
enum {
    acts,
    callSheetRecords,
    castMembers,
    conflictKey,
    createdAt,
    defaults,
    director,
    directorEmailAddress,
    directorPersonNotes,
    directorPhoneNumber,
    halvoMembers,
    id,
    notes,
    relatedFileRecords,
    scriptDocument,
    title
};
}
constexpr auto projectKeys = keys<16>(
    {"acts", "callSheetRecords", "castMembers", "conflictKey", "createdAt", "defaults", "director",
     "directorEmailAddress", "directorPersonNotes", "directorPhoneNumber", "halvoMembers", "id", "notes",
     "relatedFileRecords", "scriptDocument", "title"},
    {ProjectKey::callSheetRecords, ProjectKey::castMembers, ProjectKey::conflictKey, ProjectKey::directorEmailAddress,
     ProjectKey::directorPersonNotes, ProjectKey::directorPhoneNumber, ProjectKey::halvoMembers,
     ProjectKey::relatedFileRecords, ProjectKey::scriptDocument});

namespace ActKey {
enum { conflictKey, id, shots, title };
}
constexpr auto actKeys = keys<4>({"conflictKey", "id", "shots", "title"}, {ActKey::conflictKey});

namespace ShotKey {
enum {
    actionRecords,
    cancelled,
    code,
    conflictKey,
    description,
    durationMinutes,
    framing,
    id,
    imageKey,
    movement,
    parameters,
    priorityValue,
    scheduledAt,
    shootingOrder,
    soundDescription,
    soundMode,
    strokes,
    takes,
    title
};
}
constexpr auto shotKeys = keys<19>({"actionRecords", "cancelled", "code", "conflictKey", "description",
                                    "durationMinutes", "framing", "id", "imageKey", "movement", "parameters",
                                    "priorityValue", "scheduledAt", "shootingOrder", "soundDescription", "soundMode",
                                    "strokes", "takes", "title"},
                                   {ShotKey::actionRecords, ShotKey::conflictKey, ShotKey::imageKey,
                                    ShotKey::priorityValue, ShotKey::scheduledAt, ShotKey::shootingOrder});

namespace TakeKey {
enum {
    cameraFile,
    cameraNumber,
    conflictKey,
    createdAt,
    id,
    mixerFile,
    notes,
    number,
    parameters,
    result,
    soundMode,
    soundNumber,
    stars
};
}
constexpr auto takeKeys = keys<13>({"cameraFile", "cameraNumber", "conflictKey", "createdAt", "id", "mixerFile",
                                    "notes", "number", "parameters", "result", "soundMode", "soundNumber", "stars"},
                                   {TakeKey::cameraNumber, TakeKey::conflictKey, TakeKey::soundNumber});

namespace StrokeKey {
enum { id, points };
}
constexpr auto strokeKeys = keys<2>({"id", "points"});

namespace PointKey {
enum { x, y };
}
constexpr auto pointKeys = keys<2>({"x", "y"});

namespace ActionKey {
enum { description, id };
}
constexpr auto actionKeys = keys<2>({"description", "id"});

constexpr auto parametersKeys = keys<1>({"values"});

namespace MemberKey {
enum { customRole, emailAddress, id, name, personNotes, phoneNumber, role, roles };
}
constexpr auto memberKeys = keys<8>(
    {"customRole", "emailAddress", "id", "name", "personNotes", "phoneNumber", "role", "roles"},
    {MemberKey::emailAddress, MemberKey::personNotes, MemberKey::phoneNumber, MemberKey::roles});

namespace CastKey {
enum { actor, character, emailAddress, id, personNotes, phoneNumber };
}
constexpr auto castKeys = keys<6>({"actor", "character", "emailAddress", "id", "personNotes", "phoneNumber"},
                                  {CastKey::emailAddress, CastKey::personNotes, CastKey::phoneNumber});

namespace ContactKey {
enum { email, notes, phone };
}
constexpr auto contactKeys = keys<3>({"email", "notes", "phone"});

namespace RelatedKey {
enum { bookmark, id, kind, location, name, notes };
}
constexpr auto relatedKeys = keys<6>({"bookmark", "id", "kind", "location", "name", "notes"}, {RelatedKey::bookmark});

namespace ScriptKey {
enum { originals, sourceKey, text, title };
}
constexpr auto scriptKeys = keys<4>({"originals", "sourceKey", "text", "title"}, {ScriptKey::sourceKey});

namespace OriginalKey {
enum { format, key, name };
}
constexpr auto originalKeys = keys<3>({"format", "key", "name"});

namespace SheetKey {
enum { date, fields, id, people, timeZoneID };
}
constexpr auto sheetKeys = keys<5>({"date", "fields", "id", "people", "timeZoneID"});

namespace PersonKey {
enum { callTime, emailAddress, id, isCast, makeup, name, notes, phone, ready, role, sourceID, syncedContact, wardrobe };
}
constexpr auto personKeys = keys<13>({"callTime", "emailAddress", "id", "isCast", "makeup", "name", "notes", "phone",
                                      "ready", "role", "sourceID", "syncedContact", "wardrobe"},
                                     {PersonKey::emailAddress, PersonKey::sourceID, PersonKey::syncedContact});

static_assert(ascending(libraryKeys) && ascending(projectKeys) && ascending(actKeys) && ascending(shotKeys)
              && ascending(takeKeys) && ascending(strokeKeys) && ascending(pointKeys) && ascending(actionKeys)
              && ascending(memberKeys) && ascending(castKeys) && ascending(contactKeys) && ascending(relatedKeys)
              && ascending(scriptKeys) && ascending(originalKeys) && ascending(sheetKeys) && ascending(personKeys));

template <class T>
const char *recordName();
template <>
const char *recordName<Library>()
{
    return "Library";
}
template <>
const char *recordName<Project>()
{
    return "Project";
}
template <>
const char *recordName<Act>()
{
    return "Act";
}
template <>
const char *recordName<Shot>()
{
    return "Shot";
}
template <>
const char *recordName<HalvoTake>()
{
    return "HalvoTake";
}
template <>
const char *recordName<Stroke>()
{
    return "Stroke";
}
template <>
const char *recordName<Point>()
{
    return "Point";
}
template <>
const char *recordName<ShotAction>()
{
    return "ShotAction";
}
template <>
const char *recordName<Parameters>()
{
    return "Parameters";
}
template <>
const char *recordName<HalvoMember>()
{
    return "HalvoMember";
}
template <>
const char *recordName<CastMember>()
{
    return "CastMember";
}
template <>
const char *recordName<PersonContact>()
{
    return "PersonContact";
}
template <>
const char *recordName<RelatedFile>()
{
    return "RelatedFile";
}
template <>
const char *recordName<ProjectScript>()
{
    return "ProjectScript";
}
template <>
const char *recordName<ScriptOriginal>()
{
    return "ScriptOriginal";
}
template <>
const char *recordName<CallSheet>()
{
    return "CallSheet";
}
template <>
const char *recordName<CallSheetPerson>()
{
    return "CallSheetPerson";
}

} // namespace

namespace {

// readValue(e, projects) with the projects read on several threads.
void readProjectsInParallel(element e, SharedList<Project> &list)
{
    simdjson::dom::array array;
    if (e.get_array().get(array))
        expected("an array");
    std::vector<element> items;
    items.reserve(array.size());
    for (element item : array)
        items.push_back(item);
    std::vector<Project> out(items.size());
    parallel::forEach(items.size(), [&](std::size_t i) {
        try {
            // Read into a record of the thread's own, away from its neighbours' cache lines.
            Project project;
            readValue(items[i], project);
            out[i] = std::move(project);
        } catch (const DecodingError &inner) {
            rethrowInside("[" + std::to_string(i) + "]", inner);
        }
    });
    list = SharedList<Project>(std::move(out));
}

void readLibrary(element e, Library &out, bool inParallel)
{
    readObject(e, libraryKeys, [&](int k, element v) {
        switch (k) {
        case LibraryKey::format: readValue(v, out.format); break;
        case LibraryKey::projects:
            if (inParallel)
                readProjectsInParallel(v, out.projects);
            else
                readValue(v, out.projects);
            break;
        case LibraryKey::version: readValue(v, out.version); break;
        }
    });
}

} // namespace

void read(element e, Library &out) { readLibrary(e, out, false); }

void read(element e, Project &out)
{
    readObject(e, projectKeys, [&](int k, element v) {
        switch (k) {
        case ProjectKey::acts: readValue(v, out.acts); break;
        case ProjectKey::callSheetRecords: readValue(v, out.callSheetRecords); break;
        case ProjectKey::castMembers: readValue(v, out.castMembers); break;
        case ProjectKey::conflictKey: readValue(v, out.conflictKey); break;
        case ProjectKey::createdAt: readValue(v, out.createdAt); break;
        case ProjectKey::defaults: readValue(v, out.defaults); break;
        case ProjectKey::director: readValue(v, out.director); break;
        case ProjectKey::directorEmailAddress: readValue(v, out.directorEmailAddress); break;
        case ProjectKey::directorPersonNotes: readValue(v, out.directorPersonNotes); break;
        case ProjectKey::directorPhoneNumber: readValue(v, out.directorPhoneNumber); break;
        case ProjectKey::halvoMembers: readValue(v, out.halvoMembers); break;
        case ProjectKey::id: readValue(v, out.id); break;
        case ProjectKey::notes: readValue(v, out.notes); break;
        case ProjectKey::relatedFileRecords: readValue(v, out.relatedFileRecords); break;
        case ProjectKey::scriptDocument: readValue(v, out.scriptDocument); break;
        case ProjectKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, Act &out)
{
    readObject(e, actKeys, [&](int k, element v) {
        switch (k) {
        case ActKey::conflictKey: readValue(v, out.conflictKey); break;
        case ActKey::id: readValue(v, out.id); break;
        case ActKey::shots: readValue(v, out.shots); break;
        case ActKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, Shot &out)
{
    readObject(e, shotKeys, [&](int k, element v) {
        switch (k) {
        case ShotKey::actionRecords: readValue(v, out.actionRecords); break;
        case ShotKey::cancelled: readValue(v, out.cancelled); break;
        case ShotKey::code: readValue(v, out.code); break;
        case ShotKey::conflictKey: readValue(v, out.conflictKey); break;
        case ShotKey::description: readValue(v, out.description); break;
        case ShotKey::durationMinutes: readValue(v, out.durationMinutes); break;
        case ShotKey::framing: readValue(v, out.framing); break;
        case ShotKey::id: readValue(v, out.id); break;
        case ShotKey::imageKey: readValue(v, out.imageKey); break;
        case ShotKey::movement: readValue(v, out.movement); break;
        case ShotKey::parameters: readValue(v, out.parameters); break;
        case ShotKey::priorityValue: readValue(v, out.priorityValue); break;
        case ShotKey::scheduledAt: readValue(v, out.scheduledAt); break;
        case ShotKey::shootingOrder: readValue(v, out.shootingOrder); break;
        case ShotKey::soundDescription: readValue(v, out.soundDescription); break;
        case ShotKey::soundMode: readValue(v, out.soundMode); break;
        case ShotKey::strokes: readValue(v, out.strokes); break;
        case ShotKey::takes: readValue(v, out.takes); break;
        case ShotKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, HalvoTake &out)
{
    readObject(e, takeKeys, [&](int k, element v) {
        switch (k) {
        case TakeKey::cameraFile: readValue(v, out.cameraFile); break;
        case TakeKey::cameraNumber: readValue(v, out.cameraNumber); break;
        case TakeKey::conflictKey: readValue(v, out.conflictKey); break;
        case TakeKey::createdAt: readValue(v, out.createdAt); break;
        case TakeKey::id: readValue(v, out.id); break;
        case TakeKey::mixerFile: readValue(v, out.mixerFile); break;
        case TakeKey::notes: readValue(v, out.notes); break;
        case TakeKey::number: readValue(v, out.number); break;
        case TakeKey::parameters: readValue(v, out.parameters); break;
        case TakeKey::result: readValue(v, out.result); break;
        case TakeKey::soundMode: readValue(v, out.soundMode); break;
        case TakeKey::soundNumber: readValue(v, out.soundNumber); break;
        case TakeKey::stars: readValue(v, out.stars); break;
        }
    });
}

void read(element e, Stroke &out)
{
    readObject(e, strokeKeys, [&](int k, element v) {
        switch (k) {
        case StrokeKey::id: readValue(v, out.id); break;
        case StrokeKey::points: readValue(v, out.points); break;
        }
    });
}

void read(element e, Point &out)
{
    readObject(e, pointKeys, [&](int k, element v) {
        switch (k) {
        case PointKey::x: readValue(v, out.x); break;
        case PointKey::y: readValue(v, out.y); break;
        }
    });
}

void read(element e, ShotAction &out)
{
    readObject(e, actionKeys, [&](int k, element v) {
        switch (k) {
        case ActionKey::description: readValue(v, out.description); break;
        case ActionKey::id: readValue(v, out.id); break;
        }
    });
}

void read(element e, Parameters &out)
{
    readObject(e, parametersKeys, [&](int, element v) { readValue(v, out.values); });
}

void read(element e, HalvoMember &out)
{
    readObject(e, memberKeys, [&](int k, element v) {
        switch (k) {
        case MemberKey::customRole: readValue(v, out.customRole); break;
        case MemberKey::emailAddress: readValue(v, out.emailAddress); break;
        case MemberKey::id: readValue(v, out.id); break;
        case MemberKey::name: readValue(v, out.name); break;
        case MemberKey::personNotes: readValue(v, out.personNotes); break;
        case MemberKey::phoneNumber: readValue(v, out.phoneNumber); break;
        case MemberKey::role: readValue(v, out.role); break;
        case MemberKey::roles: readValue(v, out.roles); break;
        }
    });
}

void read(element e, CastMember &out)
{
    readObject(e, castKeys, [&](int k, element v) {
        switch (k) {
        case CastKey::actor: readValue(v, out.actor); break;
        case CastKey::character: readValue(v, out.character); break;
        case CastKey::emailAddress: readValue(v, out.emailAddress); break;
        case CastKey::id: readValue(v, out.id); break;
        case CastKey::personNotes: readValue(v, out.personNotes); break;
        case CastKey::phoneNumber: readValue(v, out.phoneNumber); break;
        }
    });
}

void read(element e, PersonContact &out)
{
    readObject(e, contactKeys, [&](int k, element v) {
        switch (k) {
        case ContactKey::email: readValue(v, out.email); break;
        case ContactKey::notes: readValue(v, out.notes); break;
        case ContactKey::phone: readValue(v, out.phone); break;
        }
    });
}

void read(element e, RelatedFile &out)
{
    readObject(e, relatedKeys, [&](int k, element v) {
        switch (k) {
        case RelatedKey::bookmark: readBookmark(v, out.bookmark); break;
        case RelatedKey::id: readValue(v, out.id); break;
        case RelatedKey::kind: readValue(v, out.kind); break;
        case RelatedKey::location: readValue(v, out.location); break;
        case RelatedKey::name: readValue(v, out.name); break;
        case RelatedKey::notes: readValue(v, out.notes); break;
        }
    });
}

void read(element e, ProjectScript &out)
{
    readObject(e, scriptKeys, [&](int k, element v) {
        switch (k) {
        case ScriptKey::originals: readValue(v, out.originals); break;
        case ScriptKey::sourceKey: readValue(v, out.sourceKey); break;
        case ScriptKey::text: readValue(v, out.text); break;
        case ScriptKey::title: readValue(v, out.title); break;
        }
    });
}

void read(element e, ScriptOriginal &out)
{
    readObject(e, originalKeys, [&](int k, element v) {
        switch (k) {
        case OriginalKey::format: readValue(v, out.format); break;
        case OriginalKey::key: readValue(v, out.key); break;
        case OriginalKey::name: readValue(v, out.name); break;
        }
    });
}

void read(element e, CallSheet &out)
{
    readObject(e, sheetKeys, [&](int k, element v) {
        switch (k) {
        case SheetKey::date: readValue(v, out.date); break;
        case SheetKey::fields: readValue(v, out.fields); break;
        case SheetKey::id: readValue(v, out.id); break;
        case SheetKey::people: readValue(v, out.people); break;
        case SheetKey::timeZoneID: readValue(v, out.timeZoneID); break;
        }
    });
}

void read(element e, CallSheetPerson &out)
{
    readObject(e, personKeys, [&](int k, element v) {
        switch (k) {
        case PersonKey::callTime: readValue(v, out.callTime); break;
        case PersonKey::emailAddress: readValue(v, out.emailAddress); break;
        case PersonKey::id: readValue(v, out.id); break;
        case PersonKey::isCast: readValue(v, out.isCast); break;
        case PersonKey::makeup: readValue(v, out.makeup); break;
        case PersonKey::name: readValue(v, out.name); break;
        case PersonKey::notes: readValue(v, out.notes); break;
        case PersonKey::phone: readValue(v, out.phone); break;
        case PersonKey::ready: readValue(v, out.ready); break;
        case PersonKey::role: readValue(v, out.role); break;
        case PersonKey::sourceID: readValue(v, out.sourceID); break;
        case PersonKey::syncedContact: readValue(v, out.syncedContact); break;
        case PersonKey::wardrobe: readValue(v, out.wardrobe); break;
        }
    });
}

namespace {

// The error the whole read gives when project i fails to read with `inner`: it is put inside the
// list, the library's key and the record as the readers of each would.
[[noreturn]] void failAsWholeRead(std::size_t i, const std::exception_ptr &inner)
{
    try {
        try {
            try {
                std::rethrow_exception(inner);
            } catch (const DecodingError &e) {
                rethrowInside("[" + std::to_string(i) + "]", e);
            }
        } catch (const DecodingError &e) {
            rethrowInside(libraryKeys.names[LibraryKey::projects], e);
        }
    } catch (const DecodingError &e) {
        rethrowInside(recordName<Library>(), e);
    }
}

// Grows the calling thread's heap by about `bytes` before many small allocations, then frees it.
// The allocator otherwise grows a thread's heap a page at a time, each step a change of the
// process's mappings that every other thread mapping memory meanwhile waits for; grown once, the
// heap keeps its reach when the memory is given back.
void growThreadHeap(std::size_t bytes)
{
#ifdef __GLIBC__
    constexpr std::size_t step = 96 * 1024; // under the allocator's threshold for a mapping of its own
    std::vector<void *> blocks;
    blocks.reserve(bytes / step + 1);
    for (std::size_t grown = 0; grown < bytes; grown += step)
        blocks.push_back(std::malloc(step));
    for (void *block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}

// A project's records take about this many bytes of memory for each byte of its text.
constexpr std::size_t recordBytesPerTextByte = 3;

// A large library with its projects parsed, not only read, on several threads, each with buffers
// of its own that go as soon as the project is read; once every project is parsed, `parsed` is
// called (the text is not needed after it). Nothing when the text is not of that plain shape or
// its outline or a project does not parse: the whole document is then read as one, for the error
// it gives. A text whose outline and projects all parse is a valid document: its value, or the
// error of the first project that does not read, is that of reading it whole.
template <class Parsed>
std::optional<Library> decodeByProject(std::string_view json, Parsed &&parsed)
{
    const std::optional<split::LibrarySpans> spans = split::projectSpans(json);
    if (!spans)
        return std::nullopt;
    Library value;
    try {
        const jsondom::Document outline(spans->outline);
        readLibrary(outline.root(), value, false);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
    const std::size_t count = spans->projects.size();
    std::vector<Project> projects(count);
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> parsedCount{0};
    parallel::forEach(count, [&](std::size_t i) {
        const split::Span span = spans->projects[i];
        const bool padded = span.end + simdjson::SIMDJSON_PADDING <= json.size();
        std::optional<jsondom::Document> document;
        try {
            document.emplace(span.of(json), jsondom::Document::Part{2, padded}); // two levels down
        } catch (const DecodingError &) {
            return;
        }
        if (++parsedCount == count)
            parsed();
        growThreadHeap(recordBytesPerTextByte * (span.end - span.begin));
        try {
            read(document->root(), projects[i]);
        } catch (const DecodingError &) {
            errors[i] = std::current_exception();
        }
    });
    if (parsedCount != count)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        if (errors[i])
            failAsWholeRead(i, errors[i]);
    value.projects = SharedList<Project>(std::move(projects));
    return value;
}

} // namespace

template <class T>
T decode(std::string_view json)
{
    if constexpr (std::is_same_v<T, Library>)
        if (json.size() >= parallel::minimumBytes)
            if (std::optional<Library> value = decodeByProject(json, [] {}))
                return std::move(*value);
    const jsondom::Document document(json);
    T value;
    try {
        if constexpr (std::is_same_v<T, Library>)
            readLibrary(document.root(), value, json.size() >= parallel::minimumBytes);
        else
            read(document.root(), value);
    } catch (const DecodingError &inner) {
        rethrowInside(recordName<T>(), inner);
    }
    return value;
}

Library decodeLibrary(std::string json)
{
    if (json.size() >= parallel::minimumBytes)
        if (std::optional<Library> value = decodeByProject(json, [&json] { std::string().swap(json); }))
            return std::move(*value);
    return decode<Library>(json);
}

template Library decode<Library>(std::string_view);
template Project decode<Project>(std::string_view);
template Act decode<Act>(std::string_view);
template Shot decode<Shot>(std::string_view);
template HalvoTake decode<HalvoTake>(std::string_view);
template Stroke decode<Stroke>(std::string_view);
template Point decode<Point>(std::string_view);
template ShotAction decode<ShotAction>(std::string_view);
template Parameters decode<Parameters>(std::string_view);
template HalvoMember decode<HalvoMember>(std::string_view);
template CastMember decode<CastMember>(std::string_view);
template PersonContact decode<PersonContact>(std::string_view);
template RelatedFile decode<RelatedFile>(std::string_view);
template ProjectScript decode<ProjectScript>(std::string_view);
template ScriptOriginal decode<ScriptOriginal>(std::string_view);
template CallSheet decode<CallSheet>(std::string_view);
template CallSheetPerson decode<CallSheetPerson>(std::string_view);

} // namespace halvo::Codec

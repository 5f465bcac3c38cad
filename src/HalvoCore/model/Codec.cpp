#include "Codec.h"
#include "CodecParallel.h"

#include <QCryptographicHash>

#include <atomic>

#include <openssl/evp.h>

namespace halvo::Codec {

// Every writer below lists its keys in ascending byte order, as the canonical form requires.

namespace {

void writeDate(JsonWriter &w, const Date &date) { w.number(date.seconds); }

template <class List>
void writeList(JsonWriter &w, const List &items)
{
    w.beginArray();
    for (const auto &item : items)
        write(w, item);
    w.endArray();
}

void optionalText(JsonWriter &w, std::string_view key, const std::optional<std::string> &text)
{
    if (text) {
        w.fieldKey(key);
        w.string(*text);
    }
}

void optionalInteger(JsonWriter &w, std::string_view key, const std::optional<std::int64_t> &value)
{
    if (value) {
        w.fieldKey(key);
        w.integer(*value);
    }
}

template <class List>
void optionalList(JsonWriter &w, std::string_view key, const std::optional<List> &items)
{
    if (items) {
        w.fieldKey(key);
        writeList(w, *items);
    }
}

void text(JsonWriter &w, std::string_view key, std::string_view value)
{
    w.fieldKey(key);
    w.string(value);
}

void uuid(JsonWriter &w, std::string_view key, const Uuid &id)
{
    w.fieldKey(key);
    w.uuid(id);
}

void integer(JsonWriter &w, std::string_view key, std::int64_t value)
{
    w.fieldKey(key);
    w.integer(value);
}

void enumeration(JsonWriter &w, std::string_view key, std::string_view raw)
{
    w.fieldKey(key);
    w.string(raw);
}

} // namespace

namespace {
template <class Map>
void writeSortedTexts(JsonWriter &w, const Map &map)
{
    w.beginObject();
    for (const auto &[key, text] : map) {
        w.key(key);
        w.string(text);
    }
    w.endObject();
}
} // namespace

void writeTextMap(JsonWriter &w, const std::map<std::string, std::string> &map) { writeSortedTexts(w, map); }

void writeTextMap(JsonWriter &w, const TextMap &map) { writeSortedTexts(w, map); }

void write(JsonWriter &w, const Library &value)
{
    w.beginObject();
    text(w, "format", value.format);
    w.fieldKey("projects");
    writeList(w, value.projects);
    integer(w, "version", value.version);
    w.endObject();
}

void write(JsonWriter &w, const Project &value)
{
    w.beginObject();
    w.fieldKey("acts");
    writeList(w, value.acts);
    optionalList(w, "callSheetRecords", value.callSheetRecords);
    optionalList(w, "castMembers", value.castMembers);
    optionalText(w, "conflictKey", value.conflictKey);
    w.fieldKey("createdAt");
    writeDate(w, value.createdAt);
    w.fieldKey("defaults");
    write(w, value.defaults);
    text(w, "director", value.director);
    optionalText(w, "directorEmailAddress", value.directorEmailAddress);
    optionalText(w, "directorPersonNotes", value.directorPersonNotes);
    optionalText(w, "directorPhoneNumber", value.directorPhoneNumber);
    optionalList(w, "halvoMembers", value.halvoMembers);
    uuid(w, "id", value.id);
    text(w, "notes", value.notes);
    optionalList(w, "relatedFileRecords", value.relatedFileRecords);
    if (value.scriptDocument) {
        w.fieldKey("scriptDocument");
        write(w, *value.scriptDocument);
    }
    text(w, "title", value.title);
    w.endObject();
}

void write(JsonWriter &w, const Act &value)
{
    w.beginObject();
    optionalText(w, "conflictKey", value.conflictKey);
    uuid(w, "id", value.id);
    w.fieldKey("shots");
    writeList(w, value.shots);
    text(w, "title", value.title);
    w.endObject();
}

void write(JsonWriter &w, const Shot &value)
{
    w.beginObject();
    optionalList(w, "actionRecords", value.actionRecords);
    w.fieldKey("cancelled");
    w.boolean(value.cancelled);
    text(w, "code", value.code);
    optionalText(w, "conflictKey", value.conflictKey);
    text(w, "description", value.description);
    integer(w, "durationMinutes", value.durationMinutes);
    text(w, "framing", value.framing);
    uuid(w, "id", value.id);
    optionalText(w, "imageKey", value.imageKey);
    text(w, "movement", value.movement);
    w.fieldKey("parameters");
    write(w, value.parameters);
    if (value.priorityValue)
        enumeration(w, "priorityValue", rawValue(*value.priorityValue));
    if (value.scheduledAt) {
        w.fieldKey("scheduledAt");
        writeDate(w, *value.scheduledAt);
    }
    optionalInteger(w, "shootingOrder", value.shootingOrder);
    text(w, "soundDescription", value.soundDescription);
    enumeration(w, "soundMode", rawValue(value.soundMode));
    w.fieldKey("strokes");
    writeList(w, value.strokes);
    w.fieldKey("takes");
    writeList(w, value.takes);
    text(w, "title", value.title);
    w.endObject();
}

void write(JsonWriter &w, const HalvoTake &value)
{
    w.beginObject();
    text(w, "cameraFile", value.cameraFile);
    optionalInteger(w, "cameraNumber", value.cameraNumber);
    optionalText(w, "conflictKey", value.conflictKey);
    w.fieldKey("createdAt");
    writeDate(w, value.createdAt);
    uuid(w, "id", value.id);
    text(w, "mixerFile", value.mixerFile);
    text(w, "notes", value.notes);
    integer(w, "number", value.number);
    w.fieldKey("parameters");
    write(w, value.parameters);
    enumeration(w, "result", rawValue(value.result));
    enumeration(w, "soundMode", rawValue(value.soundMode));
    optionalInteger(w, "soundNumber", value.soundNumber);
    integer(w, "stars", value.stars);
    w.endObject();
}

void write(JsonWriter &w, const Stroke &value)
{
    w.beginObject();
    uuid(w, "id", value.id);
    w.fieldKey("points");
    writeList(w, value.points);
    w.endObject();
}

void write(JsonWriter &w, const Point &value)
{
    w.beginObject();
    w.fieldKey("x");
    w.number(value.x);
    w.fieldKey("y");
    w.number(value.y);
    w.endObject();
}

void write(JsonWriter &w, const ShotAction &value)
{
    w.beginObject();
    text(w, "description", value.description);
    uuid(w, "id", value.id);
    w.endObject();
}

void write(JsonWriter &w, const Parameters &value)
{
    w.beginObject();
    w.fieldKey("values");
    writeTextMap(w, value.values);
    w.endObject();
}

void write(JsonWriter &w, const HalvoMember &value)
{
    w.beginObject();
    text(w, "customRole", value.customRole);
    optionalText(w, "emailAddress", value.emailAddress);
    uuid(w, "id", value.id);
    text(w, "name", value.name);
    optionalText(w, "personNotes", value.personNotes);
    optionalText(w, "phoneNumber", value.phoneNumber);
    enumeration(w, "role", rawValue(value.role));
    if (value.roles) {
        w.fieldKey("roles");
        w.beginArray();
        for (HalvoRole role : *value.roles)
            w.string(rawValue(role));
        w.endArray();
    }
    w.endObject();
}

void write(JsonWriter &w, const CastMember &value)
{
    w.beginObject();
    text(w, "actor", value.actor);
    text(w, "character", value.character);
    optionalText(w, "emailAddress", value.emailAddress);
    uuid(w, "id", value.id);
    optionalText(w, "personNotes", value.personNotes);
    optionalText(w, "phoneNumber", value.phoneNumber);
    w.endObject();
}

void write(JsonWriter &w, const PersonContact &value)
{
    w.beginObject();
    text(w, "email", value.email);
    text(w, "notes", value.notes);
    text(w, "phone", value.phone);
    w.endObject();
}

void write(JsonWriter &w, const RelatedFile &value)
{
    w.beginObject();
    if (value.bookmark)
        text(w, "bookmark", base64Encode(*value.bookmark));
    uuid(w, "id", value.id);
    enumeration(w, "kind", rawValue(value.kind));
    text(w, "location", value.location);
    text(w, "name", value.name);
    text(w, "notes", value.notes);
    w.endObject();
}

void write(JsonWriter &w, const ProjectScript &value)
{
    w.beginObject();
    w.fieldKey("originals");
    writeList(w, value.originals);
    optionalText(w, "sourceKey", value.sourceKey);
    text(w, "text", value.text);
    text(w, "title", value.title);
    w.endObject();
}

void write(JsonWriter &w, const ScriptOriginal &value)
{
    w.beginObject();
    text(w, "format", value.format);
    text(w, "key", value.key);
    text(w, "name", value.name);
    w.endObject();
}

void write(JsonWriter &w, const CallSheet &value)
{
    w.beginObject();
    w.fieldKey("date");
    writeDate(w, value.date);
    w.fieldKey("fields");
    writeTextMap(w, value.fields);
    uuid(w, "id", value.id);
    w.fieldKey("people");
    writeList(w, value.people);
    text(w, "timeZoneID", value.timeZoneID);
    w.endObject();
}

void write(JsonWriter &w, const CallSheetPerson &value)
{
    w.beginObject();
    text(w, "callTime", value.callTime);
    optionalText(w, "emailAddress", value.emailAddress);
    uuid(w, "id", value.id);
    w.fieldKey("isCast");
    w.boolean(value.isCast);
    text(w, "makeup", value.makeup);
    text(w, "name", value.name);
    text(w, "notes", value.notes);
    text(w, "phone", value.phone);
    text(w, "ready", value.ready);
    text(w, "role", value.role);
    if (value.sourceID)
        uuid(w, "sourceID", *value.sourceID);
    if (value.syncedContact) {
        w.fieldKey("syncedContact");
        write(w, *value.syncedContact);
    }
    text(w, "wardrobe", value.wardrobe);
    w.endObject();
}

template <>
std::string encode<Library>(const Library &value)
{
    // A size hint only, shared by all threads (libraries are often encoded on helper threads).
    static std::atomic<std::size_t> lastLibrarySize{0};
    const std::size_t lastSize = lastLibrarySize.load(std::memory_order_relaxed);
    std::string out;
    out.reserve(lastSize + lastSize / 16 + 4096);
    JsonWriter w(out);
    const std::size_t count = value.projects.size();
    if (count < 2 || parallel::records(value) < parallel::minimumRecords) {
        write(w, value);
    } else {
        // The fields of write(w, Library) in the same order, the projects written apart.
        w.beginObject();
        text(w, "format", value.format);
        w.fieldKey("projects");
        std::vector<std::string> parts(count);
        const std::size_t estimate = lastSize / count + lastSize / count / 8;
        parallel::forEach(count, [&](std::size_t i) {
            // Written into a string of the thread's own: neighbouring strings of `parts` share
            // cache lines.
            std::string bytes;
            bytes.reserve(estimate);
            JsonWriter part(bytes);
            write(part, value.projects[i]);
            parts[i] = std::move(bytes);
        });
        w.beginArray();
        for (std::string &part : parts) {
            w.raw(part);
            std::string().swap(part);
        }
        w.endArray();
        integer(w, "version", value.version);
        w.endObject();
    }
    lastLibrarySize.store(out.size(), std::memory_order_relaxed);
    return out;
}

// ---- hashes and identifiers

namespace {

// SHA-256 through OpenSSL (several times Qt's speed on large buffers); Qt's when it fails.
std::array<unsigned char, 32> sha256Digest(std::string_view bytes)
{
    std::array<unsigned char, 32> out{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_sha256(), nullptr) == 1 && size == 32)
        return out;
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                       QCryptographicHash::Sha256);
    std::memcpy(out.data(), digest.constData(), out.size());
    return out;
}

} // namespace

std::string hash(std::string_view bytes)
{
    const std::array<unsigned char, 32> digest = sha256Digest(bytes);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(64, '0');
    for (int i = 0; i < 32; ++i) {
        const auto b = digest[std::size_t(i)];
        out[2 * i] = hex[b >> 4];
        out[2 * i + 1] = hex[b & 0x0F];
    }
    return out;
}

Uuid stableID(std::string_view text) { return Uuid::fromBytes(sha256Digest(text).data()); }

// ---- base64

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    const auto byteAt = [&](std::size_t k) { return std::uint32_t(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        out.push_back(base64Alphabet[n >> 18]);
        out.push_back(base64Alphabet[(n >> 12) & 63]);
        out.push_back(base64Alphabet[(n >> 6) & 63]);
        out.push_back(base64Alphabet[n & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest) {
        std::uint32_t n = byteAt(i) << 16;
        if (rest == 2)
            n |= byteAt(i + 1) << 8;
        out.push_back(base64Alphabet[n >> 18]);
        out.push_back(base64Alphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? base64Alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        int v[4];
        for (int k = 0; k < 4 - padding; ++k) {
            v[k] = base64Value(text[i + k]);
            if (v[k] < 0)
                return std::nullopt;
        }
        for (int k = 4 - padding; k < 4; ++k)
            v[k] = 0;
        // Bits that padding drops must be zero, so every byte string has exactly one text.
        if ((padding == 1 && (v[2] & 0x03)) || (padding == 2 && (v[1] & 0x0F)))
            return std::nullopt;
        const std::uint32_t n = std::uint32_t(v[0]) << 18 | std::uint32_t(v[1]) << 12 | std::uint32_t(v[2]) << 6
            | std::uint32_t(v[3]);
        out.push_back(char(n >> 16));
        if (padding < 2)
            out.push_back(char((n >> 8) & 0xFF));
        if (padding < 1)
            out.push_back(char(n & 0xFF));
    }
    return out;
}

} // namespace halvo::Codec

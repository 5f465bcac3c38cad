#include "Backup.h"

#include "model/Codec.h"
#include "model/CodecRead.h"
#include "model/HalvoError.h"
#include "model/JsonDom.h"

#include <simdjson.h>

#include <algorithm>
#include <new>
#include <set>

namespace halvo {

namespace {

using simdjson::dom::element;

[[noreturn]] void invalid() { throw HalvoError::invalidBackup(); }

using Members = std::map<std::string_view, element>;

Members membersOf(element e)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        invalid();
    Members out;
    for (simdjson::dom::key_value_pair field : object) {
        if (!out.emplace(field.key, field.value).second)
            invalid();
    }
    return out;
}

const element *find(const Members &members, std::string_view key)
{
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

element required(const Members &members, std::string_view key)
{
    const element *e = find(members, key);
    if (!e)
        invalid();
    return *e;
}

std::string_view stringOf(element e)
{
    std::string_view text;
    if (e.get_string().get(text))
        invalid();
    return text;
}

Uuid uuidOf(element e)
{
    const auto id = Uuid::parse(stringOf(e));
    if (!id)
        invalid();
    return *id;
}

template <class F>
void forEachItem(element e, F f)
{
    simdjson::dom::array array;
    if (e.get_array().get(array))
        invalid();
    for (element item : array)
        f(item);
}

Library libraryOf(element e, bool validate)
{
    Library library;
    try {
        Codec::read(e, library);
    } catch (const DecodingError &) {
        invalid();
    }
    if (validate)
        library.validate();
    return library;
}

// key → base64 bytes; every key a media key.
MediaMap bytesMapOf(element e)
{
    MediaMap out;
    for (const auto &[key, value] : membersOf(e)) {
        if (!isMediaKey(key))
            invalid();
        auto bytes = Codec::base64Decode(stringOf(value));
        if (!bytes)
            invalid();
        out.emplace(std::string(key), std::move(*bytes));
    }
    return out;
}

std::map<std::string, std::string> checksumsOf(element e)
{
    std::map<std::string, std::string> out;
    for (const auto &[key, value] : membersOf(e)) {
        const std::string_view sum = stringOf(value);
        if (!isMediaKey(key) || !isMediaKey(sum))
            invalid();
        out.emplace(std::string(key), std::string(sum));
    }
    return out;
}

SyncOperation operationOf(element e)
{
    SyncOperation op;
    try {
        op = SyncOperation::decode(encodeJson(jsondom::toValue(e)));
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        invalid();
    }
    for (const auto &key : op.referencedMediaKeys()) {
        if (!isMediaKey(key))
            invalid();
    }
    return op;
}

SyncHistory historyOf(element e)
{
    const Members members = membersOf(e);
    SyncHistory history;
    history.accountID = uuidOf(required(members, "accountID"));
    forEachItem(required(members, "operations"),
                [&](element item) { history.operations.push_back(operationOf(item)); });
    return history;
}

SyncRecovery recoveryOf(element e)
{
    const Members members = membersOf(e);
    SyncRecovery recovery;
    const element created = required(members, "created");
    double seconds = 0;
    std::int64_t whole = 0;
    if (!created.get_double().get(seconds))
        recovery.created.seconds = seconds;
    else if (!created.get_int64().get(whole))
        recovery.created.seconds = static_cast<double>(whole);
    else
        invalid();
    recovery.id = uuidOf(required(members, "id"));
    recovery.library = libraryOf(required(members, "library"), false);
    // Not validated, but its media keys may name files once the snapshot is restored.
    for (const std::string &key : recovery.library.mediaKeys())
        if (!isMediaKey(key))
            invalid();
    recovery.reason = std::string(stringOf(required(members, "reason")));
    return recovery;
}

struct Common {
    Library library;
    MediaMap media;
    std::map<std::string, std::string> checksums;
};

// Size, JSON, format, version, library, media and checksum tables; the checksum comparison is
// left to verifyMedia so that every structural fault reads as invalidBackup first.
Members readCommon(element root, std::int64_t version, Common &out)
{
    Members members = membersOf(root);
    if (stringOf(required(members, "format")) != Backup::format)
        invalid();
    std::int64_t found = 0;
    if (required(members, "version").get_int64().get(found) || found != version)
        invalid();
    out.library = libraryOf(required(members, "library"), true);
    out.media = bytesMapOf(required(members, "media"));
    out.checksums = checksumsOf(required(members, "checksums"));
    return members;
}

void verifyMedia(const Common &common)
{
    for (const auto &[key, bytes] : common.media) {
        const auto sum = common.checksums.find(key);
        if (sum == common.checksums.end() || sum->second != key || Codec::hash(bytes) != key)
            throw HalvoError::missingMedia();
    }
    for (const auto &key : common.library.mediaKeys()) {
        if (!isMediaKey(key))
            invalid();
        if (!common.media.contains(key))
            throw HalvoError::missingMedia();
    }
}

// Each backup gets a parser of its own: operation and library readers may use the shared ones
// while the backup's tree is still being read, and the memory of a large backup is released
// when the reading ends.
element parseBackup(simdjson::dom::parser &parser, std::string_view bytes)
{
    if (bytes.size() > Backup::maxBytes)
        throw HalvoError::tooLarge();
    element root;
    if (parser.parse(bytes.data(), bytes.size()).get(root))
        invalid();
    return root;
}

// Every failure that is not already a HalvoError reads as invalidBackup.
template <class F>
auto guarded(F f)
{
    try {
        return f();
    } catch (const HalvoError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        invalid();
    }
}

void writeBytesMap(JsonWriter &w, const MediaMap &map)
{
    w.beginObject();
    for (const auto &[key, bytes] : map) {
        w.key(key);
        w.string(Codec::base64Encode(bytes));
    }
    w.endObject();
}

void writeHistory(JsonWriter &w, const SyncHistory &history)
{
    w.beginObject();
    w.key("accountID");
    w.uuid(history.accountID);
    w.key("operations");
    w.beginArray();
    for (const auto &op : history.operations)
        w.raw(op.encode());
    w.endArray();
    w.endObject();
}

void writeRecovery(JsonWriter &w, const SyncRecovery &recovery)
{
    w.beginObject();
    w.key("created");
    w.number(recovery.created.seconds);
    w.key("id");
    w.uuid(recovery.id);
    w.key("library");
    Codec::write(w, recovery.library);
    w.key("reason");
    w.string(recovery.reason);
    w.endObject();
}

void writeHead(JsonWriter &w, const std::map<std::string, std::string> &checksums)
{
    w.key("checksums");
    Codec::writeTextMap(w, checksums);
    w.key("format");
    w.string(Backup::format);
}

std::vector<Uuid> sortedUnique(std::vector<Uuid> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

namespace Backup {

std::map<std::string, std::string> checksums(const MediaMap &media)
{
    std::map<std::string, std::string> out;
    for (const auto &[key, bytes] : media)
        out.emplace(key, Codec::hash(bytes));
    return out;
}

void checkMedia(const MediaMap &media)
{
    std::size_t total = 0;
    for (const auto &[key, bytes] : media) {
        total += bytes.size();
        if (total > maxMediaBytes || !isMediaKey(key) || Codec::hash(bytes) != key)
            throw HalvoError::missingMedia();
    }
}

void checkSize(std::string_view encoded)
{
    if (encoded.size() > maxBytes)
        throw HalvoError::tooLarge();
}

} // namespace Backup

HalvoBackup HalvoBackup::make(Library library, MediaMap media)
{
    HalvoBackup backup;
    backup.library = std::move(library);
    backup.checksums = Backup::checksums(media);
    backup.media = std::move(media);
    return backup;
}

std::string HalvoBackup::encode() const
{
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    writeHead(w, checksums);
    w.key("library");
    Codec::write(w, library);
    w.key("media");
    writeBytesMap(w, media);
    w.key("version");
    w.integer(formatVersion);
    w.endObject();
    return out;
}

HalvoBackup HalvoBackup::decode(std::string_view bytes)
{
    simdjson::dom::parser parser;
    const element root = parseBackup(parser, bytes);
    return guarded([&] {
        Common common;
        readCommon(root, formatVersion, common);
        verifyMedia(common);
        HalvoBackup backup;
        backup.library = std::move(common.library);
        backup.media = std::move(common.media);
        backup.checksums = std::move(common.checksums);
        return backup;
    });
}

SyncFullBackup SyncFullBackup::make(Library library, MediaMap media, std::vector<SyncHistory> histories,
                                    MediaMap originalArchives, std::vector<SyncRecovery> recoverySnapshots,
                                    std::optional<std::vector<Uuid>> sharedProjects)
{
    SyncFullBackup backup;
    backup.library = std::move(library);
    backup.checksums = Backup::checksums(media);
    backup.media = std::move(media);
    backup.histories = std::move(histories);
    backup.originalArchives = std::move(originalArchives);
    backup.recoverySnapshots = std::move(recoverySnapshots);
    if (sharedProjects)
        backup.sharedProjects = sortedUnique(std::move(*sharedProjects));
    return backup;
}

std::string SyncFullBackup::encode() const
{
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    writeHead(w, checksums);
    w.key("histories");
    w.beginArray();
    for (const auto &history : histories)
        writeHistory(w, history);
    w.endArray();
    w.key("library");
    Codec::write(w, library);
    w.key("media");
    writeBytesMap(w, media);
    w.key("originalArchives");
    writeBytesMap(w, originalArchives);
    w.key("recoverySnapshots");
    w.beginArray();
    for (const auto &recovery : recoverySnapshots)
        writeRecovery(w, recovery);
    w.endArray();
    if (sharedProjects) {
        w.key("sharedProjects");
        w.beginArray();
        for (const auto &id : *sharedProjects)
            w.uuid(id);
        w.endArray();
    }
    w.key("version");
    w.integer(formatVersion);
    w.endObject();
    return out;
}

SyncFullBackup SyncFullBackup::decode(std::string_view bytes)
{
    simdjson::dom::parser parser;
    const element root = parseBackup(parser, bytes);
    return guarded([&] {
        Common common;
        const Members members = readCommon(root, formatVersion, common);
        SyncFullBackup backup;
        forEachItem(required(members, "histories"), [&](element item) { backup.histories.push_back(historyOf(item)); });
        if (const element *archives = find(members, "originalArchives"))
            backup.originalArchives = bytesMapOf(*archives);
        if (const element *snapshots = find(members, "recoverySnapshots"))
            forEachItem(*snapshots, [&](element item) { backup.recoverySnapshots.push_back(recoveryOf(item)); });
        if (const element *shared = find(members, "sharedProjects")) {
            std::vector<Uuid> ids;
            forEachItem(*shared, [&](element item) { ids.push_back(uuidOf(item)); });
            backup.sharedProjects = sortedUnique(std::move(ids));
        }
        verifyMedia(common);
        for (const auto &[key, archive] : backup.originalArchives) {
            if (Codec::hash(archive) != key)
                throw HalvoError::missingMedia();
        }
        backup.library = std::move(common.library);
        backup.media = std::move(common.media);
        backup.checksums = std::move(common.checksums);
        return backup;
    });
}

} // namespace halvo

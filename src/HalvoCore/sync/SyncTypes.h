#pragma once

#include "model/Codec.h"
#include "model/Date.h"
#include "model/Json.h"
#include "model/Records.h"
#include "model/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

// The value of one logged field: any JSON value. Compare with jsonEqual (2 and 2.0 differ).
using SyncValue = JsonValue;

// The value of any record the codec writes: its canonical JSON read back as a value.
template <class T>
SyncValue syncValueFrom(const T &value)
{
    return parseJson(Codec::encode(value));
}

// Field paths of one record, by path ("/title", "@order/acts").
using SyncFields = std::map<std::string, SyncValue>;

bool syncFieldsEqual(const SyncFields &a, const SyncFields &b);

// One record of a flattened library. The library root has no parent.
struct SyncRecord {
    Uuid id;
    Uuid projectID;
    std::optional<Uuid> parentID;
    std::string kind;
    SyncFields fields;

    friend bool operator==(const SyncRecord &a, const SyncRecord &b)
    {
        return a.id == b.id && a.projectID == b.projectID && a.parentID == b.parentID && a.kind == b.kind
            && syncFieldsEqual(a.fields, b.fields);
    }
};

// One logged field change (docs/sync-operations.md). Parents are kept sorted and unique.
struct SyncOperation {
    static constexpr std::int64_t formatVersion = 1;
    static constexpr std::size_t maxTextBytes = 64'000'000;
    static constexpr std::size_t maxDepth = 256;
    static constexpr std::size_t maxParents = 100'000;

    Uuid id;
    Uuid deviceID;
    Uuid recordID;
    Uuid projectID;
    std::optional<Uuid> parentID;
    std::string kind;
    std::string path;
    std::vector<Uuid> parents;
    SyncValue value;

    // Strict reading of one operation text. Throws DecodingError for any broken text and
    // HalvoError::tooLarge above maxTextBytes.
    static SyncOperation decode(std::string_view json);
    // Reading of a text this program checked and stored before: the same parsing, without the
    // format rules' second pass.
    static SyncOperation decodeStored(std::string_view json);
    // Canonical text (sorted keys, upper-case UUIDs, parents ascending).
    std::string encode() const;
    // Throws DecodingError when the fields break a rule of the format (kind, path, value form).
    void check() const;

    // The media keys the value names (image key, script originals), unchecked.
    std::vector<std::string> referencedMediaKeys() const;

    friend bool operator==(const SyncOperation &a, const SyncOperation &b)
    {
        return a.id == b.id && a.deviceID == b.deviceID && a.recordID == b.recordID && a.projectID == b.projectID
            && a.parentID == b.parentID && a.kind == b.kind && a.path == b.path && a.parents == b.parents
            && jsonEqual(a.value, b.value);
    }
};

// One record path whose concurrent versions disagree. Variants ascend by id.
struct SyncConflict {
    Uuid recordID;
    Uuid projectID;
    std::string kind;
    std::string path;
    std::vector<SyncOperation> variants;

    std::string id() const { return recordID.text() + path; }
    friend bool operator==(const SyncConflict &, const SyncConflict &) = default;
};

struct SyncProjection {
    Library library;
    std::vector<SyncConflict> conflicts; // ascending by id()
    friend bool operator==(const SyncProjection &, const SyncProjection &) = default;
};

// One account's whole log, carried into full backups.
struct SyncHistory {
    Uuid accountID;
    std::vector<SyncOperation> operations; // log order
    friend bool operator==(const SyncHistory &, const SyncHistory &) = default;
};

// A retained library (automatic snapshot or kept draft).
struct SyncRecovery {
    Uuid id;
    Library library;
    std::string reason;
    Date created;
    friend bool operator==(const SyncRecovery &, const SyncRecovery &) = default;
};

// Kind names of records.
namespace SyncKind {
inline constexpr std::string_view library = "library";
inline constexpr std::string_view project = "project";
inline constexpr std::string_view act = "act";
inline constexpr std::string_view shot = "shot";
inline constexpr std::string_view take = "take";
inline constexpr std::string_view sheet = "sheet";
inline constexpr std::string_view person = "person";
inline constexpr std::string_view halvo = "halvo";
inline constexpr std::string_view cast = "cast";
inline constexpr std::string_view related = "related";

bool isKnown(std::string_view kind);
// 0 library, 1 project, 2 act-level, 3 shot-level, 4 take; -1 for an unknown kind.
int depth(std::string_view kind);
// The order members ("acts", "shots", ...) a kind has.
std::vector<std::string_view> orderMembers(std::string_view kind);
} // namespace SyncKind

namespace SyncPath {
inline constexpr std::string_view deleted = "@deleted";
inline constexpr std::string_view deleteEdit = "@delete-edit";
inline constexpr std::string_view orderPrefix = "@order/";
} // namespace SyncPath

} // namespace halvo

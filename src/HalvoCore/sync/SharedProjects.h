#pragma once

#include "model/Json.h"
#include "model/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

// The signed-in account's access to one shared project, as the backend reports it.
struct SharedProjectAccess {
    Uuid sharedID;
    Uuid projectID;
    Uuid ownerID;
    std::string role; // "owner", "editor" or "viewer"
    bool active = false;
    std::int64_t revision = 1;

    bool canEdit() const { return active && (role == "owner" || role == "editor"); }

    friend bool operator==(const SharedProjectAccess &, const SharedProjectAccess &) = default;
};

struct SharedProjectMember {
    Uuid userID;
    std::string identity; // e-mail address or username address
    std::string role;
    bool active = false;

    friend bool operator==(const SharedProjectMember &, const SharedProjectMember &) = default;
};

// The latest change notice of a shared project.
struct SharedProjectUpdate {
    Uuid projectID;
    std::int64_t sequence = 0;
    Uuid actorID;
    std::string identity;

    const Uuid &id() const { return projectID; }
    friend bool operator==(const SharedProjectUpdate &, const SharedProjectUpdate &) = default;
};

struct SharedProjectOverview {
    Uuid projectID;
    Uuid sharedID;
    std::vector<SharedProjectMember> members; // backend order
    std::optional<SharedProjectUpdate> update;
    std::optional<std::int64_t> approvedSequence;

    const Uuid &id() const { return projectID; }
    friend bool operator==(const SharedProjectOverview &, const SharedProjectOverview &) = default;
};

// True for "owner", "editor" and "viewer".
bool isSharedProjectRole(std::string_view role);

namespace SharedProjectAuthorization {

// The first access entry of the project decides (active, and owner or editor). Without an
// entry the project may be edited unless it is among the hints (projects known to be shared).
bool canEdit(const Uuid &projectID, const std::vector<SharedProjectAccess> &access, const std::set<Uuid> &hints);
// As canEdit, but the deciding entry must be an active owner.
bool canDelete(const Uuid &projectID, const std::vector<SharedProjectAccess> &access, const std::set<Uuid> &hints);
// Throws HalvoError::invalidBackup unless project ids are unique, roles known, revisions >= 1.
void validate(const std::vector<SharedProjectAccess> &access);

} // namespace SharedProjectAuthorization

namespace SharedProjectReview {

inline constexpr std::size_t maxEntries = 10000;
inline constexpr std::size_t maxActiveMembers = 10000;
inline constexpr std::size_t maxIdentityLength = 320; // Unicode scalar values

// Throws HalvoError::invalidBackup when the overview list breaks any of its limits.
void validate(const std::vector<SharedProjectOverview> &overview);
// Per project the notice with the highest sequence (below 1 ignored, the first wins a tie),
// sorted ascending by the project id's text.
std::vector<SharedProjectUpdate> latest(const std::vector<SharedProjectUpdate> &updates);
// `seen` raised, for every overview entry in order, to its approved sequence (absent: 0).
std::map<Uuid, std::int64_t> effectiveSeen(std::map<Uuid, std::int64_t> seen,
                                           const std::vector<SharedProjectOverview> &overview);
// Projects with a notice above their seen sequence (absent: 0). manual without a project holds
// nothing back; manual with a project leaves that project out.
std::set<Uuid> held(const std::vector<SharedProjectUpdate> &updates, const std::map<Uuid, std::int64_t> &seen,
                    bool manual, const std::optional<Uuid> &project);

} // namespace SharedProjectReview

// JSON of the sharing records, keys equal to the field names, sorted; absent optionals omitted.
// Decoding ignores unknown keys and throws DecodingError for a missing or mistyped key.
namespace SharedProjectJson {

void write(JsonWriter &w, const SharedProjectAccess &value);
void write(JsonWriter &w, const SharedProjectMember &value);
void write(JsonWriter &w, const SharedProjectUpdate &value);
void write(JsonWriter &w, const SharedProjectOverview &value);

SharedProjectAccess access(const JsonValue &value);
SharedProjectMember member(const JsonValue &value);
SharedProjectUpdate update(const JsonValue &value);
SharedProjectOverview overview(const JsonValue &value);

std::string encodeAccessList(const std::vector<SharedProjectAccess> &list);
std::vector<SharedProjectAccess> decodeAccessList(std::string_view json);
std::string encodeOverviewList(const std::vector<SharedProjectOverview> &list);
std::vector<SharedProjectOverview> decodeOverviewList(std::string_view json);

// "sharing/hints": an array of UUID texts sorted ascending.
std::string encodeHints(const std::set<Uuid> &hints);
std::set<Uuid> decodeHints(std::string_view json);
// "sharing/seen": upper-case project id → sequence as a decimal string.
std::string encodeSeen(const std::map<Uuid, std::int64_t> &seen);
std::map<Uuid, std::int64_t> decodeSeen(std::string_view json);

} // namespace SharedProjectJson

} // namespace halvo

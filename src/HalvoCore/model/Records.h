#pragma once

#include "Date.h"
#include "Enums.h"
#include "SharedList.h"
#include "TextMap.h"
#include "Uuid.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

// All texts are UTF-8. Records are plain values compared field by field; the JSON key of every
// field is its name. The long lists (projects, acts, shots, takes, call sheets) are SharedLists:
// copies of a library share every record neither of them changed.

struct PersonContact {
    std::string phone;
    std::string email;
    std::string notes;

    bool isEmpty() const { return phone.empty() && email.empty() && notes.empty(); }
    friend bool operator==(const PersonContact &, const PersonContact &) = default;
};

// Camera, lens and recording settings; keys outside the sixteen known ones are kept.
struct Parameters {
    TextMap values;

    static const std::array<std::string_view, 16> allKeys; // display order
    static bool isInherited(std::string_view key); // taken over from project defaults

    std::string operator[](std::string_view key) const; // "" when absent
    void set(const std::string &key, std::string value) { values[key] = std::move(value); }
    Parameters fillingDefaults(const Parameters &defaults) const;

    friend bool operator==(const Parameters &, const Parameters &) = default;
};

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Stroke {
    Uuid id;
    std::vector<Point> points;

    static Stroke make(std::vector<Point> points); // fresh id
    friend bool operator==(const Stroke &, const Stroke &) = default;
};

struct ShotAction {
    Uuid id;
    std::string description;
    friend bool operator==(const ShotAction &, const ShotAction &) = default;
};

struct HalvoTake {
    Uuid id;
    std::optional<std::string> conflictKey;
    std::int64_t number = 1;
    std::optional<std::int64_t> cameraNumber;
    std::optional<std::int64_t> soundNumber;
    SoundMode soundMode = SoundMode::sync;
    std::string cameraFile;
    std::string mixerFile;
    std::string notes;
    TakeResult result = TakeResult::pending;
    std::int64_t stars = 0;
    Parameters parameters;
    Date createdAt;

    friend bool operator==(const HalvoTake &, const HalvoTake &) = default;
};

struct Shot {
    Uuid id;
    std::optional<std::string> conflictKey;
    std::string code;
    std::string title;
    std::string description;
    std::string framing;
    std::string movement;
    std::string soundDescription;
    SoundMode soundMode = SoundMode::sync;
    Parameters parameters;
    std::optional<std::string> imageKey;
    std::vector<Stroke> strokes;
    std::optional<Date> scheduledAt;
    std::optional<std::int64_t> shootingOrder;
    std::optional<ShotPriority> priorityValue;
    std::optional<std::vector<ShotAction>> actionRecords;
    std::int64_t durationMinutes = 30;
    bool cancelled = false;
    SharedList<HalvoTake> takes;

    // Fresh id, the given code, title and parameters; everything else as for a new shot.
    static Shot make(std::string code, std::string title, Parameters parameters);

    std::vector<ShotAction> actions() const;
    void setActions(std::vector<ShotAction> actions); // [] stores absent
    ShotPriority priority() const { return priorityValue.value_or(ShotPriority::normal); }
    bool complete() const;
    std::int64_t maxStars() const;
    // End of the shot's span: scheduledAt + 60 × durationMinutes seconds, saturating.
    std::optional<Date> scheduledEnd() const;

    static std::int64_t nextNumber(const std::vector<std::int64_t> &numbers);
    Uuid newTake();
    void setSoundMode(SoundMode mode, const Uuid &takeID);

    friend bool operator==(const Shot &, const Shot &) = default;
};

struct Act {
    Uuid id;
    std::optional<std::string> conflictKey;
    std::string title;
    SharedList<Shot> shots;

    static Act make(std::string title); // fresh id, no shots

    std::int64_t activeCount() const;
    std::int64_t completedCount() const;
    // Returns the new shot's id; see the model documentation for the code rule.
    Uuid insertShot(const std::optional<Uuid> &after, const Parameters &defaults, std::string title);

    friend bool operator==(const Act &, const Act &) = default;
};

// Optional contact texts shared by staff and cast: "" reads for absent, "" writes absent.
struct HasPersonContact {
    std::optional<std::string> phoneNumber;
    std::optional<std::string> emailAddress;
    std::optional<std::string> personNotes;

    std::string phone() const { return phoneNumber.value_or(std::string()); }
    std::string email() const { return emailAddress.value_or(std::string()); }
    std::string notes() const { return personNotes.value_or(std::string()); }
    void setPhone(std::string text);
    void setEmail(std::string text);
    void setNotes(std::string text);
    std::optional<PersonContact> contact() const;

    friend bool operator==(const HasPersonContact &, const HasPersonContact &) = default;
};

struct HalvoMember : HasPersonContact {
    Uuid id;
    HalvoRole role = HalvoRole::custom;
    std::string customRole;
    std::optional<std::vector<HalvoRole>> roles;
    std::string name;

    static HalvoMember make(HalvoRole role, std::string name, std::string customRole = {});
    static HalvoMember unnamed();

    std::vector<HalvoRole> selectedRoles() const;
    void setSelectedRoles(const std::vector<HalvoRole> &roles);
    void setRole(HalvoRole role, bool selected);
    std::string title(bool english) const;

    friend bool operator==(const HalvoMember &, const HalvoMember &) = default;
};

struct CastMember : HasPersonContact {
    Uuid id;
    std::string character;
    std::string actor;

    static CastMember make(std::string character, std::string actor);
    friend bool operator==(const CastMember &, const CastMember &) = default;
};

// A linked file, folder or web link. bookmark holds raw bytes (base64 in JSON).
struct RelatedFile {
    Uuid id;
    RelatedFileKind kind = RelatedFileKind::file;
    std::string name;
    std::string location;
    std::optional<std::string> bookmark;
    std::string notes;

    // The normalised link for a text, or nothing (rules in docs/model-rules.md).
    static std::optional<std::string> linkURL(std::string_view text);
    std::string url() const; // link: linkURL or ""; file/folder: file URL of the path
    std::string identity() const;

    friend bool operator==(const RelatedFile &, const RelatedFile &) = default;
};

struct ScriptOriginal {
    std::string key; // media key of the stored bytes
    std::string name;
    std::string format; // "pdf", "docx" or "txt"
    friend bool operator==(const ScriptOriginal &, const ScriptOriginal &) = default;
};

struct ProjectScript {
    std::string title;
    std::string text;
    std::optional<std::string> sourceKey;
    std::vector<ScriptOriginal> originals;
    friend bool operator==(const ProjectScript &, const ProjectScript &) = default;
};

struct CallSheetPerson {
    Uuid id;
    std::optional<Uuid> sourceID;
    bool isCast = false;
    std::string role;
    std::string name;
    std::string callTime;
    std::string phone;
    std::optional<std::string> emailAddress;
    std::optional<PersonContact> syncedContact;
    std::string makeup;
    std::string wardrobe;
    std::string ready;
    std::string notes;

    static CallSheetPerson make(); // fresh id, defaults

    std::string email() const { return emailAddress.value_or(std::string()); }
    void setEmail(std::string text);

    friend bool operator==(const CallSheetPerson &, const CallSheetPerson &) = default;
};

// One shoot day. Everything beyond the frame lives in the flat text store `fields`.
struct CallSheet {
    Uuid id;
    Date date;
    std::string timeZoneID;
    std::map<std::string, std::string> fields;
    std::vector<CallSheetPerson> people;

    static CallSheet make(Date date); // fresh id, the system zone, no fields, no people

    std::string operator[](const std::string &key) const; // "" when absent
    void set(const std::string &key, std::string value) { fields[key] = std::move(value); }
    std::string calendarTimeKey() const;
    static std::string personKey(const Uuid &rowID, std::string_view key);
    static std::string shotKey(const Uuid &shotID, std::string_view key);
    // Merges every row linked to sourceID into the first such row (its id and place kept); returns
    // the number of rows removed.
    std::size_t coalescePeople(const Uuid &sourceID, bool english);

    friend bool operator==(const CallSheet &, const CallSheet &) = default;
};

struct Project {
    Uuid id;
    std::string title;
    std::string director;
    std::optional<std::string> directorPhoneNumber;
    std::optional<std::string> directorEmailAddress;
    std::optional<std::string> directorPersonNotes;
    std::optional<std::string> conflictKey;
    std::optional<std::vector<HalvoMember>> halvoMembers;
    std::optional<std::vector<CastMember>> castMembers;
    std::optional<SharedList<CallSheet>> callSheetRecords;
    std::optional<std::vector<RelatedFile>> relatedFileRecords;
    std::string notes;
    Parameters defaults;
    SharedList<Act> acts;
    std::optional<ProjectScript> scriptDocument;
    Date createdAt;

    static Project make(std::string title); // fresh id, created now

    std::vector<Shot> shots() const;
    std::vector<HalvoMember> halvo() const;
    void setHalvo(std::vector<HalvoMember> members); // [] stores absent
    std::vector<CastMember> cast() const;
    void setCast(std::vector<CastMember> members);
    std::vector<CallSheet> callSheets() const;
    void setCallSheets(std::vector<CallSheet> sheets);
    std::vector<RelatedFile> relatedFiles() const;
    void setRelatedFiles(std::vector<RelatedFile> files);

    std::string directorPhone() const { return directorPhoneNumber.value_or(std::string()); }
    std::string directorEmail() const { return directorEmailAddress.value_or(std::string()); }
    std::string directorNotes() const { return directorPersonNotes.value_or(std::string()); }
    void setDirectorPhone(std::string text);
    void setDirectorEmail(std::string text);
    void setDirectorNotes(std::string text);
    std::optional<PersonContact> directorContact() const;

    // Another name of the stored script.
    std::optional<ProjectScript> &script() { return scriptDocument; }
    const std::optional<ProjectScript> &script() const { return scriptDocument; }

    void captureFirstValues(const Parameters &values);
    bool mergeHalvoMember(const Uuid &other, const Uuid &target, bool english);
    bool attach(const RelatedFile &file);

    friend bool operator==(const Project &, const Project &) = default;
};

struct Library {
    std::string format = "ZurireHalvo";
    std::int64_t version = 1;
    SharedList<Project> projects;

    std::set<std::string> mediaKeys() const;
    void validate() const; // throws HalvoError::invalidBackup

    friend bool operator==(const Library &, const Library &) = default;
};

// One row of a shooting-order list.
struct ScheduledShot {
    Uuid actID;
    std::string actTitle;
    Shot shot;
    std::int64_t storyIndex = 0;
    const Uuid &id() const { return shot.id; }
    friend bool operator==(const ScheduledShot &, const ScheduledShot &) = default;
};

// A media key is exactly 64 characters of "0123456789abcdef". Check before building any path.
bool isMediaKey(std::string_view key);

// The form of a time-zone name: an IANA name ("America/New_York", "Etc/GMT+5"), an offset
// ("UTC+05:30") or a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3"); 1 to 128 bytes of printable ASCII
// whose '/'-separated segments are neither empty nor "." or "..". The zone database opens a name
// as a file below its folder, so check before asking it.
bool isTimeZoneID(std::string_view id);

} // namespace halvo

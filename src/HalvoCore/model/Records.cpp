#include "Records.h"

#include "Text.h"

#include <QDir>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace halvo {

// ---- Parameters ----

const std::array<std::string_view, 16> Parameters::allKeys = {
    "manufacturer", "focal", "aperture",   "filters", "nd",  "iso", "shutterMode", "shutter",
    "wb",           "tint",  "resolution", "aspect",  "fps", "log", "raw",         "lut",
};

bool Parameters::isInherited(std::string_view key)
{
    // Lens settings change from shot to shot; everything else carries over.
    if (key == "focal" || key == "aperture" || key == "filters" || key == "nd")
        return false;
    return std::find(allKeys.begin(), allKeys.end(), key) != allKeys.end();
}

std::string Parameters::operator[](std::string_view key) const
{
    const auto it = values.find(std::string(key));
    return it == values.end() ? std::string() : it->second;
}

Parameters Parameters::fillingDefaults(const Parameters &defaults) const
{
    Parameters filled = *this;
    for (std::string_view key : allKeys) {
        if (!isInherited(key) || !Text::isBlank((*this)[key]))
            continue;
        const auto it = defaults.values.find(std::string(key));
        if (it != defaults.values.end())
            filled.values[it->first] = it->second;
    }
    return filled;
}

// ---- Stroke ----

Stroke Stroke::make(std::vector<Point> points) { return Stroke{Uuid::random(), std::move(points)}; }

// ---- Shot ----

Shot Shot::make(std::string code, std::string title, Parameters parameters)
{
    Shot shot;
    shot.id = Uuid::random();
    shot.code = std::move(code);
    shot.title = std::move(title);
    shot.parameters = std::move(parameters);
    return shot;
}

std::vector<ShotAction> Shot::actions() const { return actionRecords.value_or(std::vector<ShotAction>()); }

void Shot::setActions(std::vector<ShotAction> actions)
{
    if (actions.empty())
        actionRecords.reset();
    else
        actionRecords = std::move(actions);
}

bool Shot::complete() const
{
    return std::any_of(takes.begin(), takes.end(),
                       [](const HalvoTake &take) { return take.result == TakeResult::good; });
}

std::int64_t Shot::maxStars() const
{
    if (takes.empty())
        return 0;
    std::int64_t best = takes.front().stars;
    for (const HalvoTake &take : takes)
        best = std::max(best, take.stars);
    return best;
}

std::optional<Date> Shot::scheduledEnd() const
{
    if (!scheduledAt)
        return std::nullopt;
    // In double arithmetic: 60 × any 64-bit integer stays finite, and Date::adding saturates.
    return scheduledAt->adding(60.0 * double(durationMinutes));
}

std::int64_t Shot::nextNumber(const std::vector<std::int64_t> &numbers)
{
    if (numbers.empty())
        return 1;
    const std::int64_t largest = *std::max_element(numbers.begin(), numbers.end());
    if (largest < std::numeric_limits<std::int64_t>::max())
        return largest + 1;
    std::vector<std::int64_t> positive;
    for (std::int64_t n : numbers)
        if (n > 0)
            positive.push_back(n);
    std::sort(positive.begin(), positive.end());
    positive.erase(std::unique(positive.begin(), positive.end()), positive.end());
    // The list is finite, so a gap exists at or below its length + 1.
    std::int64_t candidate = 1;
    for (std::int64_t n : positive) {
        if (n != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

namespace {

std::vector<std::int64_t> presentNumbers(const SharedList<HalvoTake> &takes,
                                         std::optional<std::int64_t> HalvoTake::*field)
{
    std::vector<std::int64_t> numbers;
    for (const HalvoTake &take : takes)
        if (take.*field)
            numbers.push_back(*(take.*field));
    return numbers;
}

} // namespace

Uuid Shot::newTake()
{
    std::vector<std::int64_t> numbers;
    numbers.reserve(takes.size());
    for (const HalvoTake &take : takes)
        numbers.push_back(take.number);

    HalvoTake take;
    take.id = Uuid::random();
    take.number = nextNumber(numbers);
    if (soundMode != SoundMode::roomTone)
        take.cameraNumber = nextNumber(presentNumbers(takes, &HalvoTake::cameraNumber));
    if (soundMode != SoundMode::mos)
        take.soundNumber = nextNumber(presentNumbers(takes, &HalvoTake::soundNumber));
    take.soundMode = soundMode;
    take.parameters = parameters;
    take.createdAt = Date::now();
    takes.push_back(std::move(take));
    return takes.back().id;
}

void Shot::setSoundMode(SoundMode mode, const Uuid &takeID)
{
    const auto it = std::find_if(takes.begin(), takes.end(), [&](const HalvoTake &take) { return take.id == takeID; });
    if (it == takes.end())
        return;
    if (mode != SoundMode::roomTone && !it->cameraNumber)
        it->cameraNumber = nextNumber(presentNumbers(takes, &HalvoTake::cameraNumber));
    if (mode != SoundMode::mos && !it->soundNumber)
        it->soundNumber = nextNumber(presentNumbers(takes, &HalvoTake::soundNumber));
    it->soundMode = mode;
}

// ---- Act ----

Act Act::make(std::string title)
{
    Act act;
    act.id = Uuid::random();
    act.title = std::move(title);
    return act;
}

std::int64_t Act::activeCount() const
{
    return std::count_if(shots.begin(), shots.end(), [](const Shot &shot) { return !shot.cancelled; });
}

std::int64_t Act::completedCount() const
{
    return std::count_if(shots.begin(), shots.end(),
                         [](const Shot &shot) { return !shot.cancelled && shot.complete(); });
}

Uuid Act::insertShot(const std::optional<Uuid> &after, const Parameters &defaults, std::string title)
{
    auto anchor = shots.end();
    if (after)
        anchor = std::find_if(shots.begin(), shots.end(), [&](const Shot &shot) { return shot.id == *after; });

    std::string code;
    if (anchor != shots.end()) {
        code = anchor->code + "A";
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02zu", shots.size() + 1);
        code = buffer;
    }
    // Counted codes collide too once a shot was deleted (01 02 03, delete 02, add: 03).
    const auto taken = [&](const std::string &c) {
        return std::any_of(shots.begin(), shots.end(), [&](const Shot &shot) { return shot.code == c; });
    };
    while (taken(code))
        code += "A";

    Shot shot = Shot::make(std::move(code), std::move(title), defaults);
    const Uuid id = shot.id;
    if (anchor != shots.end())
        shots.insert(anchor + 1, std::move(shot));
    else
        shots.push_back(std::move(shot));
    return id;
}

// ---- People ----

namespace {

std::optional<std::string> presentUnlessEmpty(std::string text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<PersonContact> contactOf(std::string phone, std::string email, std::string notes)
{
    PersonContact contact{std::move(phone), std::move(email), std::move(notes)};
    if (contact.isEmpty())
        return std::nullopt;
    return contact;
}

template <class T>
std::vector<T> withoutDuplicates(const std::vector<T> &items)
{
    std::vector<T> unique;
    for (const T &item : items)
        if (std::find(unique.begin(), unique.end(), item) == unique.end())
            unique.push_back(item);
    return unique;
}

} // namespace

void HasPersonContact::setPhone(std::string text) { phoneNumber = presentUnlessEmpty(std::move(text)); }
void HasPersonContact::setEmail(std::string text) { emailAddress = presentUnlessEmpty(std::move(text)); }
void HasPersonContact::setNotes(std::string text) { personNotes = presentUnlessEmpty(std::move(text)); }

std::optional<PersonContact> HasPersonContact::contact() const { return contactOf(phone(), email(), notes()); }

HalvoMember HalvoMember::make(HalvoRole role, std::string name, std::string customRole)
{
    HalvoMember member;
    member.id = Uuid::random();
    member.role = role;
    member.name = std::move(name);
    member.customRole = std::move(customRole);
    return member;
}

HalvoMember HalvoMember::unnamed()
{
    HalvoMember member;
    member.id = Uuid::random();
    member.role = HalvoRole::custom;
    member.roles = std::vector<HalvoRole>();
    return member;
}

std::vector<HalvoRole> HalvoMember::selectedRoles() const
{
    if (roles)
        return withoutDuplicates(*roles);
    return {role};
}

void HalvoMember::setSelectedRoles(const std::vector<HalvoRole> &selected)
{
    std::vector<HalvoRole> unique = withoutDuplicates(selected);
    role = unique.empty() ? HalvoRole::custom : unique.front();
    if (unique.size() == 1)
        roles.reset();
    else
        roles = std::move(unique);
}

void HalvoMember::setRole(HalvoRole value, bool selected)
{
    std::vector<HalvoRole> current = selectedRoles();
    if (selected) {
        if (std::find(current.begin(), current.end(), value) == current.end())
            current.push_back(value);
    } else {
        current.erase(std::remove(current.begin(), current.end(), value), current.end());
    }
    setSelectedRoles(current);
}

std::string HalvoMember::title(bool english) const
{
    std::string text;
    bool first = true;
    for (HalvoRole r : selectedRoles()) {
        if (!first)
            text += " / ";
        first = false;
        if (r == HalvoRole::custom && !Text::isBlank(customRole))
            text += customRole;
        else
            text += halvo::title(r, english);
    }
    return text;
}

CastMember CastMember::make(std::string character, std::string actor)
{
    CastMember member;
    member.id = Uuid::random();
    member.character = std::move(character);
    member.actor = std::move(actor);
    return member;
}

// ---- Related files ----

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString absoluteCleanPath(std::string_view location)
{
    QString path = qs(location);
    if (QDir::isRelativePath(path))
        path = QDir::currentPath() + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}

} // namespace

std::optional<std::string> RelatedFile::linkURL(std::string_view text)
{
    std::string candidate(Text::trimmed(text));
    if (candidate.empty())
        return std::nullopt;
    if (candidate.find(':') == std::string::npos)
        candidate = "https://" + candidate;

    const QUrl url(qs(candidate), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    static const char *const refused[] = {"javascript", "data", "file", "about", "blob"};
    for (const char *name : refused)
        if (scheme == QLatin1String(name))
            return std::nullopt;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return std::nullopt;
    return candidate;
}

std::string RelatedFile::url() const
{
    if (kind == RelatedFileKind::link)
        return linkURL(location).value_or(std::string());
    return QUrl::fromLocalFile(absoluteCleanPath(location)).toString(QUrl::FullyEncoded).toStdString();
}

std::string RelatedFile::identity() const
{
    if (kind == RelatedFileKind::link)
        return linkURL(location).value_or(location);
    return absoluteCleanPath(location).toStdString();
}

// ---- Call sheets ----

CallSheetPerson CallSheetPerson::make()
{
    CallSheetPerson person;
    person.id = Uuid::random();
    return person;
}

void CallSheetPerson::setEmail(std::string text) { emailAddress = presentUnlessEmpty(std::move(text)); }

CallSheet CallSheet::make(Date date)
{
    CallSheet sheet;
    sheet.id = Uuid::random();
    sheet.date = date;
    sheet.timeZoneID = QTimeZone::systemTimeZoneId().toStdString();
    return sheet;
}

std::string CallSheet::operator[](const std::string &key) const
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::string CallSheet::calendarTimeKey() const
{
    return Text::isBlank((*this)["generalCall"]) ? "shootingStart" : "generalCall";
}

std::string CallSheet::personKey(const Uuid &rowID, std::string_view key)
{
    std::string out = "person.";
    rowID.appendText(out);
    out += '.';
    out += key;
    return out;
}

std::string CallSheet::shotKey(const Uuid &shotID, std::string_view key)
{
    std::string out = "shot.";
    shotID.appendText(out);
    out += '.';
    out += key;
    return out;
}

namespace {

// Folding several rows of one person into one (the rule the call-sheet people sync uses too).
struct MergeLabel {
    const char *chinese;
    const char *english;
    const char *text(bool inEnglish) const { return inEnglish ? english : chinese; }
};

enum RecordedField { recPhone, recEmail, recCallTime, recMakeup, recWardrobe, recReady, recNotes, recCount };

constexpr MergeLabel recordedLabels[recCount] = {
    {"合并前电话", "Other phone"},
    {"合并前邮箱", "Other email"},
    {"合并前到场时间", "Other call time"},
    {"合并前化妆时间", "Other makeup time"},
    {"合并前服装时间", "Other wardrobe time"},
    {"合并前就绪时间", "Other ready time"},
    {"合并前人员备注", "Other person notes"},
};

struct ExtraLabel {
    const char *key;
    MergeLabel label;
};

constexpr ExtraLabel personExtras[] = {
    {"department", {"通告部门", "Call-sheet department"}},
    {"castID", {"演员编号", "Cast ID"}},
    {"status", {"状态", "Status"}},
    {"pickup", {"接送时间／安排", "Pickup time / arrangements"}},
    {"blocking", {"走位时间", "Blocking time"}},
};

bool editedOnSheet(const CallSheetPerson &row, const std::string &value, std::string PersonContact::*field)
{
    if (!row.syncedContact)
        return !value.empty();
    return value != (*row.syncedContact).*field;
}

CallSheetPerson combineRows(const CallSheetPerson &first, const CallSheetPerson &second, bool english)
{
    CallSheetPerson kept = first;
    std::optional<std::string> recorded[recCount];

    const auto contact = [&](std::string a, std::string b, std::string PersonContact::*field, RecordedField slot) {
        if (a == b)
            return a;
        if (editedOnSheet(first, a, field)) {
            if (editedOnSheet(second, b, field) && !b.empty())
                recorded[slot] = b;
            return a;
        }
        if (editedOnSheet(second, b, field))
            return b;
        return a.empty() ? b : a;
    };
    kept.phone = contact(first.phone, second.phone, &PersonContact::phone, recPhone);
    kept.setEmail(contact(first.email(), second.email(), &PersonContact::email, recEmail));
    const std::string notes = contact(first.notes, second.notes, &PersonContact::notes, recNotes);

    const auto day = [&](std::string CallSheetPerson::*field, RecordedField slot) {
        const std::string &a = first.*field;
        const std::string &b = second.*field;
        if (a == b)
            return;
        kept.*field = a.empty() ? b : a;
        if (!a.empty() && !b.empty())
            recorded[slot] = b;
    };
    day(&CallSheetPerson::callTime, recCallTime);
    day(&CallSheetPerson::makeup, recMakeup);
    day(&CallSheetPerson::wardrobe, recWardrobe);
    day(&CallSheetPerson::ready, recReady);

    std::vector<std::string> parts;
    if (!notes.empty())
        parts.push_back(notes);
    for (int slot = 0; slot < recCount; ++slot)
        if (recorded[slot])
            parts.push_back(std::string(recordedLabels[slot].text(english)) + ": " + *recorded[slot]);
    kept.notes.clear();
    bool firstPart = true;
    for (const std::string &part : withoutDuplicates(parts)) {
        if (!firstPart)
            kept.notes += "\n\n";
        firstPart = false;
        kept.notes += part;
    }
    kept.syncedContact = first.syncedContact ? first.syncedContact : second.syncedContact;
    return kept;
}

std::size_t coalescePeople(CallSheet &sheet, const Uuid &sourceID, bool english)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < sheet.people.size(); ++i)
        if (sheet.people[i].sourceID == sourceID)
            positions.push_back(i);
    if (positions.size() < 2)
        return 0;

    CallSheetPerson kept = sheet.people[positions.front()];
    for (std::size_t n = 1; n < positions.size(); ++n) {
        const CallSheetPerson &other = sheet.people[positions[n]];
        kept = combineRows(kept, other, english);
        for (const ExtraLabel &extra : personExtras) {
            const std::string keptKey = CallSheet::personKey(kept.id, extra.key);
            const std::string value = sheet[CallSheet::personKey(other.id, extra.key)];
            const std::string current = sheet[keptKey];
            if (value.empty() || current == value)
                continue;
            if (current.empty()) {
                sheet.fields[keptKey] = value;
                continue;
            }
            if (!kept.notes.empty())
                kept.notes += '\n';
            kept.notes += std::string(extra.label.text(english)) + ": " + value;
        }
    }
    sheet.people[positions.front()] = std::move(kept);
    for (std::size_t n = positions.size() - 1; n >= 1; --n)
        sheet.people.erase(sheet.people.begin() + std::ptrdiff_t(positions[n]));
    return positions.size() - 1;
}

// The target's text, the other's when the target's is empty, both joined when both differ.
std::string mergedText(const std::string &target, const std::string &other, std::string_view separator)
{
    if (target.empty())
        return other;
    if (other.empty() || other == target)
        return target;
    return target + std::string(separator) + other;
}

} // namespace

std::size_t CallSheet::coalescePeople(const Uuid &sourceID, bool english)
{
    return halvo::coalescePeople(*this, sourceID, english);
}

// ---- Project ----

Project Project::make(std::string title)
{
    Project project;
    project.id = Uuid::random();
    project.title = std::move(title);
    project.createdAt = Date::now();
    return project;
}

std::vector<Shot> Project::shots() const
{
    std::vector<Shot> all;
    for (const Act &act : acts)
        all.insert(all.end(), act.shots.begin(), act.shots.end());
    return all;
}

namespace {

template <class List, class T>
void storeUnlessEmpty(std::optional<List> &field, std::vector<T> list)
{
    if (list.empty())
        field.reset();
    else
        field = List(std::move(list));
}

} // namespace

std::vector<HalvoMember> Project::halvo() const { return halvoMembers.value_or(std::vector<HalvoMember>()); }
void Project::setHalvo(std::vector<HalvoMember> members) { storeUnlessEmpty(halvoMembers, std::move(members)); }
std::vector<CastMember> Project::cast() const { return castMembers.value_or(std::vector<CastMember>()); }
void Project::setCast(std::vector<CastMember> members) { storeUnlessEmpty(castMembers, std::move(members)); }
std::vector<CallSheet> Project::callSheets() const
{
    return callSheetRecords ? callSheetRecords->toVector() : std::vector<CallSheet>();
}
void Project::setCallSheets(std::vector<CallSheet> sheets) { storeUnlessEmpty(callSheetRecords, std::move(sheets)); }
std::vector<RelatedFile> Project::relatedFiles() const
{
    return relatedFileRecords.value_or(std::vector<RelatedFile>());
}
void Project::setRelatedFiles(std::vector<RelatedFile> files)
{
    storeUnlessEmpty(relatedFileRecords, std::move(files));
}

void Project::setDirectorPhone(std::string text) { directorPhoneNumber = presentUnlessEmpty(std::move(text)); }
void Project::setDirectorEmail(std::string text) { directorEmailAddress = presentUnlessEmpty(std::move(text)); }
void Project::setDirectorNotes(std::string text) { directorPersonNotes = presentUnlessEmpty(std::move(text)); }

std::optional<PersonContact> Project::directorContact() const
{
    return contactOf(directorPhone(), directorEmail(), directorNotes());
}

void Project::captureFirstValues(const Parameters &values)
{
    for (std::string_view key : Parameters::allKeys) {
        if (!Parameters::isInherited(key))
            continue;
        const std::string given = values[key];
        if (Text::isBlank(defaults[key]) && !Text::isBlank(given))
            defaults.set(std::string(key), given);
    }
}

bool Project::mergeHalvoMember(const Uuid &other, const Uuid &target, bool english)
{
    if (other == target || !halvoMembers)
        return false;
    std::vector<HalvoMember> &members = *halvoMembers;
    const auto find = [&](const Uuid &id) {
        return std::find_if(members.begin(), members.end(), [&](const HalvoMember &m) { return m.id == id; });
    };
    const auto otherIt = find(other);
    auto targetIt = find(target);
    if (otherIt == members.end() || targetIt == members.end())
        return false;

    const HalvoMember source = *otherIt;
    HalvoMember &kept = *targetIt;
    if (Text::isBlank(kept.name))
        kept.name = source.name;
    std::vector<HalvoRole> roles = kept.selectedRoles();
    for (HalvoRole r : source.selectedRoles())
        roles.push_back(r);
    kept.setSelectedRoles(roles);
    kept.customRole = mergedText(kept.customRole, source.customRole, " / ");
    kept.setPhone(mergedText(kept.phone(), source.phone(), " / "));
    kept.setEmail(mergedText(kept.email(), source.email(), " / "));
    kept.setNotes(mergedText(kept.notes(), source.notes(), "\n\n"));
    const HalvoMember merged = kept;

    members.erase(otherIt); // the target keeps its place; only the other entry goes

    if (callSheetRecords) {
        const std::string roleText = merged.title(english);
        for (CallSheet &sheet : *callSheetRecords) {
            for (CallSheetPerson &row : sheet.people)
                if (row.sourceID == other)
                    row.sourceID = target;
            coalescePeople(sheet, target, english);
            for (CallSheetPerson &row : sheet.people) {
                if (row.sourceID == target) {
                    row.name = merged.name;
                    row.role = roleText;
                }
            }
        }
    }
    return true;
}

bool Project::attach(const RelatedFile &file)
{
    const std::string identity = file.identity();
    for (const RelatedFile &existing : relatedFiles())
        if (existing.kind == file.kind && existing.identity() == identity)
            return false;
    if (!relatedFileRecords)
        relatedFileRecords.emplace();
    relatedFileRecords->push_back(file);
    return true;
}

// ---- Library ----

std::set<std::string> Library::mediaKeys() const
{
    std::set<std::string> keys;
    for (const Project &project : projects) {
        for (const Act &act : project.acts)
            for (const Shot &shot : act.shots)
                if (shot.imageKey)
                    keys.insert(*shot.imageKey);
        if (project.scriptDocument)
            for (const ScriptOriginal &original : project.scriptDocument->originals)
                keys.insert(original.key);
    }
    return keys;
}

bool isMediaKey(std::string_view key)
{
    return key.size() == 64
        && std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isTimeZoneID(std::string_view id)
{
    if (id.empty() || id.size() > 128 || id.front() == '/' || id.back() == '/')
        return false;
    std::size_t segment = 0; // start of the current '/'-separated segment
    for (std::size_t i = 0; i <= id.size(); ++i) {
        if (i == id.size() || id[i] == '/') {
            const std::string_view part = id.substr(segment, i - segment);
            if (part.empty() || part == "." || part == "..")
                return false;
            segment = i + 1;
        } else if (id[i] < '!' || id[i] > '~') {
            return false; // printable ASCII only: no space, control, NUL or non-ASCII byte
        }
    }
    return true;
}

} // namespace halvo

#include "Codec.h"
#include "CodecParallel.h"
#include "HalvoError.h"
#include "Records.h"

#include <QByteArray>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace halvo {

namespace {

constexpr std::int64_t maxDurationMinutes = 10080; // one week
constexpr std::int64_t maxStars = 5;
constexpr std::size_t maxScriptTextBytes = 1'000'000;
constexpr std::size_t maxScriptJsonBytes = 1'800'000;
constexpr std::size_t maxOriginalNameBytes = 2048;

void require(bool condition)
{
    if (!condition)
        throw HalvoError::invalidBackup();
}

// Checks records; the ids it met are kept for one check of their uniqueness at the end.
class Validator {
public:
    void project(const Project &value)
    {
        identify(value.id);
        finite(value.createdAt);
        for (const Act &act : value.acts) {
            identify(act.id);
            for (const Shot &shot : act.shots)
                this->shot(shot);
        }
        members(value);
        if (value.callSheetRecords)
            for (const CallSheet &sheet : *value.callSheetRecords)
                callSheet(sheet);
        if (value.scriptDocument)
            script(*value.scriptDocument);
    }

    std::vector<Uuid> &ids() { return m_ids; }

private:
    void identify(const Uuid &id) { m_ids.push_back(id); }

    static void finite(Date date) { require(std::isfinite(date.seconds)); }

    void members(const Project &value)
    {
        if (value.halvoMembers)
            for (const HalvoMember &member : *value.halvoMembers)
                identify(member.id);
        if (value.castMembers)
            for (const CastMember &member : *value.castMembers)
                identify(member.id);
        if (value.relatedFileRecords)
            for (const RelatedFile &file : *value.relatedFileRecords)
                identify(file.id);
    }

    void shot(const Shot &value)
    {
        identify(value.id);
        require(value.durationMinutes >= 1 && value.durationMinutes <= maxDurationMinutes);
        require(!value.imageKey || isMediaKey(*value.imageKey));
        if (value.scheduledAt)
            finite(*value.scheduledAt);
        for (const Stroke &stroke : value.strokes)
            for (const Point &point : stroke.points)
                require(std::isfinite(point.x) && std::isfinite(point.y) && point.x >= 0 && point.x <= 1 && point.y >= 0
                        && point.y <= 1);
        for (const HalvoTake &take : value.takes) {
            identify(take.id);
            require(take.number >= 1);
            require(take.stars >= 0 && take.stars <= maxStars);
            finite(take.createdAt);
        }
    }

    void callSheet(const CallSheet &value)
    {
        identify(value.id);
        for (const CallSheetPerson &person : value.people)
            identify(person.id);
        finite(value.date);
        require(knownZone(value.timeZoneID));
    }

    bool knownZone(const std::string &id)
    {
        // QTimeZone reads the zone database; ask once per identifier.
        const auto [it, inserted] = m_zones.try_emplace(id, false);
        if (inserted)
            it->second = isTimeZoneID(id) && QTimeZone(QByteArray::fromStdString(id)).isValid();
        return it->second;
    }

    static void script(const ProjectScript &value)
    {
        require(value.text.size() <= maxScriptTextBytes);
        for (const ScriptOriginal &original : value.originals) {
            require(isMediaKey(original.key));
            require(original.format == "pdf" || original.format == "docx" || original.format == "txt");
            require(!original.name.empty() && original.name.size() <= maxOriginalNameBytes);
        }
        std::size_t encodedSize = 0;
        try {
            encodedSize = Codec::encode(value).size();
        } catch (const EncodingError &) {
            require(false); // text that cannot be written is no valid script
        }
        require(encodedSize <= maxScriptJsonBytes);
    }

    std::vector<Uuid> m_ids;
    std::map<std::string, bool> m_zones;
};

} // namespace

void Library::validate() const
{
    require(format == "ZurireHalvo" && version == 1);
    // A large library's projects are checked on several threads; every failure is the same
    // error, so which one is met first does not matter.
    std::vector<Validator> validators(projects.size());
    const auto check = [&](std::size_t i) { validators[i].project(projects[i]); };
    if (Codec::parallel::records(*this) >= Codec::parallel::minimumRecords)
        Codec::parallel::forEach(projects.size(), check);
    else
        for (std::size_t i = 0; i < projects.size(); ++i)
            check(i);
    std::vector<Uuid> ids;
    for (Validator &validator : validators)
        ids.insert(ids.end(), validator.ids().begin(), validator.ids().end());
    std::sort(ids.begin(), ids.end());
    require(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
}

} // namespace halvo

#include "CallSheetEditing.h"

#include "CallSheetDays.h"
#include "model/Schedule.h"

#include <QDateTime>

namespace halvo {

bool setTimeZone(CallSheet &sheet, std::string_view timeZoneID)
{
    // The names the library accepts; never a path into the zone database.
    const QTimeZone zone = Calendar::zoneNamed(timeZoneID);
    if (!zone.isValid())
        return false;
    const QDate day = sheetDay(sheet);
    if (!day.isValid())
        return false;
    std::optional<Date> noon = wallTime(day, zone, 12, 0);
    if (!noon) {
        // A noon the zone skips: the instant the zone's own rules give for that wall time.
        const QDateTime moved(day, QTime(12, 0), zone);
        if (!moved.isValid())
            return false;
        noon = Date::fromDateTime(moved);
    }
    sheet.date = *noon;
    sheet.timeZoneID = std::string(timeZoneID);
    return true;
}

std::map<std::string, std::string> remappingTemplateReferences(const CallSheet &sheet,
                                                               const std::map<Uuid, Uuid> &people,
                                                               const std::map<Uuid, Uuid> &shots)
{
    std::map<std::string, std::string> result;
    for (const auto &[key, text] : sheet.fields) {
        const std::size_t first = key.find('.');
        const std::size_t second = first == std::string::npos ? std::string::npos : key.find('.', first + 1);
        if (second != std::string::npos) {
            const std::string_view family = std::string_view(key).substr(0, first);
            const std::string_view idText = std::string_view(key).substr(first + 1, second - first - 1);
            const std::optional<Uuid> id = Uuid::parse(idText);
            const std::map<Uuid, Uuid> *map = family == "person" ? &people : family == "shot" ? &shots : nullptr;
            if (id && map) {
                if (const auto found = map->find(*id); found != map->end()) {
                    std::string moved(family);
                    moved.push_back('.');
                    found->second.appendText(moved);
                    moved.append(key, second);
                    // An id written in another letter case was never read from the store; it must not
                    // replace the value under the written form of the same id.
                    if (id->text() == idText)
                        result[std::move(moved)] = text;
                    else
                        result.emplace(std::move(moved), text);
                    continue;
                }
            }
        }
        result.emplace(key, text);
    }
    return result;
}

} // namespace halvo

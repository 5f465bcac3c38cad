#include "CallSheetKeys.h"

#include "model/Text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

namespace halvo::CallSheetKeys {

std::optional<std::int64_t> readInteger(std::string_view text)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Accumulate towards the negative side so that the smallest 64-bit value is readable.
    std::int64_t value = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (char c : digits) {
        const int digit = c - '0';
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<std::int64_t> readTrimmedInteger(std::string_view text) { return readInteger(Text::trimmed(text)); }

std::int64_t nextOrder(const std::vector<std::int64_t> &orders)
{
    if (orders.empty())
        return 1;
    const std::int64_t largest = *std::max_element(orders.begin(), orders.end());
    return largest == std::numeric_limits<std::int64_t>::max() ? largest : largest + 1;
}

std::string entryPrefix(std::string_view family, const Uuid &id)
{
    std::string prefix;
    prefix.reserve(family.size() + 38);
    prefix.append(family);
    prefix.push_back('.');
    id.appendText(prefix);
    prefix.push_back('.');
    return prefix;
}

std::vector<Uuid> familyIDs(const CallSheet &sheet, std::string_view family, bool requireColumn)
{
    std::string head(family);
    head.push_back('.');
    std::set<Uuid> found;
    // The keys of one family are contiguous in the sorted store.
    for (auto it = sheet.fields.lower_bound(head); it != sheet.fields.end(); ++it) {
        const std::string_view key = it->first;
        if (key.substr(0, head.size()) != head)
            break;
        const std::string_view rest = key.substr(head.size());
        if (rest.size() < 37 || rest[36] != '.' || (requireColumn && rest.size() == 37))
            continue;
        const std::optional<Uuid> id = Uuid::parse(rest.substr(0, 36));
        if (!id || id->text() != rest.substr(0, 36))
            continue;
        found.insert(*id);
    }
    struct Entry {
        std::int64_t order;
        std::string text;
        Uuid id;
    };
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (const Uuid &id : found) {
        const auto order = sheet.fields.find(entryPrefix(family, id) + "order");
        std::int64_t value = 0;
        if (order != sheet.fields.end())
            value = readInteger(order->second).value_or(0);
        entries.push_back({value, id.text(), id});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.order != b.order ? a.order < b.order : a.text < b.text; });
    std::vector<Uuid> ids;
    ids.reserve(entries.size());
    for (const Entry &entry : entries)
        ids.push_back(entry.id);
    return ids;
}

std::map<std::string, std::string> entryValues(const CallSheet &sheet, std::string_view family, const Uuid &id)
{
    const std::string prefix = entryPrefix(family, id);
    std::map<std::string, std::string> values;
    for (auto it = sheet.fields.lower_bound(prefix); it != sheet.fields.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        values.emplace(it->first.substr(prefix.size()), it->second);
    }
    return values;
}

void removeEntry(CallSheet &sheet, std::string_view family, const Uuid &id)
{
    const std::string prefix = entryPrefix(family, id);
    auto it = sheet.fields.lower_bound(prefix);
    while (it != sheet.fields.end() && it->first.compare(0, prefix.size(), prefix) == 0)
        it = sheet.fields.erase(it);
}

std::string decimal(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace halvo::CallSheetKeys

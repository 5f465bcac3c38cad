#include "CodecSplit.h"

#include <array>
#include <cstring>

namespace halvo::Codec::split {

namespace {

constexpr std::size_t none = std::string_view::npos;

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipBlanks(std::string_view t, std::size_t i)
{
    while (i < t.size() && blank(t[i]))
        ++i;
    return i;
}

// Past the string whose opening quote is at t[open], or none when it does not end.
std::size_t skipString(std::string_view t, std::size_t open)
{
    for (std::size_t from = open + 1; from < t.size();) {
        const void *quote = std::memchr(t.data() + from, '"', t.size() - from);
        if (!quote)
            return none;
        const std::size_t at = std::size_t(static_cast<const char *>(quote) - t.data());
        std::size_t slashes = 0;
        while (at - slashes - 1 > open && t[at - slashes - 1] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return at + 1;
        from = at + 1;
    }
    return none;
}

// The bytes that change what the scan of a nested value does.
constexpr std::array<bool, 256> significant = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : std::string_view("\"{}[]"))
        table[c] = true;
    return table;
}();

// Past the object or array that opens at t[i]; brackets are only counted, not matched.
std::size_t skipNested(std::string_view t, std::size_t i)
{
    std::size_t depth = 0;
    const char *data = t.data();
    const std::size_t size = t.size();
    for (; i < size; ++i) {
        const char c = data[i];
        if (!significant[static_cast<unsigned char>(c)])
            continue;
        if (c == '"') {
            i = skipString(t, i);
            if (i == none)
                return none;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (--depth == 0) {
            return i + 1;
        }
    }
    return none;
}

std::size_t skipValue(std::string_view t, std::size_t i)
{
    if (i >= t.size())
        return none;
    if (t[i] == '"')
        return skipString(t, i);
    if (t[i] == '{' || t[i] == '[')
        return skipNested(t, i);
    const std::size_t start = i;
    while (i < t.size() && !blank(t[i]) && t[i] != ',' && t[i] != '}' && t[i] != ']')
        ++i;
    return i == start ? none : i;
}

// The elements of the array that opens at t[i], and the position past it.
std::size_t readItems(std::string_view t, std::size_t i, std::vector<Span> &items)
{
    i = skipBlanks(t, i + 1);
    if (i < t.size() && t[i] == ']')
        return i + 1;
    for (;;) {
        const std::size_t end = skipValue(t, i);
        if (end == none)
            return none;
        items.push_back({i, end});
        i = skipBlanks(t, end);
        if (i >= t.size())
            return none;
        if (t[i] == ']')
            return i + 1;
        if (t[i] != ',')
            return none;
        i = skipBlanks(t, i + 1);
    }
}

} // namespace

std::optional<LibrarySpans> projectSpans(std::string_view json)
{
    std::size_t i = skipBlanks(json, 0);
    if (i >= json.size() || json[i] != '{')
        return std::nullopt;
    std::optional<Span> array;
    std::vector<Span> items;
    for (i = skipBlanks(json, i + 1); i < json.size() && json[i] != '}';) {
        const std::size_t keyEnd = json[i] == '"' ? skipString(json, i) : none;
        if (keyEnd == none)
            return std::nullopt;
        const std::string_view key = json.substr(i + 1, keyEnd - i - 2);
        if (key.find('\\') != std::string_view::npos)
            return std::nullopt; // an escaped key might spell "projects"
        i = skipBlanks(json, keyEnd);
        if (i >= json.size() || json[i] != ':')
            return std::nullopt;
        i = skipBlanks(json, i + 1);
        const std::size_t begin = i;
        if (key == "projects") {
            if (array || i >= json.size() || json[i] != '[')
                return std::nullopt;
            i = readItems(json, i, items);
            array = Span{begin, i};
        } else {
            i = skipValue(json, i);
        }
        if (i == none)
            return std::nullopt;
        i = skipBlanks(json, i);
        if (i < json.size() && json[i] == ',')
            i = skipBlanks(json, i + 1);
        else if (i >= json.size() || json[i] != '}')
            return std::nullopt;
    }
    if (!array)
        return std::nullopt;
    LibrarySpans out;
    out.outline.reserve(json.size() - (array->end - array->begin) + 2);
    out.outline.append(json.substr(0, array->begin)).append("[]").append(json.substr(array->end));
    out.projects = std::move(items);
    return out;
}

} // namespace halvo::Codec::split

#include "CodecSplit.h"

#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace halvo::Codec::split {

namespace {

constexpr std::size_t none = std::string_view::npos;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

// Past the end of a string whose text goes on at t[from] (not an escaped byte), or none.
std::size_t skipStringFrom(std::string_view t, std::size_t from) { return from > 0 ? skipString(t, from - 1) : none; }

// The bytes that change what the scan of a nested value does.
constexpr std::array<bool, 256> significant = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : std::string_view("\"{}[]"))
        table[c] = true;
    return table;
}();

// Past the object or array that opens at t[i], one byte at a time; brackets are only counted,
// not matched.
std::size_t skipNestedBytes(std::string_view t, std::size_t i, std::size_t depth)
{
    for (; i < t.size(); ++i) {
        const char c = t[i];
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

#ifdef __SSE2__
// Bit k set where data[k] == c, for 64 bytes.
std::uint64_t bytesEqual(const __m128i (&chunks)[4], char c)
{
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k)
        mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunks[k], wanted)))) << (16 * k);
    return mask;
}

// Bit k set where an odd number of set bits lie at or below k.
std::uint64_t prefixXor(std::uint64_t x)
{
    for (int shift = 1; shift < 64; shift *= 2)
        x ^= x << shift;
    return x;
}

// The scan of nested values 64 bytes at a time, as the byte scan would do it.
struct BlockScan {
    bool inString = false;
    bool escapeNext = false; // the block before ended in a backslash that escapes
    std::size_t depth = 0;

    // The characters escaped by a backslash.
    std::uint64_t escaped(std::uint64_t slashes)
    {
        std::uint64_t out = 0;
        if (escapeNext) {
            out = 1;
            slashes &= ~std::uint64_t(1);
            escapeNext = false;
        }
        while (slashes) {
            const int k = __builtin_ctzll(slashes);
            slashes &= slashes - 1;
            if (k == 63) {
                escapeNext = true;
            } else {
                out |= std::uint64_t(1) << (k + 1);
                slashes &= ~(std::uint64_t(1) << (k + 1));
            }
        }
        return out;
    }

    // The offset past the bracket that closes the outermost value in this block (1 to 64), or 0.
    int block(const char *data)
    {
        __m128i chunks[4];
        for (int k = 0; k < 4; ++k)
            chunks[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * k));
        const std::uint64_t slashes = bytesEqual(chunks, '\\');
        const std::uint64_t quotes = bytesEqual(chunks, '"') & ~(slashes || escapeNext ? escaped(slashes) : 0);
        const std::uint64_t strings = prefixXor(quotes) ^ (inString ? ~std::uint64_t(0) : 0);
        inString = (strings >> 63) != 0;
        const std::uint64_t opens = (bytesEqual(chunks, '{') | bytesEqual(chunks, '[')) & ~strings;
        std::uint64_t brackets = opens | ((bytesEqual(chunks, '}') | bytesEqual(chunks, ']')) & ~strings);
        while (brackets) {
            const int k = __builtin_ctzll(brackets);
            brackets &= brackets - 1;
            if (opens >> k & 1)
                ++depth;
            else if (--depth == 0)
                return k + 1;
        }
        return 0;
    }
};
#endif

// Past the object or array that opens at t[i]; brackets are only counted, not matched.
std::size_t skipNested(std::string_view t, std::size_t i)
{
#ifdef __SSE2__
    BlockScan scan;
    for (; i + 64 <= t.size(); i += 64) {
        if (const int past = scan.block(t.data() + i); past > 0)
            return i + std::size_t(past);
    }
    // The rest byte by byte, from the state the blocks left.
    if (scan.escapeNext)
        ++i;
    if (scan.inString) {
        i = i < t.size() ? skipStringFrom(t, i) : none;
        if (i == none)
            return none;
    }
    return skipNestedBytes(t, i, scan.depth);
#else
    return skipNestedBytes(t, i, 0);
#endif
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

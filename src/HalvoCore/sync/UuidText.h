#pragma once

// Internal to the sync layer: reading the UUID texts of operations eight digits at a time. Accepts
// exactly what Uuid::parse accepts (36 characters, dashes at 8, 13, 18, 23, hex digits of either
// case elsewhere).

#include "model/Uuid.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace halvo::uuidtext {

namespace detail {

constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t highs = 0x8080808080808080ull;

// High bit of every byte of `x` (all below 0x80) that lies in [lo, hi].
constexpr std::uint64_t inRange(std::uint64_t x, std::uint8_t lo, std::uint8_t hi)
{
    const std::uint64_t atLeast = x + ones * std::uint64_t(0x80 - lo);
    const std::uint64_t above = x + ones * std::uint64_t(0x7F - hi);
    return atLeast & ~above & highs;
}

// Eight hex digits (first digit in the lowest byte) to four bytes in text order; false for any
// other character.
inline bool digits(std::uint64_t x, std::uint32_t &out)
{
    if (x & highs)
        return false;
    const std::uint64_t digit = inRange(x, '0', '9');
    const std::uint64_t letter = inRange(x | (ones * 0x20), 'a', 'f');
    if ((digit | letter) != highs)
        return false;
    // Nibble values: a letter's low four bits plus nine.
    std::uint64_t v = (x & (ones * 0x0F)) + (letter >> 7) * 9;
    // Pair the nibbles (first digit high), then gather the four bytes.
    v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v | (v >> 8)) & 0x0000FFFF0000FFFFull;
    v = (v | (v >> 16)) & 0x00000000FFFFFFFFull;
    out = std::uint32_t(v);
    return true;
}

inline std::uint64_t load8(const char *p)
{
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

inline std::uint64_t load4x2(const char *a, const char *b)
{
    std::uint32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return std::uint64_t(x) | (std::uint64_t(y) << 32);
}

} // namespace detail

inline bool parse(std::string_view text, Uuid &out)
{
    static_assert(std::endian::native == std::endian::little);
    if (text.size() != 36)
        return false;
    const char *p = text.data();
    if ((p[8] != '-') | (p[13] != '-') | (p[18] != '-') | (p[23] != '-'))
        return false;
    std::uint32_t parts[4];
    if (!detail::digits(detail::load8(p), parts[0]) || !detail::digits(detail::load4x2(p + 9, p + 14), parts[1])
        || !detail::digits(detail::load4x2(p + 19, p + 24), parts[2])
        || !detail::digits(detail::load8(p + 28), parts[3]))
        return false;
    // Each part holds its bytes in text order from the lowest byte up.
    std::memcpy(out.bytes.data(), parts, 16);
    return true;
}

} // namespace halvo::uuidtext

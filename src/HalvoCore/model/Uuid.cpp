#include "Uuid.h"

#include <QRandomGenerator>

#include <array>
#include <cstdint>
#include <cstring>

namespace halvo {

namespace {

// Hex digit values by byte, -1 for anything else: a lookup keeps parsing free of branches that
// mispredict on random digits.
constexpr std::array<std::int8_t, 256> hexTable = [] {
    std::array<std::int8_t, 256> table{};
    for (auto &v : table)
        v = -1;
    for (int c = '0'; c <= '9'; ++c)
        table[std::size_t(c)] = std::int8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[std::size_t(c)] = std::int8_t(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[std::size_t(c)] = std::int8_t(c - 'A' + 10);
    return table;
}();

// Offsets of the 16 digit pairs in the 36-character text.
constexpr std::size_t pairOffsets[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

constexpr char upperHex[] = "0123456789ABCDEF";

} // namespace

Uuid Uuid::random()
{
    Uuid id;
    QRandomGenerator::system()->generate(id.bytes.begin(), id.bytes.end());
    id.bytes[6] = std::uint8_t((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = std::uint8_t((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

Uuid Uuid::fromBytes(const std::uint8_t *data)
{
    Uuid id;
    std::memcpy(id.bytes.data(), data, 16);
    return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    Uuid id;
    int invalid = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const int high = hexTable[static_cast<unsigned char>(text[pairOffsets[i]])];
        const int low = hexTable[static_cast<unsigned char>(text[pairOffsets[i] + 1])];
        invalid |= high | low;
        id.bytes[i] = std::uint8_t(((high & 0x0F) << 4) | (low & 0x0F));
    }
    if (invalid < 0)
        return std::nullopt;
    return id;
}

void Uuid::appendText(std::string &out) const
{
    char buffer[36];
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            buffer[pos++] = '-';
        buffer[pos++] = upperHex[bytes[i] >> 4];
        buffer[pos++] = upperHex[bytes[i] & 0x0F];
    }
    out.append(buffer, 36);
}

std::string Uuid::text() const
{
    std::string out;
    out.reserve(36);
    appendText(out);
    return out;
}

bool Uuid::isNull() const
{
    for (auto b : bytes)
        if (b)
            return false;
    return true;
}

std::size_t UuidHash::operator()(const Uuid &id) const noexcept
{
    std::uint64_t a, b;
    std::memcpy(&a, id.bytes.data(), 8);
    std::memcpy(&b, id.bytes.data() + 8, 8);
    return std::size_t(a ^ (b * 0x9E3779B97F4A7C15ull));
}

} // namespace halvo

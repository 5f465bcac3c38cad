#include "Uuid.h"

#include <QRandomGenerator>

#include <cstring>

namespace halvo {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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
    std::size_t out = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        id.bytes[out++] = std::uint8_t(high << 4 | low);
        i += 2;
    }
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

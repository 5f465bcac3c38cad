#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halvo {

// A 128-bit identifier. Written as upper-case 8-4-4-4-12 hex text; read in any letter case.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random(); // version 4
    static std::optional<Uuid> parse(std::string_view text);
    static Uuid fromBytes(const std::uint8_t *data); // 16 bytes, taken unchanged

    std::string text() const; // upper case, 36 characters
    void appendText(std::string &out) const;
    bool isNull() const;

    friend auto operator<=>(const Uuid &, const Uuid &) = default;
    friend bool operator==(const Uuid &, const Uuid &) = default;
};

struct UuidHash {
    std::size_t operator()(const Uuid &id) const noexcept;
};

} // namespace halvo

#pragma once

#include <string>
#include <string_view>

namespace halvo::sync {

// Lower-case hex SHA-256 of the bytes (the same text as Codec::hash), computed with the CPU's
// SHA instructions where there are any: this runs over whole libraries on every save.
std::string sha256(std::string_view bytes);

} // namespace halvo::sync

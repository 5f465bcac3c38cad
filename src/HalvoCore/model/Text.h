#pragma once

#include <string>
#include <string_view>

namespace halvo::Text {

// Removes Unicode white space and line breaks (the ideographic space included) from both ends.
std::string_view trimmed(std::string_view text);
inline bool isBlank(std::string_view text) { return trimmed(text).empty(); }
// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

} // namespace halvo::Text

#pragma once

// Where a library document's projects lie, found without parsing it: a scan that follows only
// strings and nesting. Each project can then be parsed on its own, on a thread of its own.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo::Codec::split {

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the value's last byte

    std::string_view of(std::string_view text) const { return text.substr(begin, end - begin); }
};

struct LibrarySpans {
    // The text with the "projects" array emptied: the library's own fields, read as usual.
    std::string outline;
    std::vector<Span> projects;
};

// The projects of a document that is an object with one "projects" key (spelled without
// escapes) holding an array, and only blanks and commas between the array's elements. Nothing
// for any other text; the spans are not checked to be valid JSON, the outline is not either.
std::optional<LibrarySpans> projectSpans(std::string_view json);

} // namespace halvo::Codec::split

#pragma once

// Reading JSON through simdjson's DOM, shared by the generic parser and the typed decoders.

#include "Json.h"

#include <simdjson.h>

#include <string>
#include <string_view>

namespace halvo::jsondom {

// Parses with this thread's parser, which is kept alive between calls. The element and every
// string view taken from it stay valid until the next parse on the same thread.
// Throws DecodingError for malformed JSON, invalid UTF-8 or bytes after the value.
simdjson::dom::element parse(std::string_view text);

// The generic value of an element; duplicate keys throw DecodingError.
JsonValue toValue(simdjson::dom::element element);

[[noreturn]] void fail(const std::string &message);

} // namespace halvo::jsondom

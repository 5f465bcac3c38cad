#pragma once

// Reading JSON through simdjson's DOM, shared by the generic parser and the typed decoders.

#include "Json.h"

#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>

namespace halvo::jsondom {

// One parsed document. It uses this thread's parser, which is kept alive between documents; a
// document made while another one of the thread is still alive gets a parser of its own, so
// nested reading is safe. The root and every view taken from it live as long as the document.
class Document {
public:
    // Throws DecodingError for malformed JSON, invalid UTF-8 or bytes after the value. With
    // wideIntegers, integer literals beyond 64 bits read as doubles instead of failing.
    explicit Document(std::string_view text, bool wideIntegers = false);
    // A value cut out of a larger document, `depth` levels down in it, parsed by a parser of its
    // own that goes with the document: it is refused where the whole would be for its depth. With
    // `padded`, the text is followed by at least SIMDJSON_PADDING readable bytes and not copied.
    struct Part {
        std::size_t depth = 0;
        bool padded = false;
    };
    Document(std::string_view text, Part part);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    simdjson::dom::element root() const { return m_root; }

private:
    std::unique_ptr<simdjson::dom::parser> m_own;
    bool m_leased = false;
    simdjson::dom::element m_root;
};

// Frees the buffers of this thread's parser (sized for the largest document it read) when no
// document of the thread is alive; the next document allocates them again.
void releaseThreadParser();

// The generic value of an element; duplicate keys throw DecodingError.
JsonValue toValue(simdjson::dom::element element);

[[noreturn]] void fail(const std::string &message);

// Outside text for an error message: at most 40 bytes, cut at a character boundary.
std::string excerpt(std::string_view text);

} // namespace halvo::jsondom

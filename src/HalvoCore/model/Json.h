#pragma once

#include "Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace halvo {

// A generic JSON value (one field or one record; never a whole library on a hot path).
// Integers and doubles stay apart: 2 and 2.0 are different values under jsonEqual.
using JsonValue = nlohmann::json;

// Strict reading: one value, nothing after it, no duplicate keys, UTF-8 only. Numbers without
// fraction or exponent that fit in 64 bits read as integers (above the int64 range: as doubles),
// all others as doubles. Throws DecodingError.
JsonValue parseJson(std::string_view text);

// Canonical writing (see JsonWriter). Throws EncodingError for non-finite numbers, text that is
// not UTF-8, and binary or discarded values.
std::string encodeJson(const JsonValue &value);
void writeJson(class JsonWriter &writer, const JsonValue &value);

// Equality that compares case and payload: an integer never equals a double. Signed and
// unsigned integers of the same value are equal.
bool jsonEqual(const JsonValue &a, const JsonValue &b);

// Streaming canonical writer: no whitespace, raw UTF-8, only '"', '\\' and control characters
// escaped, integers as digits, doubles in shortest round-trip form that still reads as a double
// ("2.0", "1e+300"). Keys must be given in ascending byte order; the writer does not sort.
// Text that is not valid UTF-8 throws EncodingError.
class JsonWriter {
public:
    explicit JsonWriter(std::string &out) : m_out(out) { }

    void beginObject()
    {
        separate();
        m_out.push_back('{');
        m_needComma = false;
    }
    void endObject()
    {
        m_out.push_back('}');
        m_needComma = true;
    }
    void beginArray()
    {
        separate();
        m_out.push_back('[');
        m_needComma = false;
    }
    void endArray()
    {
        m_out.push_back(']');
        m_needComma = true;
    }
    void key(std::string_view name); // escaped like any text
    // A key known to need no escaping and no UTF-8 check (a fixed ASCII field name).
    void fieldKey(std::string_view name)
    {
        separate();
        m_out.push_back('"');
        m_out.append(name);
        m_out.append("\":", 2);
        m_needComma = false;
    }
    void string(std::string_view text);
    void integer(std::int64_t value);
    void number(double value); // throws EncodingError when not finite
    void boolean(bool value);
    void null();
    void uuid(const Uuid &id); // upper-case text
    // Writes already encoded JSON as one value (taken unchanged).
    void raw(std::string_view json);

    std::string &out() { return m_out; }

private:
    void separate()
    {
        if (m_needComma)
            m_out.push_back(',');
    }
    std::string &m_out;
    bool m_needComma = false;
};

} // namespace halvo

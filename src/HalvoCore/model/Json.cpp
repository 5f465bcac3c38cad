#include "Json.h"

#include "HalvoError.h"
#include "JsonDom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace halvo {

namespace {

constexpr char lowerHex[] = "0123456789abcdef";

void appendEscaped(std::string &out, std::string_view text)
{
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + plainStart, i - plainStart);
        plainStart = i + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\t': out.append("\\t", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        default: {
            const char escape[6] = {'\\', 'u', '0', '0', lowerHex[c >> 4], lowerHex[c & 0x0F]};
            out.append(escape, 6);
        }
        }
    }
    out.append(text.data() + plainStart, text.size() - plainStart);
}

// True when some byte is a control character, '"', '\\' or not ASCII. Eight bytes at a time:
// the usual "has a byte below n" and "has a zero byte" word tricks, tested once at the end.
bool needsCare(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const char *p = text.data();
    std::size_t n = text.size();
    std::uint64_t flags = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        const std::uint64_t quote = x ^ (ones * '"');
        const std::uint64_t backslash = x ^ (ones * '\\');
        flags |= ((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | x;
    }
    bool care = (flags & highs) != 0;
    for (; n; ++p, --n) {
        const auto c = static_cast<unsigned char>(*p);
        care |= (c < 0x20) | (c == '"') | (c == '\\') | (c >= 0x80);
    }
    return care;
}

void appendQuoted(std::string &out, std::string_view text)
{
    out.push_back('"');
    if (!needsCare(text)) {
        out.append(text);
    } else {
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii && !simdjson::validate_utf8(text.data(), text.size())) {
            out.pop_back();
            throw EncodingError("text is not valid UTF-8");
        }
        appendEscaped(out, text);
    }
    out.push_back('"');
}

} // namespace

void JsonWriter::key(std::string_view name)
{
    separate();
    appendQuoted(m_out, name);
    m_out.push_back(':');
    m_needComma = false;
}

void JsonWriter::string(std::string_view text)
{
    separate();
    appendQuoted(m_out, text);
    m_needComma = true;
}

void JsonWriter::integer(std::int64_t value)
{
    separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
    m_needComma = true;
}

void JsonWriter::number(double value)
{
    if (!std::isfinite(value))
        throw EncodingError("number is not finite");
    separate();
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
    // Shortest form of an integral double has neither '.' nor an exponent: keep it a double.
    if (!std::memchr(buffer, '.', result.ptr - buffer) && !std::memchr(buffer, 'e', result.ptr - buffer))
        m_out.append(".0", 2);
    m_needComma = true;
}

void JsonWriter::boolean(bool value)
{
    separate();
    if (value)
        m_out.append("true", 4);
    else
        m_out.append("false", 5);
    m_needComma = true;
}

void JsonWriter::null()
{
    separate();
    m_out.append("null", 4);
    m_needComma = true;
}

void JsonWriter::uuid(const Uuid &id)
{
    separate();
    m_out.push_back('"');
    id.appendText(m_out);
    m_out.push_back('"');
    m_needComma = true;
}

void JsonWriter::raw(std::string_view json)
{
    separate();
    m_out.append(json);
    m_needComma = true;
}

// ---- generic values

void writeJson(JsonWriter &w, const JsonValue &value)
{
    using Type = JsonValue::value_t;
    switch (value.type()) {
    case Type::null: w.null(); return;
    case Type::boolean: w.boolean(value.get<bool>()); return;
    case Type::number_integer: w.integer(value.get<std::int64_t>()); return;
    case Type::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        if (u <= std::uint64_t(INT64_MAX)) {
            w.integer(std::int64_t(u));
        } else {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, u);
            w.raw(std::string_view(buffer, result.ptr - buffer));
        }
        return;
    }
    case Type::number_float: w.number(value.get<double>()); return;
    case Type::string: w.string(value.get_ref<const std::string &>()); return;
    case Type::array:
        w.beginArray();
        for (const auto &element : value)
            writeJson(w, element);
        w.endArray();
        return;
    case Type::object:
        // The object is a std::map: its keys come in ascending byte order.
        w.beginObject();
        for (const auto &[key, element] : value.items()) {
            w.key(key);
            writeJson(w, element);
        }
        w.endObject();
        return;
    case Type::binary:
    case Type::discarded: break;
    }
    throw EncodingError("value has no JSON form");
}

std::string encodeJson(const JsonValue &value)
{
    std::string out;
    JsonWriter w(out);
    writeJson(w, value);
    return out;
}

bool jsonEqual(const JsonValue &a, const JsonValue &b)
{
    using Type = JsonValue::value_t;
    const auto isInteger = [](Type t) { return t == Type::number_integer || t == Type::number_unsigned; };
    if (isInteger(a.type()) && isInteger(b.type())) {
        if (a.type() == b.type())
            return a == b;
        const JsonValue &signedOne = a.type() == Type::number_integer ? a : b;
        const JsonValue &unsignedOne = a.type() == Type::number_integer ? b : a;
        const auto s = signedOne.get<std::int64_t>();
        return s >= 0 && std::uint64_t(s) == unsignedOne.get<std::uint64_t>();
    }
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Type::array: {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonEqual(a[i], b[i]))
                return false;
        return true;
    }
    case Type::object: {
        if (a.size() != b.size())
            return false;
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !jsonEqual(ia.value(), ib.value()))
                return false;
        return true;
    }
    default: return a == b;
    }
}

// ---- reading

namespace jsondom {

void fail(const std::string &message) { throw DecodingError(message); }

std::string excerpt(std::string_view text)
{
    if (text.size() <= 40)
        return std::string(text);
    std::size_t cut = 40;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

namespace {

simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

thread_local bool threadParserLeased = false;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text with ".0" after every integer literal (outside strings) that has more than 19
// digits, so that it reads as a double. Literals of 20 digits that still fit in 64 bits
// become doubles too, as toValue would make them anyway.
std::string widenedIntegers(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size()) {
                out.push_back(text[i + 1]);
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i + (c == '-');
        std::size_t digits = 0;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
            ++digits;
        }
        const bool integer = end == text.size() || (text[end] != '.' && text[end] != 'e' && text[end] != 'E');
        out.append(text.substr(i, end - i));
        if (integer && digits > 19)
            out.append(".0", 2);
        i = end;
    }
    return out;
}

} // namespace

Document::Document(std::string_view text, bool wideIntegers)
{
    simdjson::dom::parser *parser;
    if (!threadParserLeased) {
        threadParserLeased = m_leased = true;
        parser = &threadParser();
    } else {
        m_own = std::make_unique<simdjson::dom::parser>();
        parser = m_own.get();
    }
    auto error = parser->parse(text.data(), text.size()).get(m_root);
    if (error == simdjson::NUMBER_ERROR && wideIntegers) {
        const std::string widened = widenedIntegers(text);
        error = parser->parse(widened.data(), widened.size()).get(m_root);
    }
    if (error) {
        if (m_leased)
            threadParserLeased = false;
        fail(std::string("malformed JSON: ") + simdjson::error_message(error));
    }
}

Document::Document(std::string_view text, Part part) : m_own(std::make_unique<simdjson::dom::parser>())
{
    const std::size_t depth = simdjson::DEFAULT_MAX_DEPTH - std::min(part.depth, simdjson::DEFAULT_MAX_DEPTH - 1);
    auto error = m_own->allocate(text.size(), depth);
    if (!error)
        error = m_own->parse(text.data(), text.size(), !part.padded).get(m_root);
    if (error)
        fail(std::string("malformed JSON: ") + simdjson::error_message(error));
}

Document::~Document()
{
    if (m_leased)
        threadParserLeased = false;
}

void releaseThreadParser()
{
    if (!threadParserLeased)
        threadParser() = simdjson::dom::parser();
}

JsonValue toValue(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::NULL_VALUE: return nullptr;
    case element_type::BOOL: return bool(element.get_bool().value_unsafe());
    case element_type::INT64: return element.get_int64().value_unsafe();
    case element_type::UINT64: return double(element.get_uint64().value_unsafe());
    case element_type::DOUBLE: return element.get_double().value_unsafe();
    case element_type::STRING: return std::string(element.get_string().value_unsafe());
    case element_type::ARRAY: {
        simdjson::dom::array source;
        if (element.get_array().get(source))
            break;
        JsonValue array = JsonValue::array();
        auto &items = array.get_ref<JsonValue::array_t &>();
        items.reserve(source.size());
        for (simdjson::dom::element child : source)
            items.push_back(toValue(child));
        return array;
    }
    case element_type::OBJECT: {
        simdjson::dom::object source;
        if (element.get_object().get(source))
            break;
        JsonValue object = JsonValue::object();
        auto &members = object.get_ref<JsonValue::object_t &>();
        for (simdjson::dom::key_value_pair field : source) {
            if (!members.emplace(std::string(field.key), toValue(field.value)).second)
                fail("duplicate key \"" + excerpt(field.key) + "\"");
        }
        return object;
    }
    }
    fail("unknown JSON value");
}

} // namespace jsondom

JsonValue parseJson(std::string_view text)
{
    const jsondom::Document document(text, true);
    return jsondom::toValue(document.root());
}

} // namespace halvo

#pragma once

// Internal to the typed decoders (CodecDecode*.cpp, one per record family): the readers of plain
// values and lists, and the reading of an object through its record's key table.

#include "CodecRead.h"

#include "Codec.h"
#include "HalvoError.h"
#include "JsonDom.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace halvo::Codec::decoding {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Error messages are paths: a value's own problem starts with ':', and every enclosing key or
// index is put in front ("projects[0].acts[2].title: expected text").
[[noreturn]] inline void expected(const char *what) { jsondom::fail(std::string(": expected ") + what); }

inline std::string quoted(std::string_view text) { return "\"" + jsondom::excerpt(text) + "\""; }

[[noreturn]] inline void rethrowInside(std::string_view step, const DecodingError &inner)
{
    const char *message = inner.what();
    std::string path(step);
    if (message[0] != ':' && message[0] != '[')
        path.push_back('.');
    path += message;
    jsondom::fail(path);
}

// Short keys: a plain loop beats a call to memcmp.
inline bool sameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The keys of one record, ascending; a bit per key says whether reading requires it.
template <std::size_t N>
struct KeyTable {
    std::array<std::string_view, N> names;
    std::uint32_t required;

    int find(std::string_view key, std::size_t hint) const
    {
        // Canonical documents list keys in this order: look ahead of the last key first.
        for (std::size_t i = hint; i < N; ++i)
            if (sameKey(names[i], key))
                return int(i);
        for (std::size_t i = 0; i < hint && i < N; ++i)
            if (sameKey(names[i], key))
                return int(i);
        return -1;
    }
};

template <std::size_t N>
constexpr KeyTable<N> keys(std::array<std::string_view, N> names, std::initializer_list<int> optional = {})
{
    static_assert(N <= 32);
    std::uint32_t required = N == 32 ? ~0u : (1u << N) - 1;
    for (int k : optional)
        required &= ~(1u << k);
    return {names, required};
}

template <std::size_t N>
constexpr bool ascending(const KeyTable<N> &table)
{
    for (std::size_t i = 1; i < N; ++i)
        if (!(table.names[i - 1] < table.names[i]))
            return false;
    return true;
}

// Calls onField(index, value) for every known key of the object, in document order. Duplicate
// keys (known or not) and missing required keys fail; unknown keys are skipped.
template <std::size_t N, class F>
void readObject(element e, const KeyTable<N> &table, F &&onField)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        expected("an object");
    std::uint32_t seen = 0;
    std::size_t hint = 0;
    // Unknown keys are rare: a short list, and a hash set once there are many, so that a document
    // with a huge object of unknown keys is not read in quadratic time.
    std::vector<std::string_view> unknown;
    std::unordered_set<std::string_view> manyUnknown;
    for (simdjson::dom::key_value_pair field : object) {
        const int index = table.find(field.key, hint);
        if (index < 0) {
            const bool repeated = manyUnknown.empty()
                ? std::find(unknown.begin(), unknown.end(), field.key) != unknown.end()
                : !manyUnknown.insert(field.key).second;
            if (repeated)
                jsondom::fail(": duplicate key " + quoted(field.key));
            if (manyUnknown.empty()) {
                unknown.push_back(field.key);
                if (unknown.size() > 16)
                    manyUnknown.insert(unknown.begin(), unknown.end());
            }
            continue;
        }
        const std::uint32_t bit = 1u << index;
        if (seen & bit)
            jsondom::fail(": duplicate key " + quoted(field.key));
        seen |= bit;
        hint = std::size_t(index) + 1;
        try {
            onField(index, field.value);
        } catch (const DecodingError &inner) {
            rethrowInside(table.names[std::size_t(index)], inner);
        }
    }
    if ((seen & table.required) != table.required) {
        for (std::size_t i = 0; i < N; ++i)
            if ((table.required & ~seen) & (1u << i))
                jsondom::fail(": missing key \"" + std::string(table.names[i]) + "\"");
    }
}

inline void readValue(element e, std::string &out)
{
    std::string_view text;
    if (e.get_string().get(text))
        expected("text");
    out.assign(text.data(), text.size());
}

inline void readValue(element e, bool &out)
{
    if (e.get_bool().get(out))
        expected("a Boolean");
}

inline void readValue(element e, std::int64_t &out)
{
    if (e.type() != element_type::INT64)
        expected("an integer");
    out = e.get_int64().value_unsafe();
}

inline void readValue(element e, double &out)
{
    switch (e.type()) {
    case element_type::DOUBLE: out = e.get_double().value_unsafe(); return;
    case element_type::INT64: out = double(e.get_int64().value_unsafe()); return;
    case element_type::UINT64: out = double(e.get_uint64().value_unsafe()); return;
    default: expected("a number");
    }
}

inline void readValue(element e, Date &out) { readValue(e, out.seconds); }

inline void readValue(element e, Uuid &out)
{
    std::string_view text;
    if (e.get_string().get(text))
        expected("UUID text");
    const std::optional<Uuid> id = Uuid::parse(text);
    if (!id)
        jsondom::fail(": not a UUID");
    out = *id;
}

template <class E>
void readEnum(element e, E &out, std::optional<E> (*fromRaw)(std::string_view))
{
    std::string_view text;
    if (e.get_string().get(text))
        expected("text");
    const auto value = fromRaw(text);
    if (!value)
        jsondom::fail(": unknown value " + quoted(text));
    out = *value;
}

inline void readValue(element e, SoundMode &out) { readEnum(e, out, soundModeFromRaw); }
inline void readValue(element e, TakeResult &out) { readEnum(e, out, takeResultFromRaw); }
inline void readValue(element e, ShotPriority &out) { readEnum(e, out, shotPriorityFromRaw); }
inline void readValue(element e, RelatedFileKind &out) { readEnum(e, out, relatedFileKindFromRaw); }
inline void readValue(element e, HalvoRole &out) { readEnum(e, out, halvoRoleFromRaw); }

inline void readValue(element e, std::map<std::string, std::string> &out)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        expected("an object");
    for (simdjson::dom::key_value_pair field : object) {
        std::string_view text;
        if (field.value.get_string().get(text))
            jsondom::fail(jsondom::excerpt(field.key) + ": expected text");
        // Canonical maps come sorted: insert at the end; a repeated key leaves the size unchanged.
        const std::size_t before = out.size();
        out.emplace_hint(out.end(), std::string(field.key), std::string(text));
        if (out.size() == before)
            jsondom::fail(": duplicate key " + quoted(field.key));
    }
}

inline void readValue(element e, TextMap &out)
{
    simdjson::dom::object object;
    if (e.get_object().get(object))
        expected("an object");
    out.reserve(object.size());
    for (simdjson::dom::key_value_pair field : object) {
        std::string_view text;
        if (field.value.get_string().get(text))
            jsondom::fail(jsondom::excerpt(field.key) + ": expected text");
        // Canonical maps come sorted: appended at the end, else put in their place.
        if (!out.appendInOrder(std::string(field.key), std::string(text))
            && !out.emplace(std::string(field.key), std::string(text)).second)
            jsondom::fail(": duplicate key " + quoted(field.key));
    }
}

template <class T>
requires requires(element e, T &t) { read(e, t); }
void readValue(element e, T &out) { read(e, out); }

template <class List>
requires requires(List &l)
{
    l.emplace_back();
    l.reserve(1);
}
void readValue(element e, List &out)
{
    simdjson::dom::array array;
    if (e.get_array().get(array))
        expected("an array");
    out.clear();
    out.reserve(array.size());
    std::size_t index = 0;
    for (element item : array) {
        try {
            readValue(item, out.emplace_back());
        } catch (const DecodingError &inner) {
            rethrowInside("[" + std::to_string(index) + "]", inner);
        }
        ++index;
    }
}

// Optional members: a missing key or null is absent.
template <class T>
void readValue(element e, std::optional<T> &out)
{
    if (e.is_null()) {
        out.reset();
        return;
    }
    readValue(e, out.emplace());
}

} // namespace halvo::Codec::decoding

#pragma once

#include "Json.h"
#include "Records.h"

#include <map>
#include <string>
#include <string_view>

namespace halvo::Codec {

// Canonical JSON of a record: keys sorted, no whitespace, UUIDs upper case, dates as seconds
// since 2001-01-01, bytes as base64, absent optionals omitted. Same value, same bytes.
void write(JsonWriter &w, const Library &value);
void write(JsonWriter &w, const Project &value);
void write(JsonWriter &w, const Act &value);
void write(JsonWriter &w, const Shot &value);
void write(JsonWriter &w, const HalvoTake &value);
void write(JsonWriter &w, const Stroke &value);
void write(JsonWriter &w, const Point &value);
void write(JsonWriter &w, const ShotAction &value);
void write(JsonWriter &w, const Parameters &value);
void write(JsonWriter &w, const HalvoMember &value);
void write(JsonWriter &w, const CastMember &value);
void write(JsonWriter &w, const PersonContact &value);
void write(JsonWriter &w, const RelatedFile &value);
void write(JsonWriter &w, const ProjectScript &value);
void write(JsonWriter &w, const ScriptOriginal &value);
void write(JsonWriter &w, const CallSheet &value);
void write(JsonWriter &w, const CallSheetPerson &value);

// Throws EncodingError for a non-finite number or text that is not UTF-8.
// An object of text values, keys in map (byte) order.
void writeTextMap(JsonWriter &w, const std::map<std::string, std::string> &map);
void writeTextMap(JsonWriter &w, const TextMap &map);

template <class T>
std::string encode(const T &value)
{
    std::string out;
    JsonWriter w(out);
    write(w, value);
    return out;
}

// A library is written into one buffer reserved from the size of the last library written; a
// large one has its projects written on several threads.
template <>
std::string encode<Library>(const Library &value);

// Typed reading straight from the bytes. Throws DecodingError (malformed JSON, a missing or
// mistyped required key, a duplicate key); unknown keys are ignored. Does not validate.
template <class T>
T decode(std::string_view json);
// decode<Library> that gives the text back as soon as it is parsed: a large library's before its
// projects are read.
Library decodeLibrary(std::string json);

// The JSON tree of a record and back (for three-way undo and field-level diffs).
template <class T>
JsonValue toJson(const T &value)
{
    return parseJson(encode(value));
}
template <class T>
T fromJson(const JsonValue &value)
{
    return decode<T>(encodeJson(value));
}

// Lower-case hex SHA-256 of the bytes, 64 characters.
std::string hash(std::string_view bytes);

// UUID of the first 16 bytes of SHA-256(UTF-8 text), no version or variant bits set.
Uuid stableID(std::string_view text);

// base64 (standard alphabet, padded).
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);

} // namespace halvo::Codec

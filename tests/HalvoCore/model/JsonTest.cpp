#include "model/HalvoError.h"
#include "model/Json.h"
#include "model/JsonDom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace halvo;

namespace {

std::string writeNumber(double value)
{
    std::string out;
    JsonWriter w(out);
    w.number(value);
    return out;
}

std::string writeString(std::string_view text)
{
    std::string out;
    JsonWriter w(out);
    w.string(text);
    return out;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(JsonWriter, NumbersAreShortestAndDoublesStayDoubles)
{
    struct Row {
        double value;
        const char *text;
    } rows[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {2.0, "2.0"},
        {-17.0, "-17.0"},
        {100.0, "100.0"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {1e300, "1e+300"},
        {1e16, "1e+16"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.30000000000000004, "0.30000000000000004"},
        {1234567.25, "1234567.25"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = writeNumber(row.value);
        EXPECT_EQ(text, row.text);
        const JsonValue back = parseJson(text);
        ASSERT_TRUE(back.is_number_float());
        EXPECT_TRUE(sameBits(back.get<double>(), row.value));
    }
}

TEST(JsonWriter, IntegersAsDigits)
{
    struct Row {
        std::int64_t value;
        const char *text;
    } rows[] = {
        {0, "0"},
        {-1, "-1"},
        {42, "42"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const Row &row : rows) {
        std::string out;
        JsonWriter w(out);
        w.integer(row.value);
        EXPECT_EQ(out, row.text);
        const JsonValue back = parseJson(out);
        ASSERT_TRUE(back.is_number_integer()) << row.text;
        EXPECT_EQ(back.get<std::int64_t>(), row.value);
    }
}

TEST(JsonWriter, NonFiniteNumbersAreRefused)
{
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        std::string out;
        JsonWriter w(out);
        EXPECT_THROW(w.number(value), EncodingError);
        EXPECT_THROW(encodeJson(JsonValue(value)), EncodingError);
        EXPECT_THROW(encodeJson(JsonValue::array({1, JsonValue(value)})), EncodingError);
    }
}

TEST(JsonWriter, StringsEscapeOnlyQuotesBackslashesAndControls)
{
    struct Row {
        std::string text;
        std::string json;
    } rows[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir", R"("C:\\dir")"},
        {"a/b</script>", R"("a/b</script>")"},
        {"line\nnext\ttab\rret\bback\fform", R"("line\nnext\ttab\rret\bback\fform")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"镜头 1A：远景", "\"镜头 1A：远景\""},
        {"🎬 take", "\"🎬 take\""},
        {"\xe2\x80\xa8", "\"\xe2\x80\xa8\""}, // U+2028 stays raw
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(writeString(row.text), row.json);
        EXPECT_EQ(parseJson(row.json).get<std::string>(), row.text);
    }
}

TEST(JsonWriter, InvalidUtf8IsRefused)
{
    const char *bad[] = {
        "\x80",             // lone continuation byte
        "\xc0\xaf",         // overlong '/'
        "\xed\xa0\x80",     // surrogate half
        "\xe4\xb8",         // truncated sequence
        "ok\xff",           // never valid
        "\xf4\x90\x80\x80", // beyond U+10FFFF
    };
    for (const char *text : bad) {
        std::string out;
        JsonWriter w(out);
        EXPECT_THROW(w.string(text), EncodingError) << text;
        EXPECT_THROW(w.key(text), EncodingError) << text;
        EXPECT_THROW(encodeJson(JsonValue(std::string(text))), EncodingError);
    }
}

TEST(JsonWriter, SpecialBytesAreFoundAtEveryPosition)
{
    const struct {
        char byte;
        std::string escaped;
    } specials[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\x1f', "\\u001f"}, {'\0', "\\u0000"}};
    for (std::size_t length : {1, 7, 8, 9, 15, 16, 17, 31}) {
        for (std::size_t at = 0; at < length; ++at) {
            const std::string plain(length, 'a');
            for (const auto &special : specials) {
                std::string text = plain;
                text[at] = special.byte;
                const std::string want = "\"" + plain.substr(0, at) + special.escaped + plain.substr(at + 1) + "\"";
                EXPECT_EQ(writeString(text), want) << length << " " << at;
            }
            std::string accented = plain;
            accented.replace(at, 1, "é");
            EXPECT_EQ(writeString(accented), "\"" + accented + "\"");
            std::string invalid = plain;
            invalid[at] = '\xff';
            EXPECT_THROW(writeString(invalid), EncodingError) << length << " " << at;
        }
    }
}

TEST(JsonWriter, StructureHasNoWhitespace)
{
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("a");
    w.beginArray();
    w.integer(1);
    w.beginObject();
    w.endObject();
    w.beginArray();
    w.endArray();
    w.null();
    w.boolean(true);
    w.boolean(false);
    w.endArray();
    w.key("b\"");
    w.raw(R"({"x":1})");
    w.key("c");
    w.string("d");
    w.endObject();
    EXPECT_EQ(out, R"({"a":[1,{},[],null,true,false],"b\"":{"x":1},"c":"d"})");
}

TEST(ParseJson, IntegersAndDoublesStayApart)
{
    struct Row {
        const char *text;
        bool integer;
        double value;
    } rows[] = {
        {"2", true, 2},
        {"-0", true, 0},
        {"2.0", false, 2},
        {"1e2", false, 100},
        {"-2.5E-1", false, -0.25},
        {"9223372036854775807", true, 9223372036854775807.0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"9223372036854775808", false, 9223372036854775808.0},
        {"18446744073709551615", false, 18446744073709551615.0},
        {"100000000000000000000", false, 1e20},
        {"-123456789012345678901234", false, -123456789012345678901234.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const JsonValue v = parseJson(row.text);
        EXPECT_EQ(v.is_number_integer(), row.integer);
        EXPECT_EQ(v.is_number_float(), !row.integer);
        EXPECT_EQ(v.get<double>(), row.value);
    }
    EXPECT_EQ(parseJson("9223372036854775807").get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
}

TEST(ParseJson, WideIntegersInsideDocumentsReadAsDoubles)
{
    const JsonValue v = parseJson(R"({"s":"100000000000000000000 \" 200000000000000000000","a":[100000000000000000000,-5,1.5e3,12345678901234567890123.5]})");
    EXPECT_EQ(v["s"], "100000000000000000000 \" 200000000000000000000");
    ASSERT_TRUE(v["a"][0].is_number_float());
    EXPECT_EQ(v["a"][0].get<double>(), 1e20);
    EXPECT_TRUE(v["a"][1].is_number_integer());
    EXPECT_EQ(v["a"][2].get<double>(), 1500.0);
    EXPECT_EQ(v["a"][3].get<double>(), 12345678901234567890123.5);
    EXPECT_THROW(parseJson("[100000000000000000000,1e400]"), DecodingError);
    EXPECT_THROW(parseJson("[100000000000000000000,01]"), DecodingError);
}

TEST(ParseJson, RefusesWhatIsNotOneStrictValue)
{
    const char *bad[] = {
        R"({"a":1,"a":2})",
        R"({"a":{"b":1,"b":1}})",
        R"([{"k":1},{"k":2,"k":2}])",
        "1 2",
        "{} x",
        R"({"a":1}})",
        "\"\xff\"",
        "{\"\xc0\xaf\":1}",
        "",
        "   ",
        "[1,]",
        "{'a':1}",
        "NaN",
        "[1e400]",
    };
    for (const char *text : bad)
        EXPECT_THROW(parseJson(text), DecodingError) << text;
}

TEST(ParseJson, ReadsEveryKindOfValue)
{
    const JsonValue v = parseJson(R"( {"n":null,"t":true,"f":false,"s":"中\u6587\n","a":[1,2.5,[]],"o":{}} )");
    EXPECT_TRUE(v["n"].is_null());
    EXPECT_EQ(v["t"], true);
    EXPECT_EQ(v["f"], false);
    EXPECT_EQ(v["s"], "中文\n");
    EXPECT_TRUE(v["a"][0].is_number_integer());
    EXPECT_TRUE(v["a"][1].is_number_float());
    EXPECT_TRUE(v["a"][2].is_array());
    EXPECT_TRUE(v["o"].is_object());
}

TEST(ParseJson, NestedDocumentsStayValid)
{
    const jsondom::Document outer(R"({"name":"outer text that is long enough","list":[1,2,3]})");
    {
        const jsondom::Document inner(R"({"name":"inner"})");
        EXPECT_EQ(parseJson(R"(["third"])")[0], "third");
        std::string_view name;
        ASSERT_FALSE(inner.root()["name"].get(name));
        EXPECT_EQ(name, "inner");
    }
    std::string_view name;
    ASSERT_FALSE(outer.root()["name"].get(name));
    EXPECT_EQ(name, "outer text that is long enough");
    EXPECT_EQ(jsondom::toValue(outer.root())["list"], JsonValue::array({1, 2, 3}));
    // The thread's parser is free again once the outer document is gone.
    EXPECT_THROW(jsondom::Document("{"), DecodingError);
    EXPECT_EQ(parseJson("[1]").size(), 1u);
}

TEST(EncodeJson, SortsKeysByByteAndWritesCanonically)
{
    JsonValue v = JsonValue::object();
    v["中"] = 1;
    v["é"] = 2.0;
    v["z"] = JsonValue::array({true, nullptr, "x/y"});
    v["Z"] = JsonValue::object({{"b", 1}, {"a", 2}});
    v["a"] = -0.5;
    const std::string text = encodeJson(v);
    EXPECT_EQ(text, "{\"Z\":{\"a\":2,\"b\":1},\"a\":-0.5,\"z\":[true,null,\"x/y\"],\"é\":2.0,\"中\":1}");
    EXPECT_TRUE(jsonEqual(parseJson(text), v));
    EXPECT_EQ(encodeJson(parseJson(text)), text);
}

TEST(EncodeJson, UnsignedIntegersAsDigits)
{
    EXPECT_EQ(encodeJson(JsonValue(std::uint64_t(7))), "7");
    EXPECT_EQ(encodeJson(JsonValue(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
}

TEST(JsonEqual, ComparesCaseAndPayload)
{
    struct Row {
        JsonValue a, b;
        bool equal;
    } rows[] = {
        {2, 2.0, false},
        {2, 2, true},
        {2, std::uint64_t(2), true},
        {-1, std::numeric_limits<std::uint64_t>::max(), false},
        {2.0, 2.0, true},
        {JsonValue::array({1, 2}), JsonValue::array({1, 2.0}), false},
        {JsonValue::array({1, 2}), JsonValue::array({1, 2}), true},
        {JsonValue::array({1}), JsonValue::array({1, 1}), false},
        {JsonValue::object({{"a", 1}}), JsonValue::object({{"a", 1.0}}), false},
        {JsonValue::object({{"a", 1}}), JsonValue::object({{"b", 1}}), false},
        {JsonValue::object({{"a", JsonValue::object({{"b", 1}})}}), JsonValue::object({{"a", JsonValue::object({{"b", 1}})}}), true},
        {nullptr, false, false},
        {"1", 1, false},
        {JsonValue::array(), JsonValue::object(), false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(jsonEqual(rows[i].a, rows[i].b), rows[i].equal) << "row " << i;
        EXPECT_EQ(jsonEqual(rows[i].b, rows[i].a), rows[i].equal) << "row " << i;
    }
    // nlohmann's own equality would call these equal; ours must not.
    EXPECT_TRUE(JsonValue(2) == JsonValue(2.0));
}

#include "sync/SyncGraph.h"
#include "sync/SyncTypes.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <gtest/gtest.h>

#include <random>

using namespace halvo;

namespace {

const std::string example =
    R"({"deviceID":"5B1E2A0C-7F4D-4B51-9C83-0E6A1D2F3B44","id":"0F1C7C2E-8B1D-4E0A-A0B2-8C3D4E5F6071",)"
    R"("kind":"take","parentID":"9A2B3C4D-5E6F-4071-8293-A4B5C6D7E8F9",)"
    R"("parents":["3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7"],"path":"/notes",)"
    R"("projectID":"11111111-2222-4333-8444-555555555555","recordID":"66666666-7777-4888-9999-AAAAAAAAAAAA",)"
    R"("value":"Focus soft on the second line","version":1})";

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(SyncOperation, DocumentedExampleRoundTripsByteForByte)
{
    const SyncOperation op = SyncOperation::decode(example);
    EXPECT_EQ(op.kind, "take");
    EXPECT_EQ(op.path, "/notes");
    EXPECT_EQ(op.parents.size(), 1u);
    EXPECT_TRUE(jsonEqual(op.value, "Focus soft on the second line"));
    EXPECT_EQ(op.encode(), example);
    EXPECT_EQ(SyncOperation::decode(op.encode()), op);
}

TEST(SyncOperation, ReadingIsCaseInsensitiveForIdsAndWritingCanonical)
{
    std::string lower = example;
    for (const char *id : {"5B1E2A0C-7F4D-4B51-9C83-0E6A1D2F3B44", "0F1C7C2E-8B1D-4E0A-A0B2-8C3D4E5F6071",
                           "9A2B3C4D-5E6F-4071-8293-A4B5C6D7E8F9", "66666666-7777-4888-9999-AAAAAAAAAAAA"}) {
        std::string small = id;
        std::transform(small.begin(), small.end(), small.begin(), ::tolower);
        lower = replaced(lower, id, small);
    }
    // Parents in any order are written ascending.
    std::string twoParents = replaced(example, R"(["3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7"])",
                                      R"(["FFFFFFFF-7C8D-4E9F-A0B1-C2D3E4F5A6B7","3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7"])");
    EXPECT_EQ(SyncOperation::decode(lower).encode(), example);
    const SyncOperation op = SyncOperation::decode(twoParents);
    ASSERT_EQ(op.parents.size(), 2u);
    EXPECT_LT(op.parents[0], op.parents[1]);
}

TEST(SyncOperation, ValuesKeepTheirKind)
{
    for (const char *value : {"null", "true", "2", "2.0", "-0.5", "1e+300", "\"\"", "[]", "{}", "[1,{\"a\":[null]}]",
                              "9223372036854775807", "\"中文\""}) {
        const std::string text = replaced(example, "\"Focus soft on the second line\"", value);
        const SyncOperation op = SyncOperation::decode(text);
        EXPECT_EQ(SyncOperation::decode(op.encode()), op) << value;
    }
    const auto two = SyncOperation::decode(replaced(example, "\"Focus soft on the second line\"", "2"));
    const auto twoDouble = SyncOperation::decode(replaced(example, "\"Focus soft on the second line\"", "2.0"));
    EXPECT_FALSE(two == twoDouble);
    EXPECT_NE(two.encode(), twoDouble.encode());
}

TEST(SyncOperation, BrokenTextsAreRefused)
{
    const std::string root = SyncGraph::libraryRootID().text();
    const std::vector<std::pair<const char *, std::string>> cases{
        {"empty", ""},
        {"not an object", "[]"},
        {"truncated", example.substr(0, example.size() - 2)},
        {"trailing bytes", example + "x"},
        {"unknown key", replaced(example, "\"version\":1", "\"version\":1,\"extra\":0")},
        {"duplicate key", replaced(example, "\"version\":1", "\"version\":1,\"version\":1")},
        {"missing id", replaced(example, "\"id\":\"0F1C7C2E-8B1D-4E0A-A0B2-8C3D4E5F6071\",", "")},
        {"missing value", replaced(example, "\"value\":\"Focus soft on the second line\",", "")},
        {"missing version", replaced(example, ",\"version\":1", "")},
        {"other version", replaced(example, "\"version\":1", "\"version\":2")},
        {"version as double", replaced(example, "\"version\":1", "\"version\":1.0")},
        {"id not a UUID", replaced(example, "0F1C7C2E-8B1D-4E0A-A0B2-8C3D4E5F6071", "0F1C7C2E")},
        {"id a number", replaced(example, "\"0F1C7C2E-8B1D-4E0A-A0B2-8C3D4E5F6071\"", "7")},
        {"parents not an array", replaced(example, R"(["3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7"])", "\"x\"")},
        {"parent twice", replaced(example, R"(["3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7"])",
                                  R"(["3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7","3e4f5a6b-7c8d-4e9f-a0b1-c2d3e4f5a6b7"])")},
        {"unknown kind", replaced(example, "\"kind\":\"take\"", "\"kind\":\"scene\"")},
        {"kind a number", replaced(example, "\"kind\":\"take\"", "\"kind\":3")},
        {"missing parent", replaced(example, "\"parentID\":\"9A2B3C4D-5E6F-4071-8293-A4B5C6D7E8F9\",", "")},
        {"path without slash", replaced(example, "\"/notes\"", "\"notes\"")},
        {"path of the id", replaced(example, "\"/notes\"", "\"/id\"")},
        {"nested path", replaced(example, "\"/notes\"", "\"/notes/0\"")},
        {"path of a child list", replaced(replaced(example, "\"kind\":\"take\"", "\"kind\":\"shot\""), "\"/notes\"", "\"/takes\"")},
        {"unknown order path", replaced(example, "\"/notes\"", "\"@order/takes\"")},
        {"delete-edit stored", replaced(example, "\"/notes\"", "\"@delete-edit\"")},
        {"deleted not a bool", replaced(example, "\"/notes\"", "\"@deleted\"")},
        {"order of numbers", replaced(replaced(replaced(example, "\"kind\":\"take\"", "\"kind\":\"shot\""), "\"/notes\"", "\"@order/takes\""),
                                      "\"Focus soft on the second line\"", "[1]")},
        {"library with a parent", replaced(example, "\"kind\":\"take\"", "\"kind\":\"library\"")},
        {"project not its own", replaced(example, "\"kind\":\"take\"", "\"kind\":\"project\"")},
        {"invalid UTF-8", replaced(example, "Focus", "F\xc3\x28")},
        {"deep nesting", replaced(example, "\"Focus soft on the second line\"", std::string(300, '[') + std::string(300, ']'))},
        {"huge integer", replaced(example, "\"Focus soft on the second line\"", "123456789012345678901234567890")},
    };
    for (const auto &[name, text] : cases)
        EXPECT_THROW(SyncOperation::decode(text), DecodingError) << name;
    const std::string huge = replaced(example, "Focus", std::string(SyncOperation::maxTextBytes, 'a'));
    try {
        SyncOperation::decode(huge);
        ADD_FAILURE() << "a text above the limit was read";
    } catch (const HalvoError &error) {
        EXPECT_EQ(error.errorCase(), HalvoError::Case::tooLarge);
    }
}

TEST(SyncOperation, ReferencedMediaKeys)
{
    SyncOperation op = SyncOperation::decode(example);
    EXPECT_TRUE(op.referencedMediaKeys().empty());
    op.path = "/imageKey";
    op.value = std::string(64, 'b');
    EXPECT_EQ(op.referencedMediaKeys(), std::vector<std::string>{std::string(64, 'b')});
    op.value = nullptr;
    EXPECT_TRUE(op.referencedMediaKeys().empty());
    op.path = "/scriptDocument";
    op.value = JsonValue::parse(R"({"originals":[{"key":"k1","name":"a","format":"pdf"},{"key":"k2"}],"text":"","title":""})");
    EXPECT_EQ(op.referencedMediaKeys(), (std::vector<std::string>{"k1", "k2"}));
}

TEST(SyncOperation, MutatedTextsNeverCrashTheReader)
{
    std::mt19937_64 random(20261226);
    const std::string alphabet = "{}[]\":,0123456789-.eE+truefalsnul\\/@ \x80\xff";
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = example;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
            case 0:
                if (at < text.size())
                    text.erase(at, 1 + random() % 8);
                break;
            case 1:
                text.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            default:
                if (at < text.size())
                    text[at] = alphabet[random() % alphabet.size()];
            }
        }
        try {
            const SyncOperation op = SyncOperation::decode(text);
            ++read;
            EXPECT_EQ(SyncOperation::decode(op.encode()), op);
        } catch (const DecodingError &) {
        }
    }
    EXPECT_GT(read, 0);
}

TEST(SyncOperation, ValueFromARecordIsItsCanonicalJSON)
{
    HalvoTake take;
    take.id = *Uuid::parse("66666666-7777-4888-9999-AAAAAAAAAAAA");
    take.notes = "n";
    take.createdAt = Date{2.0};
    const SyncValue value = syncValueFrom(take);
    EXPECT_TRUE(value.is_object());
    EXPECT_EQ(encodeJson(value), Codec::encode(take));
    EXPECT_TRUE(value.at("createdAt").is_number_float()); // a double stays a double
}

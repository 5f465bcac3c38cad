#include "model/Codec.h"
#include "model/Uuid.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

using namespace halvo;

TEST(UuidParse, AcceptsHexInEitherCaseAndRefusesEverythingElse)
{
    struct Row {
        const char *text;
        const char *canonical; // nullptr: refused
    } rows[] = {
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d", "0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D"},
        {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"},
        {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        {"aBcDeF09-1234-5678-9aBc-DeF012345678", "ABCDEF09-1234-5678-9ABC-DEF012345678"},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3dd", nullptr},
        {"0a1b2c3d4e5f-4a6b-8c7d-8e9f0a1b2c3d-", nullptr},
        {"0a1b2c3g-4e5f-4a6b-8c7d-8e9f0a1b2c3d", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3G", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c/d", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c:d", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c@d", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c`d", nullptr},
        {" a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d", nullptr},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c\xc3\xa4", nullptr},
        {"", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<Uuid> id = Uuid::parse(row.text);
        if (!row.canonical) {
            EXPECT_FALSE(id.has_value());
            continue;
        }
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(id->text(), row.canonical);
    }
    // A NUL inside the text is no digit.
    EXPECT_FALSE(Uuid::parse(std::string_view("0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c\0d", 36)).has_value());
}

TEST(UuidParse, RoundTripsEveryByteValue)
{
    for (int v = 0; v < 256; ++v) {
        Uuid id;
        for (std::size_t i = 0; i < 16; ++i)
            id.bytes[i] = std::uint8_t((v + int(i) * 17) & 0xFF);
        const std::optional<Uuid> back = Uuid::parse(id.text());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, id);
    }
}

TEST(CodecHash, IsSha256InLowerCaseHex)
{
    EXPECT_EQ(Codec::hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Codec::hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string large(3'000'001, 'x');
    const QByteArray qt = QCryptographicHash::hash(QByteArray::fromStdString(large), QCryptographicHash::Sha256);
    EXPECT_EQ(Codec::hash(large), qt.toHex().toStdString());
    const Uuid id = Codec::stableID("ZurireHalvo.Library");
    const QByteArray digest = QCryptographicHash::hash("ZurireHalvo.Library", QCryptographicHash::Sha256);
    EXPECT_EQ(id, Uuid::fromBytes(reinterpret_cast<const std::uint8_t *>(digest.constData())));
}

#include "model/Enums.h"
#include "model/HalvoError.h"
#include "model/Uuid.h"

#include <gtest/gtest.h>

using namespace halvo;

TEST(Enums, RawValuesRoundTrip)
{
    for (HalvoRole role : allHalvoRoles)
        EXPECT_EQ(halvoRoleFromRaw(rawValue(role)), role);
    EXPECT_EQ(rawValue(HalvoRole::executiveProducer), "executiveProducer");
    EXPECT_EQ(soundModeFromRaw("roomTone"), SoundMode::roomTone);
    EXPECT_FALSE(soundModeFromRaw("RoomTone"));
    EXPECT_FALSE(takeResultFromRaw(""));
}

TEST(Enums, Titles)
{
    struct Row {
        std::string got, want;
    } rows[] = {
        {title(SoundMode::sync, true), "Sync sound"},
        {title(SoundMode::sync, false), "同期声"},
        {title(SoundMode::mos, false), "MOS"},
        {title(SoundMode::roomTone, false), "Room Tone"},
        {title(TakeResult::pending, true), "Pending"},
        {title(TakeResult::pending, false), "待定"},
        {title(TakeResult::good, false), "Good"},
        {title(TakeResult::ng, true), "NG"},
        {title(ShotPriority::must, false), "必拍"},
        {title(ShotPriority::low, true), "Low"},
        {title(ShotPriority::normal, false), "常规"},
        {symbol(ShotPriority::must), "‼"},
        {symbol(ShotPriority::normal), "•"},
        {symbol(ShotPriority::low), "↓"},
        {title(HalvoRole::executiveProducer, true), "Line producer"},
        {title(HalvoRole::cinematographer, true), "Director of photography"},
        {title(HalvoRole::boomOperator, false), "挑杆员"},
        {title(HalvoRole::custom, false), "自定义职位"},
        {title(HalvoRole::custom, true), "Custom role"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.got, row.want);
    EXPECT_EQ(allHalvoRoles.front(), HalvoRole::producer);
    EXPECT_EQ(allHalvoRoles.back(), HalvoRole::custom);
}

TEST(HalvoErrorText, Descriptions)
{
    EXPECT_STREQ(HalvoError::invalidBackup().what(), "备份格式或校验不正确 / Invalid backup or checksum");
    EXPECT_STREQ(HalvoError::missingMedia().what(), "图片文件缺失 / Missing image file");
    EXPECT_STREQ(HalvoError::tooLarge().what(), "文件过大（备份上限 200 MB，单张图片 25 MB） / File exceeds size limit");
    EXPECT_STREQ(HalvoError::tooLarge().caseName(), "tooLarge");
}

TEST(UuidText, ParsesAnyCaseWritesUpper)
{
    auto id = Uuid::parse("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    EXPECT_EQ(Uuid::parse(id->text()), id);
    for (const char *bad : {"", "0a1b2c3d4e5f60718293a4b5c6d7e8f9", "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
                            "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8fg", "0a1b2c3d-4e5f-6071-82930a4b5c6d7e8f9"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    EXPECT_NE(Uuid::random(), Uuid::random());
}

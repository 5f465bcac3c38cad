#include "documents/PdfLanguage.h"

#include "model/Records.h"

#include <gtest/gtest.h>

using namespace halvo;

TEST(PDFLanguage, RawValuesNamesAndInterfaceLanguage)
{
    EXPECT_EQ(PDFLanguage::allCases[0], PDFLanguage::chinese);
    EXPECT_EQ(PDFLanguage::allCases[1], PDFLanguage::english);
    EXPECT_EQ(PDFLanguage::fromRawValue("zh"), PDFLanguage(PDFLanguage::chinese));
    EXPECT_EQ(PDFLanguage::fromRawValue("en"), PDFLanguage(PDFLanguage::english));
    EXPECT_FALSE(PDFLanguage::fromRawValue("EN"));
    EXPECT_FALSE(PDFLanguage::fromRawValue(""));
    EXPECT_TRUE(PDFLanguage::fromInterfaceLanguage("en").isEnglish());
    for (const char *other : {"EN", "en_US", "en-GB", "zh", ""})
        EXPECT_FALSE(PDFLanguage::fromInterfaceLanguage(other).isEnglish()) << other;
    EXPECT_EQ(PDFLanguage(PDFLanguage::chinese).rawValue(), "zh");
    EXPECT_EQ(PDFLanguage(PDFLanguage::english).rawValue(), "en");
    EXPECT_EQ(PDFLanguage(PDFLanguage::chinese).name(), "简体中文");
    EXPECT_EQ(PDFLanguage(PDFLanguage::english).name(), "English");
    EXPECT_EQ(PDFLanguage(PDFLanguage::chinese).locale().name(), QStringLiteral("zh_CN"));
    EXPECT_EQ(PDFLanguage(PDFLanguage::english).locale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(PDFLanguage(PDFLanguage::chinese).tr("中", "E"), "中");
    EXPECT_EQ(PDFLanguage(PDFLanguage::english).tr("中", "E"), "E");
}

TEST(PDFLanguage, TermTables)
{
    const PDFLanguage zh(PDFLanguage::chinese), en(PDFLanguage::english);
    const std::pair<SoundMode, std::pair<const char *, const char *>> sounds[] = {
        {SoundMode::sync, {"同期声", "Sync sound"}},
        {SoundMode::mos, {"MOS", "MOS"}},
        {SoundMode::roomTone, {"Room Tone", "Room Tone"}},
    };
    for (const auto &[mode, names] : sounds) {
        EXPECT_EQ(zh.soundName(mode), names.first);
        EXPECT_EQ(en.soundName(mode), names.second);
    }
    const std::pair<TakeResult, std::pair<const char *, const char *>> results[] = {
        {TakeResult::pending, {"待定", "Pending"}},
        {TakeResult::good, {"Good", "Good"}},
        {TakeResult::ng, {"NG", "NG"}},
    };
    for (const auto &[result, names] : results) {
        EXPECT_EQ(zh.resultName(result), names.first);
        EXPECT_EQ(en.resultName(result), names.second);
    }
    const char *const titles[16][3] = {
        {"manufacturer", "厂商", "Manufacturer"}, {"focal", "焦段", "Focal length"},
        {"aperture", "光圈", "Aperture"},         {"filters", "滤镜", "Filters"},
        {"nd", "ND", "ND"},                       {"iso", "ISO", "ISO"},
        {"shutterMode", "快门模式", "Shutter mode"}, {"shutter", "快门", "Shutter"},
        {"wb", "白平衡", "WB"},                   {"tint", "Tint", "Tint"},
        {"lut", "监视 LUT", "Monitoring LUT"},    {"resolution", "分辨率", "Resolution"},
        {"aspect", "画幅", "Aspect ratio"},       {"fps", "帧率", "Frame rate"},
        {"log", "Log", "Log"},                    {"raw", "RAW", "RAW"},
    };
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(zh.parameterTitle(titles[i][0]), titles[i][1]);
        EXPECT_EQ(en.parameterTitle(titles[i][0]), titles[i][2]);
    }
    // Every model key has a title of its own.
    for (std::string_view key : Parameters::allKeys)
        EXPECT_NE(en.parameterTitle(key), key == "nd" || key == "iso" || key == "tint" || key == "log" || key == "raw" ? "" : std::string(key)) << key;
    for (const char *key : {"ISO", "unknownKey", ""}) {
        EXPECT_EQ(zh.parameterTitle(key), key);
        EXPECT_EQ(en.parameterTitle(key), key);
    }
}

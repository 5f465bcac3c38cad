#include "documents/PdfLanguage.h"

namespace halvo {

namespace {

struct Term {
    std::string_view key;
    std::string_view zh;
    std::string_view en;
};

constexpr Term parameterTitles[] = {
    {"manufacturer", "厂商", "Manufacturer"},
    {"focal", "焦段", "Focal length"},
    {"aperture", "光圈", "Aperture"},
    {"filters", "滤镜", "Filters"},
    {"nd", "ND", "ND"},
    {"iso", "ISO", "ISO"},
    {"shutterMode", "快门模式", "Shutter mode"},
    {"shutter", "快门", "Shutter"},
    {"wb", "白平衡", "WB"},
    {"tint", "Tint", "Tint"},
    {"lut", "监视 LUT", "Monitoring LUT"},
    {"resolution", "分辨率", "Resolution"},
    {"aspect", "画幅", "Aspect ratio"},
    {"fps", "帧率", "Frame rate"},
    {"log", "Log", "Log"},
    {"raw", "RAW", "RAW"},
};

} // namespace

std::optional<PDFLanguage> PDFLanguage::fromRawValue(std::string_view raw)
{
    if (raw == "zh")
        return PDFLanguage(chinese);
    if (raw == "en")
        return PDFLanguage(english);
    return std::nullopt;
}

PDFLanguage PDFLanguage::fromInterfaceLanguage(std::string_view language)
{
    return language == "en" ? english : chinese;
}

std::string PDFLanguage::rawValue() const { return isEnglish() ? "en" : "zh"; }
std::string PDFLanguage::name() const { return isEnglish() ? "English" : "简体中文"; }
QLocale PDFLanguage::locale() const { return QLocale(isEnglish() ? QStringLiteral("en_US") : QStringLiteral("zh_CN")); }

std::string PDFLanguage::tr(std::string_view zh, std::string_view en) const
{
    return std::string(isEnglish() ? en : zh);
}

std::string PDFLanguage::soundName(SoundMode mode) const
{
    switch (mode) {
    case SoundMode::sync: return tr("同期声", "Sync sound");
    case SoundMode::mos: return "MOS";
    case SoundMode::roomTone: return "Room Tone";
    }
    return {};
}

std::string PDFLanguage::resultName(TakeResult result) const
{
    switch (result) {
    case TakeResult::pending: return tr("待定", "Pending");
    case TakeResult::good: return "Good";
    case TakeResult::ng: return "NG";
    }
    return {};
}

std::string PDFLanguage::parameterTitle(std::string_view key) const
{
    for (const auto &term : parameterTitles)
        if (term.key == key)
            return tr(term.zh, term.en);
    return std::string(key);
}

} // namespace halvo

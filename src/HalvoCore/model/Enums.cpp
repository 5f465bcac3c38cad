#include "Enums.h"

namespace halvo {

namespace {

template <class E, std::size_t N>
std::optional<E> fromRaw(const std::array<E, N> &cases, std::string_view raw)
{
    for (E value : cases)
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

struct RoleTitle {
    std::string_view raw;
    std::string_view english;
    std::string_view chinese;
};

constexpr RoleTitle roleTitles[] = {
    {"producer", "Producer", "制片人"},
    {"executiveProducer", "Line producer", "执行制片"},
    {"assistantDirector", "Assistant director", "副导演"},
    {"screenwriter", "Screenwriter", "编剧"},
    {"cinematographer", "Director of photography", "摄影指导"},
    {"cameraOperator", "Camera operator", "摄影师"},
    {"cameraAssistant", "Camera assistant", "摄影助理"},
    {"gaffer", "Gaffer", "灯光师"},
    {"grip", "Grip", "器械师"},
    {"soundMixer", "Sound mixer", "录音师"},
    {"boomOperator", "Boom operator", "挑杆员"},
    {"scriptSupervisor", "Script supervisor", "场记"},
    {"productionDesigner", "Production designer", "美术指导"},
    {"costume", "Costume", "服装"},
    {"makeup", "Makeup", "化妆"},
    {"editor", "Editor", "剪辑师"},
    {"colorist", "Colorist", "调色师"},
    {"custom", "Custom role", "自定义职位"},
};

} // namespace

const std::array<HalvoRole, 18> allHalvoRoles = [] {
    std::array<HalvoRole, 18> roles{};
    for (std::size_t i = 0; i < roles.size(); ++i)
        roles[i] = HalvoRole(i);
    return roles;
}();

std::string_view rawValue(SoundMode value)
{
    switch (value) {
    case SoundMode::sync: return "sync";
    case SoundMode::mos: return "mos";
    case SoundMode::roomTone: return "roomTone";
    }
    return {};
}

std::string_view rawValue(TakeResult value)
{
    switch (value) {
    case TakeResult::pending: return "pending";
    case TakeResult::good: return "good";
    case TakeResult::ng: return "ng";
    }
    return {};
}

std::string_view rawValue(ShotPriority value)
{
    switch (value) {
    case ShotPriority::must: return "must";
    case ShotPriority::normal: return "normal";
    case ShotPriority::low: return "low";
    }
    return {};
}

std::string_view rawValue(RelatedFileKind value)
{
    switch (value) {
    case RelatedFileKind::file: return "file";
    case RelatedFileKind::folder: return "folder";
    case RelatedFileKind::link: return "link";
    }
    return {};
}

std::string_view rawValue(HalvoRole value) { return roleTitles[std::size_t(value)].raw; }

std::optional<SoundMode> soundModeFromRaw(std::string_view raw) { return fromRaw(allSoundModes, raw); }
std::optional<TakeResult> takeResultFromRaw(std::string_view raw) { return fromRaw(allTakeResults, raw); }
std::optional<ShotPriority> shotPriorityFromRaw(std::string_view raw) { return fromRaw(allShotPriorities, raw); }
std::optional<RelatedFileKind> relatedFileKindFromRaw(std::string_view raw)
{
    return fromRaw(allRelatedFileKinds, raw);
}
std::optional<HalvoRole> halvoRoleFromRaw(std::string_view raw) { return fromRaw(allHalvoRoles, raw); }

std::string title(SoundMode value, bool english)
{
    switch (value) {
    case SoundMode::sync: return english ? "Sync sound" : "同期声";
    case SoundMode::mos: return "MOS";
    case SoundMode::roomTone: return "Room Tone";
    }
    return {};
}

std::string title(TakeResult value, bool english)
{
    switch (value) {
    case TakeResult::pending: return english ? "Pending" : "待定";
    case TakeResult::good: return "Good";
    case TakeResult::ng: return "NG";
    }
    return {};
}

std::string title(ShotPriority value, bool english)
{
    switch (value) {
    case ShotPriority::must: return english ? "Must" : "必拍";
    case ShotPriority::normal: return english ? "Normal" : "常规";
    case ShotPriority::low: return english ? "Low" : "低优先";
    }
    return {};
}

std::string title(HalvoRole value, bool english)
{
    const RoleTitle &t = roleTitles[std::size_t(value)];
    return std::string(english ? t.english : t.chinese);
}

std::string symbol(ShotPriority value)
{
    switch (value) {
    case ShotPriority::must: return "‼";
    case ShotPriority::normal: return "•";
    case ShotPriority::low: return "↓";
    }
    return {};
}

} // namespace halvo

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace halvo {

// Raw values equal the case names; titles are chosen by the language flag.
enum class SoundMode { sync, mos, roomTone };
enum class TakeResult { pending, good, ng };
enum class ShotPriority { must, normal, low };
enum class RelatedFileKind { file, folder, link };
enum class HalvoRole {
    producer,
    executiveProducer,
    assistantDirector,
    screenwriter,
    cinematographer,
    cameraOperator,
    cameraAssistant,
    gaffer,
    grip,
    soundMixer,
    boomOperator,
    scriptSupervisor,
    productionDesigner,
    costume,
    makeup,
    editor,
    colorist,
    custom,
};

inline constexpr std::array allSoundModes{SoundMode::sync, SoundMode::mos, SoundMode::roomTone};
inline constexpr std::array allTakeResults{TakeResult::pending, TakeResult::good, TakeResult::ng};
inline constexpr std::array allShotPriorities{ShotPriority::must, ShotPriority::normal, ShotPriority::low};
inline constexpr std::array allRelatedFileKinds{RelatedFileKind::file, RelatedFileKind::folder, RelatedFileKind::link};
extern const std::array<HalvoRole, 18> allHalvoRoles;

std::string_view rawValue(SoundMode value);
std::string_view rawValue(TakeResult value);
std::string_view rawValue(ShotPriority value);
std::string_view rawValue(RelatedFileKind value);
std::string_view rawValue(HalvoRole value);

std::optional<SoundMode> soundModeFromRaw(std::string_view raw);
std::optional<TakeResult> takeResultFromRaw(std::string_view raw);
std::optional<ShotPriority> shotPriorityFromRaw(std::string_view raw);
std::optional<RelatedFileKind> relatedFileKindFromRaw(std::string_view raw);
std::optional<HalvoRole> halvoRoleFromRaw(std::string_view raw);

std::string title(SoundMode value, bool english);
std::string title(TakeResult value, bool english);
std::string title(ShotPriority value, bool english);
std::string title(HalvoRole value, bool english);
std::string symbol(ShotPriority value); // "‼", "•", "↓"

// English exactly when the language text is "en".
inline bool isEnglish(std::string_view language) { return language == "en"; }

} // namespace halvo

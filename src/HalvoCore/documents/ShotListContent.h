#pragma once

// What one shot-list export prints: the language, whether images are drawn, the translatable
// texts of the project and the translations collected for them.

#include "model/Records.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

class ShotListLanguage {
public:
    enum Case { chinese, english, bilingual };

    constexpr ShotListLanguage(Case c = chinese) : m_case(c) { }
    static std::optional<ShotListLanguage> fromRawValue(std::string_view raw);
    static constexpr std::array<Case, 3> allCases{chinese, english, bilingual};

    Case value() const { return m_case; }
    std::string rawValue() const;
    std::string title() const;
    std::vector<std::string> targets() const;
    // Chinese, English, or both joined by " / ".
    std::string label(std::string_view zh, std::string_view en) const;

    // JSON form: the raw value as a string. fromJson throws DecodingError for anything else.
    std::string toJson() const;
    static ShotListLanguage fromJson(std::string_view json);

    friend bool operator==(ShotListLanguage, ShotListLanguage) = default;

private:
    Case m_case;
};

struct ShotListText {
    std::string id;
    std::string context;
    std::string source;
    friend bool operator==(const ShotListText &, const ShotListText &) = default;
};

struct ShotListContent {
    const Project project; // fixed when the export is made
    ShotListLanguage language;
    bool includeImages = true;
    std::map<std::string, std::string> translations; // result key → translated text

    ShotListContent(Project project, ShotListLanguage language, bool includeImages);

    // Lower-case UUID text, ":", field name.
    static std::string key(const Uuid &id, std::string_view field);
    static std::string resultKey(std::string_view id, std::string_view target);

    // The translatable texts of the project, in story order.
    std::vector<ShotListText> texts() const;
    // The text to print for a record's field whose stored text is `original`.
    std::string value(const Uuid &id, std::string_view field, const std::string &original) const;
};

} // namespace halvo

template <>
struct std::hash<halvo::ShotListLanguage> {
    std::size_t operator()(halvo::ShotListLanguage language) const noexcept
    {
        return std::hash<int>()(int(language.value()));
    }
};

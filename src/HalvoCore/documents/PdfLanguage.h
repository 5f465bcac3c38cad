#pragma once

#include "model/Enums.h"

#include <QLocale>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace halvo {

// The language a PDF is written in; only the document's own texts follow it.
class PDFLanguage {
public:
    enum Case { chinese, english };

    constexpr PDFLanguage(Case c = chinese) : m_case(c) { }
    static std::optional<PDFLanguage> fromRawValue(std::string_view raw); // "zh" / "en"
    static PDFLanguage fromInterfaceLanguage(std::string_view language); // english only for "en"
    static constexpr std::array<Case, 2> allCases{chinese, english};

    Case value() const { return m_case; }
    bool isEnglish() const { return m_case == english; }
    std::string rawValue() const;
    std::string name() const;
    QLocale locale() const;

    std::string tr(std::string_view zh, std::string_view en) const;
    std::string soundName(SoundMode mode) const;
    std::string resultName(TakeResult result) const;
    // The title of a camera parameter key; a key outside the table comes back unchanged.
    std::string parameterTitle(std::string_view key) const;

    friend bool operator==(PDFLanguage, PDFLanguage) = default;

private:
    Case m_case;
};

} // namespace halvo

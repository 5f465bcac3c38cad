#pragma once

#include <stdexcept>
#include <string>

namespace halvo {

// The data model's failure kinds. what() is the bilingual description ("中文 / English").
class HalvoError : public std::runtime_error {
public:
    enum class Case { invalidBackup, missingMedia, tooLarge };

    explicit HalvoError(Case c);

    Case errorCase() const { return m_case; }
    const char *caseName() const;

    static std::string description(Case c);
    static HalvoError invalidBackup() { return HalvoError(Case::invalidBackup); }
    static HalvoError missingMedia() { return HalvoError(Case::missingMedia); }
    static HalvoError tooLarge() { return HalvoError(Case::tooLarge); }

private:
    Case m_case;
};

// A document that is not valid JSON of the expected shape. what() names the first problem.
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that cannot be written as JSON (a non-finite number, text that is not UTF-8).
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace halvo

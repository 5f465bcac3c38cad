#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvo {

class ScriptImportError : public std::runtime_error {
public:
    enum class Case { unsupported, oversized, unreadable, textTooLarge, emptyDraft };

    explicit ScriptImportError(Case c);
    Case errorCase() const { return m_case; }
    static std::string description(Case c);

private:
    Case m_case;
};

// A script file read for the import preview: its identity, bytes, editable text and warnings.
struct ScriptImportPreview {
    ScriptOriginal original;
    QByteArray data;
    std::string text;
    std::vector<std::string> warnings;
    std::vector<int> pagesWithoutText; // 1-based PDF pages that gave no text

    bool canImportText() const;
};

namespace ScriptImport {

inline constexpr std::int64_t maximumBytes = 25'000'000;
inline constexpr std::int64_t maximumTextBytes = 1'000'000;

// Reads a regular file of at most maximumBytes and decodes it. Throws ScriptImportError, or
// std::runtime_error with the system's text when the file cannot be read.
ScriptImportPreview read(const QString &path);
// The format logic: bytes and the file name (its extension picks the format).
ScriptImportPreview decode(const QByteArray &bytes, const std::string &name);
// The uncompressed main document part of a .docx: the one its package relationships name, else
// "word/document.xml". Throws ScriptImportError(unreadable).
QByteArray documentXML(const QByteArray &docx);
// The text of an XML part in any encoding XML allows (UTF-8, UTF-16 and UTF-32 by byte-order
// mark or first characters, others by the encoding declaration); none when it does not decode.
std::optional<QString> xmlText(const QByteArray &bytes);

} // namespace ScriptImport

// Collects the body text of a Word document part: runs, tabs, breaks and paragraph ends.
class WordText {
public:
    std::string result;
    bool inText = false;
    bool isWordDocument = false;
    bool exceeded = false;
    std::int64_t byteCount = 0;

    // Parses the part's text; false on malformed XML, a DTD, or when the text limit was passed.
    // A tab counts inside a run only, and of an alternate-content block one branch is read.
    bool parse(const QString &xml);

private:
    bool append(std::string_view piece);
};

} // namespace halvo

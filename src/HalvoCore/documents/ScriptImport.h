#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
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
// The uncompressed "word/document.xml" member of a .docx; throws ScriptImportError(unreadable).
QByteArray documentXML(const QByteArray &docx);

} // namespace ScriptImport

// Collects the body text of a Word document part: runs, tabs, breaks and paragraph ends.
class WordText {
public:
    std::string result;
    bool inText = false;
    bool isWordDocument = false;
    bool exceeded = false;
    std::int64_t byteCount = 0;

    // Parses the part; false on malformed XML, a DTD, or when the text limit was passed.
    bool parse(const QByteArray &xml);

private:
    bool append(std::string_view piece);
};

} // namespace halvo

#pragma once

// The production documents: the storyboard plan for the director of photography, the director's
// shoot report and the script draft, as A4 PDFs in Chinese or English.

#include "documents/DocumentImage.h"
#include "documents/PdfLanguage.h"
#include "model/Records.h"

#include <string>

namespace halvo {

namespace pdf {
class Canvas;
}

namespace ProductionDocument {

enum class Role { dp, director, script };

// The document's PDF bytes. `media` is asked once for every listed shot with an image key; a
// missing or unreadable image leaves the frame without it. Throws ScriptImportError (emptyDraft)
// for a script draft without text, HalvoError::invalidBackup when the PDF cannot be made.
std::string render(const Project &project, Role role, PDFLanguage language, const MediaFunction &media);

// The same drawing onto any canvas (a recording one in tests); leaves the last page ended.
void draw(pdf::Canvas &canvas, const Project &project, Role role, PDFLanguage language, const MediaFunction &media);

} // namespace ProductionDocument
} // namespace halvo

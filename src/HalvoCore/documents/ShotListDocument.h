#pragma once

// The shot-list PDF: every shot of a project in shooting order, in Chinese, English or both,
// optionally with storyboard images and drawings.

#include "documents/DocumentImage.h"
#include "documents/ShotListContent.h"

#include <string>

namespace halvo {

namespace pdf {
class Canvas;
}

namespace ShotListDocument {

inline constexpr double pageWidth = 595.28;
inline constexpr double pageHeight = 841.89;

// Throws HalvoError::invalidBackup when the PDF cannot be made; a missing or unreadable image is
// left out.
std::string render(const ShotListContent &content, const MediaFunction &media);

// The same drawing onto any canvas (a recording one in tests); leaves the last page ended.
void draw(pdf::Canvas &canvas, const ShotListContent &content, const MediaFunction &media);

} // namespace ShotListDocument
} // namespace halvo

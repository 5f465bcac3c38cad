#pragma once

#include "model/Records.h"

#include <string>

namespace halvo::pdf {
class Canvas;
}

namespace halvo::CallSheetDocument {

// The call sheet of one shoot day as PDF bytes: the front and back form pages, then numbered
// supplement pages for every text that did not fit and every filled field no page showed.
// Throws HalvoError::invalidBackup when the PDF, the form or a face cannot be made.
std::string render(const Project &project, const CallSheet &sheet, bool english);

// The same drawing onto any canvas (a recording one in tests).
void draw(pdf::Canvas &canvas, const Project &project, const CallSheet &sheet, bool english);

} // namespace halvo::CallSheetDocument

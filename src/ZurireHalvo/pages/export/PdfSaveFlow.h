#pragma once

// Saving a project's PDFs: the storyboard for the director of photography, the director's
// shoot report and the call sheet of one shoot day. Each flow saves the store, asks for a file
// and an export language in the save panel, renders, writes the file in one step and opens it.

#include "documents/PdfLanguage.h"
#include "model/Records.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace halvo {
class HalvoStore;
}

namespace halvo::pages::PdfExport {

// The project title with every "/" turned into "-".
QString fileStem(const Project &project);
// Writes the whole file in one step or leaves the old one; the failure's text, or none.
std::optional<QString> writeWhole(const QString &path, const std::string &bytes);
// The file stem, then "-Report.pdf" or "-Storyboard.pdf".
QString reportFileName(const Project &project, bool report);
// The project title as above, "-", the sheet's date text and "-CallSheet.pdf".
QString callSheetFileName(const Project &project, const CallSheet &sheet);
// The sheet's day as "yyyy-MM-dd" in its own time zone (the system's when it names none).
QString callSheetDateText(const CallSheet &sheet);
// The project's call sheets by date, sheets of one date in their stored order.
std::vector<CallSheet> sheetsByDate(const Project &project);

// Renders the PDF in a language; throws when it cannot be made.
using Renderer = std::function<std::string(PDFLanguage)>;

// The flow itself; true when a file was written (and handed to the opener). A failed save, a
// cancelled panel, a failed render or write stop it; render and write failures become the
// store's error and open nothing. When the library failed to load nothing can be pending, so
// the save is skipped and what the page shows is exported.
bool save(HalvoStore &store, const QString &proposedName, const Renderer &render);

// The storyboard (`report` false) or the shoot report in a language; none: the interface's.
std::string renderReport(const HalvoStore &store, const Project &project, bool report,
                         std::optional<PDFLanguage> language = std::nullopt);
bool saveReport(HalvoStore &store, const Project &project, bool report);
bool saveCallSheet(HalvoStore &store, const Project &project, const CallSheet &sheet);

} // namespace halvo::pages::PdfExport

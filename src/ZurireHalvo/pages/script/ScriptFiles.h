#pragma once

#include "documents/PdfLanguage.h"
#include "model/Records.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace halvo {
class HalvoStore;
class StoreMedia;
} // namespace halvo

// What the script pages read and write outside the library: the kept source files in the media
// folder, the script PDF and the files the user exports them to.
namespace halvo::pages::ScriptFiles {

// The project of the library with that id, or null; no copy.
const Project *findProject(const HalvoStore &store, const Uuid &projectID);
// The project's script, the empty one when it has none or the project is missing.
ProjectScript scriptOf(const HalvoStore &store, const Uuid &projectID);

// The whole kept file, after checking that its SHA-256 is its key. Throws std::runtime_error
// with the system's text when it is missing or unreadable, HalvoError::missingMedia when its
// bytes changed or it is not a regular file of at most ScriptImport::maximumBytes (checked before
// reading it).
QByteArray readKept(const StoreMedia &media, const ScriptOriginal &original);

// The project title with every "/" as "-", then "-Script.pdf"; "Project-Script.pdf" for none.
QString pdfName(const Project *project);
// Saves the store, then renders the project's script PDF with headings in `language`. None
// when the save failed (the store reports it), the project is gone, or the render threw (its
// text becomes the store's error).
std::optional<std::string> renderPdf(HalvoStore &store, const Uuid &projectID, PDFLanguage language);
// Renders as above, then asks where to save it under the project's script PDF name;
// `rendered` runs between the two. True when a file was written.
bool savePdf(HalvoStore &store, const Uuid &projectID, PDFLanguage language,
             const std::function<void()> &rendered = {});
// Asks where to save `bytes` under the proposed name and writes them in one step. A write that
// fails puts its text into the store's error. True when a file was written.
bool exportBytes(HalvoStore &store, const QString &proposedName, const std::string &bytes);

} // namespace halvo::pages::ScriptFiles

#pragma once

// The files of a shot-list preview: the copy written into the temporary folder when the preview
// opens, and the PDF the user saves.

#include <QString>
#include <QUuid>

#include <optional>
#include <string>

namespace halvo {
class FilePanels;
}

namespace halvo::pages::ShotListFiles {

// The title with every "/" as "-", then "-Shot-List.pdf".
QString proposedName(const QString &title);
// "Tesmo-ShotList-" and the upper-case identifier, in the temporary folder.
QString previewFolder(const QUuid &id);

struct Written {
    std::optional<QString> path; // the file, once written
    std::optional<QString> error; // why it was not
};

// Writes "Shot-List.pdf" in one step into the preview's folder, creating it when missing.
Written writePreview(const QUuid &id, const std::string &bytes);
// Asks the file panels for a PDF file under the proposed name and writes the bytes there in one
// step. Nothing when the user cancelled or there are no panels; the failure's text when the write
// failed.
Written save(FilePanels *panels, const QString &title, const std::string &bytes);

} // namespace halvo::pages::ShotListFiles

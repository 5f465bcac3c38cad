#pragma once

#include <QString>

#include <string>

namespace halvo::verify {

// A rendered PDF as the platform's PDF reader sees it. Unreadable data reads as no pages and
// empty text.
struct PdfReadBack {
    int pages = 0;
    QString text; // every page's text, pages joined by line feeds

    static PdfReadBack of(const std::string &bytes);
};

// Creates `folder` with its missing parents, else throws the smoke run's failure for the
// artefact folder (both runs write into the same folder when it is named).
void makeArtifactFolder(const QString &folder);
// Writes the whole of `bytes` to `path`; throws std::runtime_error naming the file when it
// cannot.
void writeArtifact(const QString &path, const std::string &bytes);

} // namespace halvo::verify

#pragma once

#include "sync/SharedProjects.h"

#include <QString>

#include <string>

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// Throws the failure `broken` unless `condition` holds.
void check(bool condition, const char *broken);

// A rendered PDF as the platform's PDF reader sees it. Unreadable data reads as no pages and
// empty text.
struct PdfReadBack {
    bool opened = false; // the data opened as a PDF document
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

// Removes a scratch folder with everything in it on every way out; a failure to remove it is
// ignored.
struct ScratchFolder {
    const QString path;
    ~ScratchFolder();
};

// A live viewer's share of `project` (revision 1) from an owner the run does not know: the store
// given it treats the project as read-only.
SharedProjectAccess viewerAccess(const Uuid &project);

// Puts the store's interface language (and so the user's preference) back on every way out.
struct RestoredLanguage {
    HalvoStore &store;
    const std::string language;
    explicit RestoredLanguage(HalvoStore &store);
    ~RestoredLanguage();
};

} // namespace halvo::verify

#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#endif

#include <QString>

#include <functional>
#include <optional>

namespace halvo::pages::callsheet {

// Saving one call sheet as PDF: save the library first, ask for the file and the document's
// language, render, write the file in one step and open it.
namespace CallSheetPdf {

struct Choice {
    QString path;
    bool english = false;
};
// The save panel: (proposed file name, English preselected) -> the choice, none when cancelled.
using Panel = std::function<std::optional<Choice>(const QString &proposedName, bool english)>;
// Replaces the panel (tests script it; the program installs its file panel). Without one every
// save is cancelled.
void setPanel(Panel panel);
// Opens a written file; replaced in tests.
void setOpener(std::function<void(const QString &path)> opener);

// "<title with / as ->-<yyyy-MM-dd>-CallSheet.pdf"
QString proposedName(const Project &project, const CallSheet &sheet);
// False when nothing was written (save refused, cancelled, or failed: the store's error says why).
bool save(HalvoStore &store, const Project &project, const CallSheet &sheet);

} // namespace CallSheetPdf

} // namespace halvo::pages::callsheet

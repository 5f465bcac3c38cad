#pragma once

#include "model/Records.h"
#include "store/HalvoStore.h"

#include <QSizeF>

#include <string>
#include <vector>

class QQuickWindow;

namespace halvo::verify {

// A call sheet with a second location, a running-order entry and a very long memo is saved and
// reopened unchanged, its entry shows in the day agenda and leaves it when removed, its PDF in
// both languages carries the location, the entry and the memo's end over more than three
// pages, and its editor lays out to a finite size in small, medium and large windows.
struct CallSheetVerification {
    static void run();

    // The sheet of the run for `project`: dated now in the New York zone, its call, a second site
    // that a running-order entry uses, and a memo of 250 paragraphs.
    static CallSheet fixture(const Project &project);
    // The agenda of the sheet's own day holds `expected` items; with two, the second starts at
    // the sheet's first running-order entry.
    static void checkAgenda(const std::vector<CallSheetLocation> &sheets, const CallSheet &sheet, std::size_t expected,
                            const char *broken);
    // The sheet's PDF shows the second site, the entry and the memo's end on at least 4 pages.
    static void checkPdf(const std::string &pdf);
    // Lays the editor out at exactly `size` from the origin; its fitting size must be finite.
    static void checkEditorLayout(QQuickWindow &editor, const QSizeF &size);
    // The extent of everything visible in the window, from its origin (infinite or not a
    // number when any item's geometry is).
    static QSizeF fittingSize(QQuickWindow &window);
};

} // namespace halvo::verify

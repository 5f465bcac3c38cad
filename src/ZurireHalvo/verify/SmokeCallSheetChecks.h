#pragma once

#include "SmokeRecordChecks.h"

#include <QString>

#include <string>
#include <vector>

namespace halvo::cal {
struct AgendaItem;
}

namespace halvo::verify {

// The call sheet's people sync, the day's running order, the call sheet, storyboard and report
// PDFs in both languages (written to `artifacts`), and the UI fixture library, on the smoke
// production. The store's language is put back on every way out.
struct SmokeCallSheetChecks {
    static void run(SmokeProduction &production, const QString &artifacts);

    // The day's items hold the sheet and run in time order.
    static void agendaOrder(const std::vector<cal::AgendaItem> &items, const Uuid &sheetID);
    // A storyboard or report's text in the interface language `language` ("zh" or "en").
    static void productionText(const QString &text, const std::string &language, bool report);
};

} // namespace halvo::verify

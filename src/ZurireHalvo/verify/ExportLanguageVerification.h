#pragma once

#include "documents/PdfLanguage.h"
#include "documents/ProductionDocument.h"
#include "model/Records.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QFileDialog;

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// The export language is chosen apart from the interface language: the save panel preselects
// the interface's, the storyboard plan, shoot report and call sheet carry headings and labels in
// the chosen one while the user's texts stay as typed, and exporting changes neither the
// interface language nor the records.
struct ExportLanguageVerification {
    // What the passes export with: the program's own save panel and PDF writers, unless a
    // caller gives others.
    struct Exporters {
        std::function<std::unique_ptr<QFileDialog>(const HalvoStore &)> panel;
        std::function<std::string(const Project &, ProductionDocument::Role, PDFLanguage)> production;
        std::function<std::string(const Project &, const CallSheet &, bool english)> callSheet;

        static Exporters of(const HalvoStore &store);
    };

    // On a store in a scratch folder; the PDFs go to ZURIRE_HALVO_VERIFY_DIR when it is set.
    static void run();
    // Every interface language × export language × document pass over `store`, the PDFs written
    // into `output`; the store's language is put back on every way out.
    static void verify(HalvoStore &store, const QString &output, const Exporters &exporters);
};

} // namespace halvo::verify

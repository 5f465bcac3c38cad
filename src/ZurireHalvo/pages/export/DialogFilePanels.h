#pragma once

#include "store/StorePlatform.h"

#include <memory>

class QComboBox;
class QFileDialog;

namespace halvo::pages {

// The window's file panels: non-native file dialogs, the same on every desktop, so that the PDF
// save panel can carry its export-language choice.
class DialogFilePanels final : public FilePanels {
public:
    std::optional<QString> open(Kind kind) override;
    std::optional<QString> save(Kind kind, const QString &proposedName) override;
    std::optional<PdfTarget> savePdf(const QString &proposedName, const std::string &interfaceLanguage) override;
    QStringList openReferences(bool folders, bool single, const QString &message) override;
};

// The PDF save panel before it runs: the file dialog with the "Export language" row (the combo
// box `pdf-export-language`, "简体中文" then "English", the interface language preselected)
// and its note below the dialog's own controls.
std::unique_ptr<QFileDialog> makePdfDialog(const QString &proposedName, const std::string &interfaceLanguage);
// The open panel of related files before it runs: files (several unless `single`) or a folder,
// titled with `message`.
std::unique_ptr<QFileDialog> makeReferenceDialog(bool folders, bool single, const QString &message);
QComboBox *pdfLanguageBox(const QFileDialog &dialog);
// The language the panel's choice names; Chinese when nothing valid is chosen.
PDFLanguage chosenLanguage(const QFileDialog &dialog);

} // namespace halvo::pages

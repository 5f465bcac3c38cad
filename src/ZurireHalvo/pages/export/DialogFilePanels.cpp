#include "DialogFilePanels.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace halvo::pages {

namespace {

// The proposed name's own type first, then any file.
QString filterOfName(const QString &proposedName)
{
    const QString suffix = QFileInfo(proposedName).suffix().toLower();
    const QString any = QStringLiteral("All files (*)");
    return suffix.isEmpty() ? any : suffix.toUpper() + QStringLiteral(" (*.") + suffix + QStringLiteral(");;") + any;
}

QString filterOf(FilePanels::Kind kind, const QString &proposedName = {})
{
    switch (kind) {
    case FilePanels::Kind::scriptOpen:
        return QStringLiteral("Scripts (*.pdf *.docx *.txt *.text);;PDF (*.pdf);;Word (*.docx);;"
                              "Plain text (*.txt *.text)");
    case FilePanels::Kind::scriptSave: return filterOfName(proposedName);
    case FilePanels::Kind::image: return QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff)");
    case FilePanels::Kind::backupOpen:
    case FilePanels::Kind::backupSave: return QStringLiteral("Backups (*.plovo *.json);;All files (*)");
    }
    return {};
}

std::optional<QString> run(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void configure(QFileDialog &dialog, QFileDialog::AcceptMode mode, const QString &filter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(filter);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
}

QWidget *languageRow(bool english)
{
    auto *row = new QWidget;
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(7);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    auto *label = new QLabel(english ? QStringLiteral("Export language") : QStringLiteral("导出语言"));
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("pdf-export-language"));
    box->setAccessibleName(label->text());
    box->setFixedWidth(170);
    for (const PDFLanguage::Case c : PDFLanguage::allCases)
        box->addItem(QString::fromStdString(PDFLanguage(c).name()), static_cast<int>(c));
    box->setCurrentIndex(english ? 1 : 0);
    label->setBuddy(box);
    line->addWidget(label);
    line->addWidget(box);
    line->addStretch();
    auto *note = new QLabel(english ? QStringLiteral("Project names and notes stay as written.")
                                    : QStringLiteral("项目名和笔记保留原文。"));
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addLayout(line);
    column->addWidget(note);
    return row;
}

} // namespace

std::unique_ptr<QFileDialog> makePdfDialog(const QString &proposedName, const std::string &interfaceLanguage)
{
    auto dialog = std::make_unique<QFileDialog>();
    configure(*dialog, QFileDialog::AcceptSave, QStringLiteral("PDF (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(proposedName);
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
        grid->addWidget(languageRow(interfaceLanguage == "en"), grid->rowCount(), 0, 1, grid->columnCount());
    return dialog;
}

QComboBox *pdfLanguageBox(const QFileDialog &dialog)
{
    return dialog.findChild<QComboBox *>(QStringLiteral("pdf-export-language"));
}

PDFLanguage chosenLanguage(const QFileDialog &dialog)
{
    const QComboBox *box = pdfLanguageBox(dialog);
    const int index = box ? box->currentIndex() : -1;
    if (index < 0 || index >= static_cast<int>(PDFLanguage::allCases.size()))
        return PDFLanguage::chinese;
    return PDFLanguage::allCases[static_cast<std::size_t>(index)];
}

std::optional<QString> DialogFilePanels::open(Kind kind)
{
    QFileDialog dialog;
    configure(dialog, QFileDialog::AcceptOpen, filterOf(kind));
    return run(dialog);
}

std::optional<QString> DialogFilePanels::save(Kind kind, const QString &proposedName)
{
    QFileDialog dialog;
    configure(dialog, QFileDialog::AcceptSave, filterOf(kind, proposedName));
    dialog.selectFile(proposedName);
    return run(dialog);
}

std::optional<PdfTarget> DialogFilePanels::savePdf(const QString &proposedName, const std::string &interfaceLanguage)
{
    const auto dialog = makePdfDialog(proposedName, interfaceLanguage);
    const std::optional<QString> path = run(*dialog);
    if (!path)
        return std::nullopt;
    return PdfTarget{*path, chosenLanguage(*dialog)};
}

std::unique_ptr<QFileDialog> makeReferenceDialog(bool folders, bool single, const QString &message)
{
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowTitle(message);
    if (folders) {
        // The non-native dialog offers one folder at a time.
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(single ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    }
    return dialog;
}

QStringList DialogFilePanels::openReferences(bool folders, bool single, const QString &message)
{
    const auto dialog = makeReferenceDialog(folders, single, message);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

} // namespace halvo::pages

#include "PdfSaveFlow.h"

#include "callsheet/CallSheetDays.h"
#include "documents/CallSheetDocument.h"
#include "documents/ProductionDocument.h"
#include "store/HalvoStore.h"

#include <QSaveFile>

#include <algorithm>
#include <exception>

namespace halvo::pages::PdfExport {

namespace {

std::string writeFailure(const HalvoStore &store, const QString &reason)
{
    const std::string why = reason.toStdString();
    return store.preferences().english() ? "The PDF could not be written: " + why : "无法写入 PDF：" + why;
}

} // namespace

QString fileStem(const Project &project)
{
    return QString::fromStdString(project.title).replace(QLatin1Char('/'), QLatin1Char('-'));
}

std::optional<QString> writeWhole(const QString &path, const std::string &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString reportFileName(const Project &project, bool report)
{
    return fileStem(project) + (report ? QStringLiteral("-Report.pdf") : QStringLiteral("-Storyboard.pdf"));
}

QString callSheetDateText(const CallSheet &sheet) { return QString::fromStdString(dateKey(sheet)); }

QString callSheetFileName(const Project &project, const CallSheet &sheet)
{
    return fileStem(project) + QLatin1Char('-') + callSheetDateText(sheet) + QStringLiteral("-CallSheet.pdf");
}

std::vector<CallSheet> sheetsByDate(const Project &project)
{
    std::vector<CallSheet> sheets = project.callSheets();
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const CallSheet &a, const CallSheet &b) { return a.date < b.date; });
    return sheets;
}

bool save(HalvoStore &store, const QString &proposedName, const Renderer &render)
{
    if (!store.loader().failed() && !store.flush())
        return false;
    FilePanels *panels = store.platform().panels.get();
    const std::optional<PdfTarget> target = panels ? panels->savePdf(proposedName, store.preferences().language())
                                                   : std::nullopt;
    if (!target || target->path.isEmpty())
        return false;
    std::string bytes;
    try {
        bytes = render(target->language);
    } catch (const std::exception &e) {
        store.notices().setError(std::string(e.what()));
        return false;
    }
    if (const auto failure = writeWhole(target->path, bytes)) {
        store.notices().setError(writeFailure(store, *failure));
        return false;
    }
    if (store.platform().openFile)
        store.platform().openFile(target->path);
    return true;
}

std::string renderReport(const HalvoStore &store, const Project &project, bool report,
                         std::optional<PDFLanguage> language)
{
    const PDFLanguage chosen = language.value_or(PDFLanguage::fromInterfaceLanguage(store.preferences().language()));
    const auto role = report ? ProductionDocument::Role::director : ProductionDocument::Role::dp;
    return ProductionDocument::render(project, role, chosen, mediaFolderReader(store.root()));
}

bool saveReport(HalvoStore &store, const Project &project, bool report)
{
    return save(store, reportFileName(project, report),
                [&](PDFLanguage language) { return renderReport(store, project, report, language); });
}

bool saveCallSheet(HalvoStore &store, const Project &project, const CallSheet &sheet)
{
    return save(store, callSheetFileName(project, sheet),
                [&](PDFLanguage language) { return CallSheetDocument::render(project, sheet, language.isEnglish()); });
}

} // namespace halvo::pages::PdfExport

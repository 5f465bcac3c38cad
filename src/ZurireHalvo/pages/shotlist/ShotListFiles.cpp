#include "ShotListFiles.h"

#include "PdfSaveFlow.h"
#include "store/StorePlatform.h"

#include <QDir>

namespace halvo::pages::ShotListFiles {

QString proposedName(const QString &title)
{
    QString stem = title;
    return stem.replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral("-Shot-List.pdf");
}

QString previewFolder(const QUuid &id)
{
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("Tesmo-ShotList-") + id.toString(QUuid::WithoutBraces).toUpper());
}

Written writePreview(const QUuid &id, const std::string &bytes)
{
    const QString folder = previewFolder(id);
    if (!QDir().mkpath(folder))
        return {std::nullopt, QStringLiteral("The folder “%1” could not be created.").arg(folder)};
    const QString path = QDir(folder).filePath(QStringLiteral("Shot-List.pdf"));
    if (const auto failure = PdfExport::writeWhole(path, bytes))
        return {std::nullopt, *failure};
    return {path, std::nullopt};
}

Written save(FilePanels *panels, const QString &title, const std::string &bytes)
{
    const std::optional<QString> path = panels ? panels->save(FilePanels::Kind::scriptSave, proposedName(title))
                                               : std::nullopt;
    if (!path || path->isEmpty())
        return {};
    if (const auto failure = PdfExport::writeWhole(*path, bytes))
        return {std::nullopt, *failure};
    return {*path, std::nullopt};
}

} // namespace halvo::pages::ShotListFiles

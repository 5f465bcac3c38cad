#include "ScriptFiles.h"

#include "PdfSaveFlow.h"
#include "documents/ProductionDocument.h"
#include "documents/ScriptImport.h"
#include "model/Codec.h"
#include "model/HalvoError.h"
#include "store/HalvoStore.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace halvo::pages::ScriptFiles {

const Project *findProject(const HalvoStore &store, const Uuid &projectID)
{
    const auto &projects = store.library().projects;
    const auto it = std::find_if(projects.begin(), projects.end(), [&](const Project &p) { return p.id == projectID; });
    return it == projects.end() ? nullptr : &*it;
}

ProjectScript scriptOf(const HalvoStore &store, const Uuid &projectID)
{
    const Project *p = findProject(store, projectID);
    return p && p->scriptDocument ? *p->scriptDocument : ProjectScript();
}

QByteArray readKept(const StoreMedia &media, const ScriptOriginal &original)
{
    const std::optional<QString> path = media.mediaPath(original.key);
    if (!path)
        throw HalvoError::missingMedia();
    // Every original was imported within the import's size limit: anything larger, or anything
    // but a regular file, is not it and is not read (a file replaced on disk can be of any size).
    const QFileInfo info(*path);
    if (info.exists() && (!info.isFile() || info.size() > ScriptImport::maximumBytes))
        throw HalvoError::missingMedia();
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // At most one byte more than the size found, so that a file that grew since is seen.
    const QByteArray bytes = file.read(std::min<qint64>(info.size(), ScriptImport::maximumBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    if (bytes.size() > ScriptImport::maximumBytes)
        throw HalvoError::missingMedia(); // grown since
    if (Codec::hash(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) != original.key)
        throw HalvoError::missingMedia();
    return bytes;
}

QString pdfName(const Project *project)
{
    return (project ? PdfExport::fileStem(*project) : QStringLiteral("Project")) + QStringLiteral("-Script.pdf");
}

std::optional<std::string> renderPdf(HalvoStore &store, const Uuid &projectID, PDFLanguage language)
{
    if (!store.flush())
        return std::nullopt;
    const Project *project = findProject(store, projectID);
    if (!project)
        return std::nullopt;
    try {
        const auto noMedia = [](const std::string &) { return std::optional<std::string>(); };
        return ProductionDocument::render(*project, ProductionDocument::Role::script, language, noMedia);
    } catch (const std::exception &e) {
        store.notices().setError(std::string(e.what()));
        return std::nullopt;
    }
}

bool savePdf(HalvoStore &store, const Uuid &projectID, PDFLanguage language, const std::function<void()> &rendered)
{
    const std::optional<std::string> pdf = renderPdf(store, projectID, language);
    if (!pdf)
        return false;
    if (rendered)
        rendered();
    return exportBytes(store, pdfName(findProject(store, projectID)), *pdf);
}

bool exportBytes(HalvoStore &store, const QString &proposedName, const std::string &bytes)
{
    FilePanels *panels = store.platform().panels.get();
    const std::optional<QString> path = panels ? panels->save(FilePanels::Kind::scriptSave, proposedName)
                                               : std::nullopt;
    if (!path || path->isEmpty())
        return false;
    if (const auto failure = PdfExport::writeWhole(*path, bytes)) {
        store.notices().setError(failure->toStdString());
        return false;
    }
    return true;
}

} // namespace halvo::pages::ScriptFiles

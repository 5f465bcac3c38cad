#include "RelatedRecords.h"

#include "RouteIds.h"

#include <QFileInfo>
#include <QUrl>

namespace halvo::pages::RelatedRecords {

std::vector<RelatedFile> of(const Library &library, const Uuid &projectID)
{
    for (const Project &project : library.projects)
        if (project.id == projectID)
            return project.relatedFiles();
    return {};
}

std::optional<RelatedFile> find(const Library &library, const Uuid &projectID, const QString &fileID)
{
    const std::optional<Uuid> id = parseId(fileID);
    if (!id)
        return std::nullopt;
    for (const RelatedFile &f : of(library, projectID))
        if (f.id == *id)
            return f;
    return std::nullopt;
}

std::string defaultName(const RelatedFile &file)
{
    const std::string text = file.url();
    if (text.empty())
        return file.location;
    const QUrl url(QString::fromStdString(text));
    if (!url.host().isEmpty())
        return url.host().toStdString();
    const QString last = QFileInfo(url.path()).fileName();
    return last.isEmpty() ? file.location : last.toStdString();
}

bool replace(Project &project, const RelatedFile &file)
{
    std::vector<RelatedFile> files = project.relatedFiles();
    for (RelatedFile &f : files)
        if (f.id == file.id) {
            f = file;
            project.setRelatedFiles(std::move(files));
            return true;
        }
    return false;
}

} // namespace halvo::pages::RelatedRecords

// Script imports: the imported file kept byte for byte under its content key, then the script
// committed as one undoable step.
#include "store/HalvoStore.h"

#include "documents/ScriptImport.h"
#include "model/HalvoError.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace halvo {

namespace {

// The script after the import: the kept file listed once, the text taken when asked for.
ProjectScript withImport(ProjectScript script, const ScriptImportPreview &preview, int mode)
{
    const auto &originals = script.originals;
    const bool listed = std::any_of(originals.begin(), originals.end(), [&](const ScriptOriginal &o) {
        return o.key == preview.original.key;
    });
    if (!listed)
        script.originals.push_back(preview.original);
    if (preview.canImportText() && mode != 0) {
        const bool append = mode == 1 && !script.text.empty();
        script.text = append ? script.text + "\n\n" + preview.text : preview.text;
        script.sourceKey = preview.original.key;
    }
    return script;
}

// Writes the kept file once; a file already there must hold the same bytes, and stays.
void keepFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("Cannot create the media folder / 无法创建媒体文件夹");
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw std::runtime_error(existing.errorString().toStdString());
        if (existing.readAll() != bytes)
            throw HalvoError::missingMedia();
        return;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

} // namespace

void HalvoStore::installScriptImport(const ScriptImportPreview &preview, const Uuid &projectID, int mode)
{
    finishLoading();
    if (!canEditProject(projectID) || !project(projectID))
        throw SyncStoreError::invalidSession();
    if (!flush())
        throw SyncStoreError::concurrentEdit();
    const std::optional<Project> saved = project(projectID);
    const ProjectScript script = withImport(saved ? saved->scriptDocument.value_or(ProjectScript()) : ProjectScript(),
                                            preview, mode);
    Library candidate = m_library;
    const auto it = std::find_if(candidate.projects.begin(), candidate.projects.end(),
                                 [&](const Project &p) { return p.id == projectID; });
    if (it == candidate.projects.end())
        throw SyncStoreError::concurrentEdit();
    it->scriptDocument = script;
    candidate.validate();
    const std::optional<QString> path = mediaPath(preview.original.key);
    if (!path)
        throw SyncStoreError::database(StoreText::noDataFolder());
    keepFile(*path, preview.data);
    commitScriptDocument(script, projectID);
}

} // namespace halvo

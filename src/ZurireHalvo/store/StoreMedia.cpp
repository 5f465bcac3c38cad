#include "store/StoreMedia.h"

#include "store/HalvoStore.h"

#include "documents/HeifImages.h"
#include "documents/ScriptImport.h"
#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/SyncStoreError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace halvo {

std::optional<QString> StoreMedia::mediaPath(const std::string &key) const
{
    const QString root = m_store.root();
    if (!isMediaKey(key) || root.isEmpty())
        return std::nullopt;
    return QDir(root).filePath(QStringLiteral("Media/") + QString::fromLatin1(key));
}

namespace {

bool decodesAsImage(const QByteArray &bytes)
{
    registerHeifImages();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() && !reader.read().isNull();
}

} // namespace

void StoreMedia::importImage(const Uuid &projectID, const Uuid &actID, const Uuid &shotID)
{
    m_store.loader().finish();
    const StorePlatform &platform = m_store.platform();
    if (!platform.panels)
        return;
    const std::optional<QString> chosen = platform.panels->open(FilePanels::Kind::image);
    if (!chosen || chosen->isEmpty())
        return;
    try {
        const QFileInfo info(*chosen);
        if (info.exists() && info.size() > maxImageBytes)
            throw HalvoError::tooLarge();
        QFile file(*chosen);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray bytes = file.read(maxImageBytes + 1);
        if (bytes.size() > maxImageBytes)
            throw HalvoError::tooLarge();
        if (!decodesAsImage(bytes))
            throw HalvoError::invalidBackup();
        const std::string key = Codec::hash(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        const std::optional<QString> path = mediaPath(key);
        if (!path)
            throw SyncStoreError::database(StoreText::noDataFolder());
        if (!QDir().mkpath(QFileInfo(*path).absolutePath()))
            throw std::runtime_error("Cannot create the media folder / 无法创建媒体文件夹");
        QSaveFile out(*path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw std::runtime_error(out.errorString().toStdString());
        m_store.checkpoint();
        m_store.updateShot(projectID, actID, shotID, [&](Shot &s) { s.imageKey = key; });
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
    }
}

QImage StoreMedia::image(const std::optional<std::string> &key) const
{
    if (!key)
        return {};
    const std::optional<QString> path = mediaPath(*key);
    if (!path)
        return {};
    registerHeifImages();
    QImageReader reader(*path);
    reader.setAutoTransform(true);
    return reader.read();
}

// --- Script imports ----------------------------------------------------------------------------

namespace {

// The script after the import: the kept file listed once, the text taken when asked for.
ProjectScript withImport(ProjectScript script, const ScriptImportPreview &preview, int mode)
{
    const auto &originals = script.originals;
    const bool listed = std::any_of(originals.begin(), originals.end(),
                                    [&](const ScriptOriginal &o) { return o.key == preview.original.key; });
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

void StoreMedia::installScriptImport(const ScriptImportPreview &preview, const Uuid &projectID, int mode)
{
    m_store.loader().finish();
    if (!m_store.sharing().canEdit(projectID) || !m_store.project(projectID))
        throw SyncStoreError::invalidSession();
    if (!m_store.flush())
        throw SyncStoreError::concurrentEdit();
    const std::optional<Project> saved = m_store.project(projectID);
    const ProjectScript script = withImport(saved ? saved->scriptDocument.value_or(ProjectScript()) : ProjectScript(),
                                            preview, mode);
    StoreDocuments::withScript(m_store.library(), script, projectID); // refuses before the file is kept
    const std::optional<QString> path = mediaPath(preview.original.key);
    if (!path)
        throw SyncStoreError::database(StoreText::noDataFolder());
    keepFile(*path, preview.data);
    m_store.documents().commitScript(script, projectID);
}

} // namespace halvo

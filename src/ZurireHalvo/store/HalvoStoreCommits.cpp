// Guarded deletion, script and call-sheet commits, storyboard images.
#include "documents/HeifImages.h"
#include "store/HalvoStore.h"

#include "callsheet/CallSheetPeopleSync.h"
#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace halvo {

// --- Guarded deletion --------------------------------------------------------------------------

void HalvoStore::requestDeletion(const Uuid &recordID, std::function<void()> completion)
{
    finishLoading();
    if (!flush())
        return;
    std::optional<RecordRemoval> plan;
    std::optional<std::set<Uuid>> snapshot;
    try {
        plan = RecordRemoval::plan(m_library, recordID, english());
        const std::string account = reviewAccount();
        if (plan)
            snapshot = m_database ? projectOperationIDs(account, plan->record.projectID) : std::set<Uuid>();
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
        return;
    }
    m_deletionOperationIDs = std::move(snapshot);
    m_deletionCompletion = std::move(completion);
    const bool changed = m_deletionRequest || plan; // a new plan replaces a shown one
    m_deletionRequest = std::move(plan);
    if (changed)
        Q_EMIT deletionRequestChanged();
}

bool HalvoStore::deleteRecord(const RecordRemoval &removal,
                              const std::optional<std::set<Uuid>> &expectedOperationIDs)
{
    finishLoading();
    const Uuid &projectID = removal.record.projectID;
    const bool allowed = removal.record.kind == "project"
        ? SharedProjectAuthorization::canDelete(projectID, m_sharedProjects, m_sharedProjectHints)
        : canEditProject(projectID);
    if (!allowed) {
        setError(english() ? "You cannot delete this record with current permissions. Only the owner "
                             "can delete a shared project."
                           : "当前权限不允许删除此记录。共享项目仅所有者可删除。");
        return false;
    }
    if (m_loadFailed || !flush() || !m_database)
        return false;
    Library next;
    try {
        if (expectedOperationIDs
            && projectOperationIDs(reviewAccount(), projectID) != *expectedOperationIDs)
            throw SyncStoreError::concurrentEdit();
        next = removal.applying(m_library);
        if (!permitsChanges(m_library, next))
            throw SyncStoreError::invalidSession();
        m_database->commitLocal(m_savedLibrary, next);
    } catch (const std::exception &e) {
        setError((english() ? std::string("Nothing was deleted. The record may have changed; review "
                                          "it and try again.")
                            : std::string("未删除。记录可能已有新改动，请重新查看后再试。"))
                 + "\n" + e.what());
        return false;
    }
    checkpoint();
    replaceLibrary(next);
    commitCheckpoint();
    markCommitted(next);
    writeCompatibilityProjection();
    refreshSyncReview();
    if (m_cloud)
        m_cloud->schedule();
    setStructureNotice((english() ? "Deleted: " : "已删除：") + removal.title);
    return true;
}

void HalvoStore::deleteProject(const Uuid &projectID)
{
    finishLoading();
    std::optional<RecordRemoval> plan;
    try {
        plan = RecordRemoval::plan(m_library, projectID, english());
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
        return;
    }
    if (plan)
        deleteRecord(*plan, std::nullopt);
}

// --- Script and call-sheet commits -------------------------------------------------------------

void HalvoStore::commitScriptDocument(const ProjectScript &script, const Uuid &projectID)
{
    finishLoading();
    if (!canEditProject(projectID) || !flush())
        throw SyncStoreError::concurrentEdit();
    Library copy = m_library;
    const auto it = std::find_if(copy.projects.begin(), copy.projects.end(),
                                 [&](const Project &p) { return p.id == projectID; });
    if (it == copy.projects.end())
        throw SyncStoreError::concurrentEdit();
    it->scriptDocument = script;
    copy.validate();
    ensureDatabase();
    m_database->commitLocal(m_savedLibrary, copy);
    if (!m_loadFailed)
        checkpoint();
    replaceLibrary(copy);
    commitCheckpoint();
    markCommitted(copy);
    writeCompatibilityProjection();
    refreshSyncReview();
    if (m_cloud)
        m_cloud->schedule();
}

std::optional<CallSheetSyncResult> HalvoStore::syncCallSheet(const Uuid &projectID, const Uuid &sheetID)
{
    finishLoading();
    if (m_loadFailed || !canEditProject(projectID))
        return std::nullopt;
    const std::optional<Project> p = project(projectID);
    if (!p)
        return std::nullopt;
    const std::vector<CallSheet> sheets = p->callSheets();
    const auto it = std::find_if(sheets.begin(), sheets.end(),
                                 [&](const CallSheet &s) { return s.id == sheetID; });
    if (it == sheets.end())
        return std::nullopt;
    CallSheet synced = *it;
    CallSheetSyncResult result = syncProjectPeople(synced, *p, english());
    if (result.changed()) {
        checkpoint();
        updateProject(projectID, [&](Project &project) {
            std::vector<CallSheet> list = project.callSheets();
            for (CallSheet &sheet : list)
                if (sheet.id == sheetID) {
                    sheet = synced;
                    break;
                }
            project.setCallSheets(std::move(list));
        });
    }
    if (!flush())
        return std::nullopt;
    return result;
}

// --- Storyboard images -------------------------------------------------------------------------

std::optional<QString> HalvoStore::mediaPath(const std::string &key) const
{
    if (!isMediaKey(key) || m_root.isEmpty())
        return std::nullopt;
    return QDir(m_root).filePath(QStringLiteral("Media/") + QString::fromLatin1(key));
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

void HalvoStore::importImage(const Uuid &projectID, const Uuid &actID, const Uuid &shotID)
{
    finishLoading();
    if (!m_platform.panels)
        return;
    const std::optional<QString> chosen = m_platform.panels->open(FilePanels::Kind::image);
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
        const std::string key = Codec::hash(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        const std::optional<QString> path = mediaPath(key);
        if (!path)
            throw SyncStoreError::database(StoreText::noDataFolder());
        if (!QDir().mkpath(QFileInfo(*path).absolutePath()))
            throw std::runtime_error("Cannot create the media folder / 无法创建媒体文件夹");
        QSaveFile out(*path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw std::runtime_error(out.errorString().toStdString());
        checkpoint();
        updateShot(projectID, actID, shotID, [&](Shot &s) { s.imageKey = key; });
    } catch (const std::exception &e) {
        setError(std::string(e.what()));
    }
}

QImage HalvoStore::image(const std::optional<std::string> &key) const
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

} // namespace halvo

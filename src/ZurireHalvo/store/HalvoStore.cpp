#include "store/HalvoStore.h"
#include "store/KeyRepeatFilter.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "model/RecordDelta.h"
#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"
#include "sync/SyncStoreError.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleHints>

#include <cstdlib>

namespace halvo {

namespace {

double monotonicSeconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double systemDoubleClickInterval()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return app->styleHints()->mouseDoubleClickInterval() / 1000.0;
    return 0.4;
}

template <class T, class Signal>
bool assign(HalvoStore *store, T &field, T value, Signal signal)
{
    if (field == value)
        return false;
    field = std::move(value);
    Q_EMIT(store->*signal)();
    return true;
}

} // namespace

namespace StoreText {
std::string noDataFolder()
{
    return "没有可用的用户数据文件夹，无法保存资料。 / No user data folder is available; changes "
           "cannot be saved.";
}

std::string compatibilityNotUpdated(bool english, const std::string &reason)
{
    return (english ? std::string("Main database saved; compatibility snapshot not updated: ")
                    : std::string("主库已保存，兼容快照未更新："))
        + reason;
}
} // namespace StoreText

StorePlatform StorePlatform::completed() const
{
    StorePlatform p = *this;
    if (!p.settings)
        p.settings = std::make_shared<QSettings>();
    if (!p.uptime)
        p.uptime = monotonicSeconds;
    if (!p.doubleClickInterval)
        p.doubleClickInterval = systemDoubleClickInterval;
    if (!p.openFile)
        p.openFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!p.openFolder)
        p.openFolder = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return p;
}

StorePlatform StorePlatform::system()
{
    StorePlatform p = StorePlatform().completed();
    // One filter on the application watches every key press for the creation gate.
    // It lives as long as the application, which owns it.
    static QPointer<KeyRepeatFilter> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new KeyRepeatFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    if (filter) {
        QPointer<KeyRepeatFilter> watched = filter;
        p.input = std::shared_ptr<InputState>(filter.data(), [watched](InputState *) {});
    }
    return p;
}

HalvoStore::HalvoStore(std::optional<QString> root, StorePlatform platform, QObject *parent)
    : QObject(parent), m_platform(platform.completed())
{
    if (chooseFolder(root))
        m_loader.read(m_root);
}

HalvoStore::HalvoStore(LoadInBackground, std::optional<QString> root, StorePlatform platform, QObject *parent)
    : QObject(parent), m_platform(platform.completed())
{
    if (chooseFolder(root))
        m_loader.readInBackground(m_root);
}

HalvoStore::~HalvoStore()
{
    m_loader.join();
    m_saving.join();
}

// --- Loading -----------------------------------------------------------------------------------

QString HalvoStore::defaultFolder()
{
    if (const char *env = std::getenv("ZURIRE_HALVO_DATA_DIR"))
        return QString::fromLocal8Bit(env);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("ZurireHalvo"));
}

bool HalvoStore::chooseFolder(const std::optional<QString> &explicitRoot)
{
    QSettings &settings = *m_platform.settings;
    m_preferences.read(settings);

    const char *env = std::getenv("ZURIRE_HALVO_DATA_DIR");
    const QString folder = explicitRoot ? *explicitRoot : defaultFolder();
    m_baseRoot = folder;
    m_root = m_cloudLink.chooseSpace(folder, !explicitRoot && !env);

    if (m_root.isEmpty()) {
        // No folder to keep data in: edits stay in memory and every save reports why.
        m_notices.takeError(StoreText::noDataFolder());
        m_saving.takeFailed(true);
        return false;
    }
    return true;
}

void HalvoStore::applyLoad(StoreLoader::Result r)
{
    // Every value first, then the signals: a listener never sees half of the folder.
    std::vector<std::function<void()>> changed;
    const auto take = [&](auto &field, auto &&value, void (HalvoStore::*signal)()) {
        if (field == value)
            return;
        field = std::move(value);
        changed.push_back([this, signal] { Q_EMIT(this->*signal)(); });
    };
    m_database = std::move(r.database);
    take(m_library, std::move(r.library), &HalvoStore::libraryChanged);
    take(m_savedLibrary, std::move(r.savedLibrary), &HalvoStore::savedLibraryChanged);
    for (const StoreSharing::Signal signal : m_sharing.take(std::move(r.sharing)))
        changed.push_back([this, signal] { Q_EMIT(m_sharing.*signal)(); });
    if (m_syncStatus.takeConflicts(std::move(r.syncConflicts)))
        changed.push_back([this] { Q_EMIT m_syncStatus.conflictsChanged(); });
    if (r.error && m_notices.takeError(std::move(r.error)))
        changed.push_back([this] { Q_EMIT m_notices.errorChanged(); });
    if (m_loader.takeFailed(r.loadFailed))
        changed.push_back([this] { Q_EMIT m_loader.failedChanged(); });
    if (m_saving.takeFailed(r.saveFailed))
        changed.push_back([this] { Q_EMIT m_saving.failedChanged(); });
    for (const auto &signal : changed)
        signal();
    m_undo.noteChange();
}

// --- Observed fields ---------------------------------------------------------------------------

void HalvoStore::setLibrary(Library library)
{
    m_loader.finish();
    replaceLibrary(std::move(library));
}

void HalvoStore::replaceLibrary(Library library)
{
    if (assign(this, m_library, std::move(library), &HalvoStore::libraryChanged)) {
        m_saving.markAllChanged();
        m_undo.noteChange();
    }
}

void HalvoStore::libraryEdited()
{
    m_saving.markAllChanged();
    Q_EMIT libraryChanged();
    m_undo.noteChange();
}

void HalvoStore::setSavedLibrary(Library library)
{
    // Every caller commits the whole current library.
    m_saving.clearChanges();
    assign(this, m_savedLibrary, std::move(library), &HalvoStore::savedLibraryChanged);
}

void HalvoStore::setRoot(const QString &root) { assign(this, m_root, root, &HalvoStore::rootChanged); }

std::string HalvoStore::readOnlyMessage() const
{
    return m_preferences.english() ? "This project is read only or access was removed. Your draft is retained in "
                                     "local recovery/full v2 backups and was not uploaded."
                                   : "此项目只读或权限已移除。输入草稿保存在本机恢复记录与完整 v2 备份中，未上传。";
}

// --- Saving ------------------------------------------------------------------------------------

void HalvoStore::saveSoon()
{
    m_loader.finish();
    m_undo.closeStep();
    m_saving.start(); // restarts a pending delay
}

void HalvoStore::ensureDatabase()
{
    if (m_database)
        return;
    if (m_root.isEmpty())
        throw SyncStoreError::database(StoreText::noDataFolder());
    m_database = std::make_unique<SyncDatabase>(m_root);
}

bool HalvoStore::permitsChanges(const Library &before, const Library &after) const
{
    std::map<Uuid, const Project *> a;
    std::map<Uuid, const Project *> b;
    for (const Project &p : before.projects)
        a.emplace(p.id, &p);
    for (const Project &p : after.projects)
        b.emplace(p.id, &p);
    for (const auto &[id, old] : a) {
        const auto it = b.find(id);
        if (it == b.end()) {
            if (!m_sharing.canDelete(id))
                return false;
        } else if (!(*old == *it->second) && !m_sharing.canEdit(id)) {
            return false;
        }
    }
    for (const auto &[id, added] : b)
        if (!a.contains(id) && !m_sharing.canEdit(id))
            return false;
    return true;
}

bool HalvoStore::retainRestrictedDraft(const Library &library, const std::optional<std::string> &source)
{
    bool kept = false;
    if (m_database) {
        try {
            m_database->retainDraft(library, "permission-draft", source);
            kept = true;
        } catch (const std::exception &e) {
            m_notices.setError(std::string(e.what()));
            return false;
        }
    }
    m_notices.setError(readOnlyMessage());
    return kept;
}

bool HalvoStore::flush()
{
    m_loader.finish();
    m_saving.stop();
    m_saving.join();
    m_undo.closeStep();
    if (m_loader.failed())
        return false;
    if (!permitsChanges(m_savedLibrary, m_library)) {
        if (!retainRestrictedDraft(m_library, std::nullopt)) {
            // No draft holds the refused edits, so memory keeps them.
            m_saving.setFailed(true);
            return false;
        }
        // The draft keeps the refused edits; the refused projects go back to their saved
        // version so that every permitted project can still be saved.
        Library restored = m_library;
        for (Project &p : restored.projects) {
            const auto saved = std::find_if(m_savedLibrary.projects.begin(), m_savedLibrary.projects.end(),
                                            [&](const Project &s) { return s.id == p.id; });
            if (saved != m_savedLibrary.projects.end() && !(*saved == p) && !m_sharing.canEdit(p.id))
                p = *saved;
        }
        erase_if(restored.projects, [&](const Project &p) {
            return std::none_of(m_savedLibrary.projects.begin(), m_savedLibrary.projects.end(),
                                [&](const Project &s) { return s.id == p.id; })
                && !m_sharing.canEdit(p.id);
        });
        for (std::size_t i = 0; i < m_savedLibrary.projects.size(); ++i) {
            const Project &s = m_savedLibrary.projects[i];
            const bool present = std::any_of(restored.projects.begin(), restored.projects.end(),
                                             [&](const Project &p) { return p.id == s.id; });
            if (!present && !m_sharing.canDelete(s.id))
                restored.projects.insert(restored.projects.begin() + std::min(i, restored.projects.size()), s);
        }
        replaceLibrary(std::move(restored));
        m_saving.setFailed(true);
        if (!permitsChanges(m_savedLibrary, m_library))
            return false;
        flush();
        m_saving.setFailed(true); // the refused changes were not saved
        return false;
    }
    const bool fileExists = !m_root.isEmpty()
        && QFileInfo::exists(QDir(m_root).filePath(QString::fromLatin1(SyncDatabase::libraryFileName)));
    if (m_library == m_savedLibrary && !m_saving.failed() && fileExists)
        return true;
    try {
        ensureDatabase();
        m_database->commitLocal(m_savedLibrary, m_library);
    } catch (const std::exception &e) {
        m_saving.fail(e.what());
        return false;
    }
    markCommitted(m_library);
    writeCompatibilityProjection();
    m_syncStatus.refreshConflicts();
    m_cloudLink.schedule();
    m_saving.clearError();
    return true;
}

void HalvoStore::markCommitted(const Library &library)
{
    setSavedLibrary(library);
    m_saving.noteSaved();
    Q_EMIT committed();
}

void HalvoStore::adoptSavedProjects(std::vector<Project> &projects)
{
    for (Project &project : projects)
        for (std::size_t i = 0; i < m_savedLibrary.projects.size(); ++i)
            if (std::as_const(m_savedLibrary.projects)[i].id == project.id) {
                std::swap(m_savedLibrary.projects[i], project);
                break;
            }
    Q_EMIT savedLibraryChanged();
    m_saving.noteSaved();
    Q_EMIT committed();
}

void HalvoStore::adoptCommitted(const Library &library)
{
    checkpoint();
    replaceLibrary(library);
    m_undo.closeStep();
    markCommitted(library);
    writeCompatibilityProjection();
    m_syncStatus.refreshConflicts();
    m_cloudLink.schedule();
}

void HalvoStore::adoptSynced(SyncProjection projection)
{
    replaceLibrary(projection.library);
    m_undo.closeStep();
    setSavedLibrary(std::move(projection.library));
    m_syncStatus.setConflicts(std::move(projection.conflicts));
    m_syncStatus.refreshConflicts();
    writeCompatibilityProjection();
}

void HalvoStore::adoptAccountSpace(const QString &folder, HalvoStore &space)
{
    m_saving.stop();
    setRoot(folder);
    m_database = std::move(space.m_database);
    replaceLibrary(space.m_library);
    setSavedLibrary(space.m_library);
    m_undo.clear();
    m_saving.setSavedAt(std::nullopt);
    m_saving.forgetError();
    m_notices.setError(std::nullopt);
    m_saving.setFailed(false);
    if (m_loader.setFailed(false))
        m_undo.noteChange();
    m_sharing.replace(space.m_sharing.state());
    m_syncStatus.setConflicts(space.m_syncStatus.conflicts());
}

void HalvoStore::writeCompatibilityProjection()
{
    try {
        const QString path = QDir(m_root).filePath(QString::fromLatin1(SyncDatabase::libraryFileName));
        if (m_database)
            m_database->writeJSONProjection(m_library);
        else
            DiskStore::write(m_library, path);
    } catch (const std::exception &e) {
        m_notices.setError(StoreText::compatibilityNotUpdated(m_preferences.english(), e.what()));
    }
}

// --- Checkpoints and undo ----------------------------------------------------------------------

void HalvoStore::checkpoint()
{
    m_loader.finish();
    if (m_loader.failed())
        return;
    m_notices.setStructureNotice(std::nullopt);
    m_undo.openStep();
}

void HalvoStore::updateProject(const Uuid &projectID, const std::function<void(Project &)> &change)
{
    m_loader.finish();
    if (m_loader.failed())
        return;
    // Looked up without writing: only the project changed is cloned out of shared storage.
    const SharedList<Project> &projects = m_library.projects;
    const auto it = std::find_if(projects.begin(), projects.end(), [&](const Project &p) { return p.id == projectID; });
    if (it == projects.end())
        return;
    const auto index = static_cast<std::size_t>(it - projects.begin());
    if (m_sharing.canEdit(projectID)) {
        change(m_library.projects[index]);
        m_saving.markChanged(projectID);
        Q_EMIT libraryChanged();
        saveSoon();
        m_undo.noteChange();
        return;
    }
    Library copy = m_library;
    change(copy.projects[index]);
    if (!(copy == m_library))
        retainRestrictedDraft(copy, std::nullopt);
}

void HalvoStore::undo()
{
    m_loader.finish();
    if (m_loader.failed())
        return;
    m_undo.closeStep();
    const StoreUndo::Step *step = m_undo.last();
    if (!step)
        return;
    Library reverted;
    try {
        reverted = RecordDelta::undo(step->before, step->after, m_library);
    } catch (const std::exception &e) {
        m_notices.setError(std::string(e.what()));
        return;
    }
    if (!permitsChanges(m_library, reverted)) {
        retainRestrictedDraft(reverted, std::nullopt);
        return;
    }
    m_undo.dropLast();
    replaceLibrary(std::move(reverted));
    m_undo.noteChange();
    if (flush())
        m_notices.setStructureNotice(std::nullopt);
}

} // namespace halvo

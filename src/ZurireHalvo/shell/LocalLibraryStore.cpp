#include "LocalLibraryStore.h"

#include "Route.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleHints>

#include <algorithm>

namespace halvo::shell {

ShellStore::~ShellStore() = default;

namespace {
qint64 monotonicMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

bool holdsData(const QString &root)
{
    return QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(SyncDatabase::fileName))
        || QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(SyncDatabase::libraryFileName));
}
} // namespace

QString LocalLibraryStore::defaultRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("ZURIRE_HALVO_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/ZurireHalvo");
}

LocalLibraryStore::LocalLibraryStore(const QString &root, QObject *parent)
    : ShellStore(parent)
    , m_root(root.isEmpty() ? defaultRoot() : root)
    , m_settings(std::make_unique<QSettings>(QStringLiteral("ZurireHalvo"), QStringLiteral("ZurireHalvo")))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setTimerType(Qt::PreciseTimer);
    m_saveTimer.setInterval(350);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { flush(); });

    const bool existed = holdsData(m_root);
    try {
        m_database = std::make_unique<SyncDatabase>(m_root);
        try {
            m_library = m_database->read();
        } catch (const SyncStoreError &error) {
            if (error.errorCase() != SyncStoreError::Case::archiveMismatch || existed)
                throw;
        }
        m_saved = m_library;
    } catch (const std::exception &error) {
        m_database.reset();
        m_library = m_saved = Library();
        if (existed)
            m_loadFailed = true;
        else
            m_saveFailed = true;
        m_error = error.what();
    }
}

LocalLibraryStore::~LocalLibraryStore()
{
    if (m_saveTimer.isActive())
        flush();
}

std::string LocalLibraryStore::language() const
{
    return m_settings->value(QStringLiteral("HalvoLanguage"), QStringLiteral("zh")).toString().toStdString();
}

std::string LocalLibraryStore::appearance() const
{
    return m_settings->value(QStringLiteral("HalvoAppearance"), QStringLiteral("system")).toString().toStdString();
}

void LocalLibraryStore::setLanguage(const std::string &language)
{
    if (language == this->language())
        return;
    m_settings->setValue(QStringLiteral("HalvoLanguage"), QString::fromStdString(language));
    m_settings->sync();
    Q_EMIT stateChanged();
}

void LocalLibraryStore::setAppearance(const std::string &appearance)
{
    if (appearance == this->appearance())
        return;
    m_settings->setValue(QStringLiteral("HalvoAppearance"), QString::fromStdString(appearance));
    m_settings->sync();
    Q_EMIT stateChanged();
}

void LocalLibraryStore::setError(const std::optional<std::string> &text)
{
    if (text == m_error)
        return;
    m_error = text;
    Q_EMIT stateChanged();
}

void LocalLibraryStore::setNotice(const std::optional<std::string> &text)
{
    if (text == m_notice)
        return;
    m_notice = text;
    Q_EMIT stateChanged();
}

void LocalLibraryStore::setStructureNotice(const std::optional<std::string> &text)
{
    if (text == m_structureNotice)
        return;
    m_structureNotice = text;
    Q_EMIT stateChanged();
}

void LocalLibraryStore::fail(const std::string &text)
{
    m_saveFailed = true;
    m_failedSaveText = text;
    m_error = text;
    Q_EMIT stateChanged();
}

bool LocalLibraryStore::flush()
{
    m_saveTimer.stop();
    if (m_loadFailed)
        return false;
    if (m_library == m_saved && !m_saveFailed)
        return true;
    try {
        if (!m_database)
            m_database = std::make_unique<SyncDatabase>(m_root);
        m_database->commitLocal(m_saved, m_library);
    } catch (const std::exception &error) {
        fail(error.what());
        return false;
    }
    m_saved = m_library;
    m_saveFailed = false;
    m_savedAt = Date::now();
    if (m_error && m_error == m_failedSaveText)
        m_error.reset();
    m_failedSaveText.reset();
    Q_EMIT stateChanged();
    return true;
}

void LocalLibraryStore::edit(const Library &library)
{
    if (m_loadFailed)
        return;
    m_library = library;
    m_structureNotice.reset();
    Q_EMIT libraryChanged();
    Q_EMIT stateChanged();
    m_saveTimer.start();
}

void LocalLibraryStore::exportBackup()
{
    setError(std::string("此版本尚不能导出备份 / Backups cannot be exported in this build yet"));
}

void LocalLibraryStore::importBackup()
{
    setError(std::string("此版本尚不能导入备份 / Backups cannot be imported in this build yet"));
}

bool LocalLibraryStore::accept(const char *kind, const std::string &payload)
{
    if (m_loadFailed)
        return false;
    const std::string action = std::string(kind) + ":" + payload;
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const double click = gui ? QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0 : 0;
    const double interval = std::max(0.5, click);
    const qint64 now = monotonicMilliseconds();
    const bool repeated = action == m_lastCreation && now - m_lastCreationAt < qint64(interval * 1000);
    m_lastCreation = action;
    m_lastCreationAt = now;
    return !repeated;
}

bool LocalLibraryStore::acceptProjectCreation()
{
    return accept("project", {});
}

bool LocalLibraryStore::acceptTakeCreation(const Uuid &shot)
{
    return accept("take", shot.text());
}

std::optional<Uuid> LocalLibraryStore::addProject(const std::string &title, const std::string &director)
{
    if (m_loadFailed)
        return std::nullopt;
    Library next = m_library;
    Project project = Project::make(title);
    project.director = director;
    const Uuid id = project.id;
    next.projects.push_back(std::move(project));
    edit(next);
    return id;
}

std::optional<Uuid> LocalLibraryStore::addTake(const Uuid &p, const Uuid &a, const Uuid &s)
{
    if (m_loadFailed || !findShot(m_library, p, a, s))
        return std::nullopt;
    Library next = m_library;
    Shot *shot = const_cast<Shot *>(findShot(next, p, a, s));
    const Uuid id = shot->newTake();
    edit(next);
    return id;
}

void LocalLibraryStore::requestDeletion(const Uuid &record, std::function<void()> completion)
{
    try {
        m_request = RecordRemoval::plan(m_library, record, language() == "en");
    } catch (const std::exception &error) {
        m_request.reset();
        setError(std::string(error.what()));
        return;
    }
    m_completion = m_request ? std::move(completion) : nullptr;
    Q_EMIT stateChanged();
}

std::function<void()> LocalLibraryStore::takeDeletionCompletion()
{
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    return completion;
}

void LocalLibraryStore::clearDeletionRequest()
{
    m_request.reset();
    m_completion = nullptr;
    Q_EMIT stateChanged();
}

bool LocalLibraryStore::deleteRecord(const RecordRemoval &removal)
{
    if (m_loadFailed || !flush())
        return false;
    try {
        const Library next = removal.applying(m_library);
        m_database->commitLocal(m_saved, next);
        m_library = m_saved = next;
        m_savedAt = Date::now();
    } catch (const std::exception &error) {
        setError(std::string(error.what()));
        return false;
    }
    const bool english = language() == "en";
    m_structureNotice = (english ? "Deleted: " : "已删除：") + removal.title;
    Q_EMIT libraryChanged();
    Q_EMIT stateChanged();
    return true;
}

} // namespace halvo::shell

#include "store/StoreBackups.h"

#include "store/HalvoStore.h"

#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/Backup.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

namespace halvo {

namespace {

std::string readWhole(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void writeAtomically(const QString &path, std::string_view bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

} // namespace

QString StoreBackups::backupFileName(const QDateTime &now)
{
    return QStringLiteral("ZurireHalvo-") + now.toTimeZone(QTimeZone::utc()).date().toString(Qt::ISODate)
        + QStringLiteral(".plovo");
}

std::string StoreBackups::makeBackupData(bool full)
{
    m_store.loader().finish();
    if (!m_store.flush())
        throw HalvoError::invalidBackup();
    std::set<std::string> keys = m_store.library().mediaKeys();
    const QString mediaFolder = QDir(m_store.root()).filePath(QStringLiteral("Media"));
    std::set<std::string> scanned;
    if (full && !m_store.root().isEmpty() && QFileInfo(mediaFolder).isDir()) {
        QDir dir(mediaFolder);
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : entries) {
            if (!info.isFile() || info.isSymLink())
                continue;
            // Lower-case names only: a media key is the lower-case hash, and other spellings
            // can never match it.
            const std::string name = info.fileName().toStdString();
            if (isMediaKey(name) && !keys.contains(name))
                scanned.insert(name);
        }
    }
    MediaMap media;
    std::size_t total = 0;
    auto add = [&](const std::string &key, bool referenced) {
        const std::optional<QString> path = m_store.media().mediaPath(key);
        if (!path)
            throw HalvoError::missingMedia();
        const std::string bytes = readWhole(*path, static_cast<qint64>(Backup::maxMediaBytes));
        if (Codec::hash(bytes) != key) {
            if (!referenced)
                return; // a damaged leftover nothing names is left out rather than block the backup
            throw HalvoError::missingMedia();
        }
        total += bytes.size();
        if (total > Backup::maxMediaBytes)
            throw HalvoError::missingMedia();
        media.emplace(key, bytes);
    };
    for (const std::string &key : keys)
        add(key, true);
    for (const std::string &key : scanned)
        add(key, false);

    std::string encoded;
    if (full) {
        std::vector<SyncHistory> histories;
        MediaMap archives;
        std::vector<SyncRecovery> snapshots;
        if (m_store.database()) {
            histories = m_store.database()->histories();
            archives = m_store.database()->originalArchives();
            snapshots = m_store.database()->recoverySnapshots();
        }
        std::set<Uuid> shared = m_store.sharing().hints();
        for (const SharedProjectAccess &a : m_store.sharing().accessList())
            shared.insert(a.projectID);
        std::vector<Uuid> sharedList(shared.begin(), shared.end());
        std::sort(sharedList.begin(), sharedList.end(),
                  [](const Uuid &a, const Uuid &b) { return a.text() < b.text(); });
        encoded = SyncFullBackup::make(m_store.library(), std::move(media), std::move(histories), std::move(archives),
                                       std::move(snapshots), std::move(sharedList))
                      .encode();
        SyncFullBackup::decode(encoded);
    } else {
        encoded = HalvoBackup::make(m_store.library(), std::move(media)).encode();
        HalvoBackup::decode(encoded);
    }
    if (encoded.size() > Backup::maxBytes)
        throw HalvoError::tooLarge();
    return encoded;
}

void StoreBackups::exportBackup(bool full)
{
    m_store.loader().finish();
    if (!m_store.flush() || m_store.loader().failed() || !m_store.platform().panels)
        return;
    const std::optional<QString> target = m_store.platform().panels->save(
        FilePanels::Kind::backupSave, backupFileName(QDateTime::currentDateTimeUtc()));
    if (!target || target->isEmpty())
        return;
    try {
        const std::string bytes = makeBackupData(full);
        writeAtomically(*target, bytes);
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
        return;
    }
    m_store.notices().setNotice(m_store.preferences().english() ? "Backup exported, including storyboard images."
                                                                : "备份已导出，包含分镜图片。");
}

void StoreBackups::importBackup()
{
    m_store.loader().finish();
    if (m_store.loader().failed() || !m_store.platform().panels)
        return;
    const std::optional<QString> chosen = m_store.platform().panels->open(FilePanels::Kind::backupOpen);
    if (!chosen || chosen->isEmpty())
        return;
    MergeReport report;
    try {
        const QFileInfo info(*chosen);
        if (info.exists() && info.size() > static_cast<qint64>(Backup::maxBytes))
            throw HalvoError::tooLarge();
        const std::string bytes = readWhole(*chosen, static_cast<qint64>(Backup::maxBytes));
        if (bytes.size() > Backup::maxBytes)
            throw HalvoError::tooLarge();
        report = mergeBackupData(bytes);
    } catch (const std::exception &e) {
        m_store.notices().setError(std::string(e.what()));
        return;
    }
    const std::string a = std::to_string(report.added);
    const std::string i = std::to_string(report.identical);
    const std::string c = std::to_string(report.conflicts);
    m_store.notices().setNotice(m_store.preferences().english()
                                    ? "Merged: " + a + " added, " + i + " identical, " + c + " versions retained."
                                    : "合并完成：新增 " + a + "，相同保留 " + i + "，不同版本保留 " + c + "。");
}

MergeReport StoreBackups::mergeBackupData(const std::string &bytes)
{
    m_store.loader().finish();
    if (m_store.loader().failed())
        throw HalvoError::invalidBackup();
    m_store.saving().join();
    Library incoming;
    MediaMap media;
    std::vector<std::string> install;
    std::vector<SyncHistory> histories;
    MediaMap archives;
    std::vector<SyncRecovery> snapshots;
    std::optional<std::vector<Uuid>> sharedProjects;
    bool full = false;
    try {
        SyncFullBackup backup = SyncFullBackup::decode(bytes);
        full = true;
        incoming = std::move(backup.library);
        media = std::move(backup.media);
        for (const auto &[key, value] : media)
            install.push_back(key);
        histories = std::move(backup.histories);
        archives = std::move(backup.originalArchives);
        snapshots = std::move(backup.recoverySnapshots);
        sharedProjects = std::move(backup.sharedProjects);
    } catch (const std::exception &) {
        HalvoBackup backup = HalvoBackup::decode(bytes);
        incoming = std::move(backup.library);
        media = std::move(backup.media);
        for (const std::string &key : incoming.mediaKeys())
            install.push_back(key);
    }
    Library merged = m_store.library();
    const MergeReport report = Merge::apply(incoming, merged);

    if (m_store.root().isEmpty())
        throw SyncStoreError::database(StoreText::noDataFolder());
    if (!QDir().mkpath(QDir(m_store.root()).filePath(QStringLiteral("Media"))))
        throw std::runtime_error("Cannot create the media folder / 无法创建媒体文件夹");
    for (const std::string &key : install) {
        const std::optional<QString> path = m_store.media().mediaPath(key);
        const auto found = media.find(key);
        if (!path || found == media.end())
            throw HalvoError::missingMedia();
        if (!QFileInfo::exists(*path)) {
            writeAtomically(*path, found->second);
        } else if (readWhole(*path, static_cast<qint64>(Backup::maxBytes)) != found->second) {
            throw HalvoError::missingMedia();
        }
    }
    m_store.ensureDatabase();
    if (!m_store.permitsChanges(m_store.library(), merged)) {
        m_store.retainRestrictedDraft(merged, bytes);
        throw SyncStoreError::invalidSession();
    }
    m_store.database()->commitLocal(m_store.savedLibrary(), merged, bytes, histories, archives, snapshots);

    // Committed: the store's saved state follows at once, so that a later failure cannot leave
    // it behind the local store.
    m_store.saving().stop();
    m_store.checkpoint();
    m_store.replaceLibrary(merged);
    m_store.undoHistory().closeStep();
    m_store.markCommitted(merged);
    m_store.saving().clearError();
    std::optional<std::string> hintsFailure;
    if (full && sharedProjects) {
        try {
            m_store.sharing().rememberHints(std::set<Uuid>(sharedProjects->begin(), sharedProjects->end()));
        } catch (const std::exception &e) {
            hintsFailure = e.what();
        }
    }
    m_store.writeCompatibilityProjection();
    m_store.cloudLink().schedule();
    if (hintsFailure)
        m_store.notices().setError(hintsFailure); // the merge stands; only the hints were not remembered
    return report;
}

} // namespace halvo

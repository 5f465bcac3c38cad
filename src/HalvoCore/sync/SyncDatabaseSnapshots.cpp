// The library's copies beside the table: the compatibility copy "library.json" (checked against
// outside edits, written under the folder's lock, recorded) and the recovery snapshots.

#include "sync/SyncDatabaseState.h"

#include "sync/DiskStore.h"
#include "sync/Merge.h"
#include "sync/Sha256.h"
#include "sync/Sqlite.h"
#include "sync/SyncStoreError.h"

#include "model/Codec.h"
#include "model/HalvoError.h"

#include <QFileInfo>

#include <time.h>

namespace halvo {

namespace {

constexpr double snapshotInterval = 24 * 60 * 60;
constexpr int keptSnapshots = 30;

} // namespace

namespace syncdb {

std::string stampText(const std::string &hash, const FileStamp &stamp)
{
    return hash + ' ' + std::to_string(stamp.size) + ' ' + std::to_string(stamp.inode) + ' '
        + std::to_string(stamp.device) + ' ' + std::to_string(stamp.modified) + ' ' + std::to_string(stamp.changed);
}

long long coarseNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace syncdb

using namespace syncdb;

void SyncDatabase::State::verified(const QString &path, const FileStamp &stamp, const std::string &hash,
                                   long long before)
{
    if (stampOf(path) == stamp && stamp.changed < before && stamp.modified < before)
        verifiedJSON = Verified{stamp, hash};
}

std::string SyncDatabase::State::hashOf(std::string_view bytes) const
{
    const bool committed = json && !jsonHash.empty() && bytes == std::string_view(*json);
    return committed ? jsonHash : sync::sha256(bytes);
}

SyncDatabase::State::Copy SyncDatabase::State::examineCopy(const QString &path)
{
    const std::optional<std::string> recorded = transfer(copyHashKey);
    if (!recorded)
        return {};
    const std::optional<FileStamp> stamp = stampOf(path);
    if (stamp && verifiedJSON && verifiedJSON->stamp == *stamp && verifiedJSON->hash == *recorded)
        return {Copy::own, *recorded};
    const long long before = coarseNow();
    const std::optional<std::string> bytes = DiskStore::readBytes(path);
    if (!bytes)
        return {};
    std::string hash = sync::sha256(*bytes);
    if (hash != *recorded && hash != transfer(copyNextKey))
        return {Copy::outside, std::move(hash)};
    if (stamp && hash == *recorded)
        verified(path, *stamp, hash, before);
    return {Copy::own, std::move(hash)};
}

std::optional<std::string> SyncDatabase::State::ownCopy(const QString &path)
{
    Copy copy = examineCopy(path);
    if (copy.kind == Copy::outside)
        throw SyncStoreError::concurrentEdit();
    if (copy.kind == Copy::none)
        return std::nullopt;
    return std::move(copy.hash);
}

void SyncDatabase::State::announceCopy(const QString &path, const std::string &next)
{
    const std::optional<std::string> held = ownCopy(path);
    sqlite::Transaction transaction(*db);
    if (held && held != transfer(copyHashKey)) {
        setTransfer(copyHashKey, *held);
        setTransfer(copyStampKey, std::nullopt);
    }
    setTransfer(copyNextKey, next);
    transaction.commit();
}

void SyncDatabase::State::keepRecoveries(const std::vector<SyncRecovery> &snapshots)
{
    for (const SyncRecovery &snapshot : snapshots) {
        const std::string text = Codec::encode(snapshot.library);
        auto existing = db->prepare("SELECT created, reason, json FROM recovery WHERE id = ?");
        existing.bind(1, snapshot.id.text());
        if (existing.step()) {
            if (existing.real(0) != snapshot.created.seconds || existing.text(1) != snapshot.reason
                || existing.text(2) != text)
                throw SyncStoreError::archiveMismatch();
            continue;
        }
        auto insert = db->prepare("INSERT INTO recovery (id, created, reason, json) VALUES (?, ?, ?, ?)");
        insert.bind(1, snapshot.id.text()).bind(2, snapshot.created.seconds).bind(3, snapshot.reason);
        insert.bind(4, text).run();
    }
}

void SyncDatabase::State::takeSnapshotWhenDue(const Library &previous, const std::function<const std::string *()> &next)
{
    if (previous.projects.empty())
        return;
    const double now = Date::now().seconds;
    auto last = db->prepare(
        "SELECT r.created FROM own_snapshots o JOIN recovery r ON r.id = o.id ORDER BY o.seq DESC LIMIT 1");
    if (last.step() && now - last.real(0) < snapshotInterval && now >= last.real(0))
        return;
    const std::string text = libraryText();
    if (const std::string *bytes = next(); bytes && *bytes == text)
        return;
    const std::string id = Uuid::random().text();
    auto insert = db->prepare("INSERT INTO recovery (id, created, reason, json) VALUES (?, ?, ?, ?)");
    insert.bind(1, id).bind(2, now).bind(3, std::string_view(autoReason));
    insert.bind(4, text).run();
    auto own = db->prepare("INSERT INTO own_snapshots (id) VALUES (?)");
    own.bind(1, id).run();
    auto prune = db->prepare(
        "DELETE FROM recovery WHERE id IN (SELECT id FROM own_snapshots ORDER BY seq DESC LIMIT -1 OFFSET ?)");
    prune.bind(1, std::int64_t(keptSnapshots)).run();
    auto forget = db->prepare(
        "DELETE FROM own_snapshots WHERE seq IN (SELECT seq FROM own_snapshots ORDER BY seq DESC LIMIT -1 OFFSET ?)");
    forget.bind(1, std::int64_t(keptSnapshots)).run();
}

void SyncDatabase::mergeOutsideEdit()
{
    // Looked at first without the folder's lock: a file holding recorded bytes is the store's own
    // whatever runs meanwhile. One that looks edited outside may be another store's write caught
    // between its steps, so it is looked at again holding the lock that every write holds.
    if (!outsideEdit())
        return;
    const DiskStore::FolderLock folder(folderPath());
    const std::optional<std::string> bytes = outsideEdit();
    if (!bytes)
        return;
    const Library file = decodeLibrary(*bytes);
    std::lock_guard lock(m_mutex);
    const Library stored = read();
    Library merged = stored;
    Merge::apply(file, merged);
    commitLocal(stored, merged, *bytes);
    recordCopy(*bytes);
}

std::optional<std::string> SyncDatabase::outsideEdit()
{
    const std::optional<std::string> recorded = transferValue(copyHashKey);
    if (!recorded)
        return std::nullopt;
    // Unchanged since a save verified it (any write moves the change time): not read again.
    const std::optional<FileStamp> stamp = stampOf(libraryJSONPath());
    if (stamp && transferValue(copyStampKey) == stampText(*recorded, *stamp)) {
        std::lock_guard lock(m_mutex);
        m_state->verifiedJSON = State::Verified{*stamp, *recorded};
        return std::nullopt;
    }
    std::optional<std::string> bytes = DiskStore::readBytes(libraryJSONPath());
    if (!bytes)
        return std::nullopt;
    const std::string hash = sync::sha256(*bytes);
    // The store's own copy, also one placed by a save that stopped before recording it, holds
    // nothing the store lacks.
    if (hash == *recorded || hash == transferValue(copyNextKey))
        return std::nullopt;
    return bytes;
}

void SyncDatabase::checkJSONProjection()
{
    // As at the open: an own copy is known without waiting, anything else is looked at again
    // while no write of the folder runs.
    {
        std::lock_guard lock(m_mutex);
        if (m_state->examineCopy(libraryJSONPath()).kind != State::Copy::outside)
            return;
    }
    const DiskStore::FolderLock folder(folderPath());
    std::lock_guard lock(m_mutex);
    m_state->ownCopy(libraryJSONPath());
}

void SyncDatabase::writeJSONProjection(const Library &library, std::optional<std::string_view> bytes)
{
    std::string encoded;
    if (!bytes) {
        encoded = Codec::encode(library);
        bytes = encoded;
    }
    const QString path = libraryJSONPath();
    // Checking the copy, writing it and recording what was written are one step for every store
    // of the folder, in this process or another: another's write never lands between them.
    const DiskStore::FolderLock folder(folderPath());
    std::optional<DiskStore::Held> held;
    std::string hash;
    {
        std::lock_guard lock(m_mutex);
        State &s = *m_state;
        hash = s.hashOf(*bytes);
        s.announceCopy(path, hash);
        // The copy as last verified: not read again while it shows that stamp.
        if (s.verifiedJSON)
            held = DiskStore::Held{s.verifiedJSON->stamp, s.verifiedJSON->hash, hash};
    }
    DiskStore::reached(DiskStore::Step::checked);
    const DiskStore::Written written = DiskStore::write(library, path, *bytes, held ? &*held : nullptr,
                                                        folder.held() ? &folder : nullptr);
    if (written.wrote) {
        recordJSONProjection(*bytes, hash, written.stamp);
    } else {
        // An equal library was there already: its bytes are recorded as they are.
        const std::optional<std::string> file = DiskStore::readBytes(path);
        if (!file)
            throw SyncStoreError::database("library.json missing after write");
        recordCopy(*file);
    }
    DiskStore::reached(DiskStore::Step::recorded);
}

void SyncDatabase::markJSONProjection(std::string_view bytes)
{
    const DiskStore::FolderLock folder(folderPath());
    recordCopy(bytes);
}

void SyncDatabase::recordCopy(std::string_view bytes)
{
    std::string hash;
    {
        std::lock_guard lock(m_mutex);
        hash = m_state->hashOf(bytes);
    }
    recordJSONProjection(bytes, hash, std::nullopt);
}

void SyncDatabase::recordJSONProjection(std::string_view bytes, const std::string &hash,
                                        const std::optional<DiskStore::FileStamp> &written)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    // When the file holds exactly these bytes, the next check (and the next open) need not hash
    // it again: known from the write, or read back.
    s.verifiedJSON.reset();
    const QString path = libraryJSONPath();
    const std::optional<FileStamp> stamp = stampOf(path);
    if (written && stamp == written)
        s.verifiedJSON = State::Verified{*written, hash};
    else if (stamp && stamp->size == static_cast<long long>(bytes.size())) {
        try {
            const long long before = coarseNow();
            const std::optional<std::string> file = DiskStore::readBytes(path);
            if (file && *file == bytes)
                s.verified(path, *stamp, hash, before);
        } catch (const SyncStoreError &) {
        }
    }
    std::optional<std::string> verified;
    if (s.verifiedJSON)
        verified = stampText(hash, s.verifiedJSON->stamp);
    sqlite::Transaction transaction(*s.db);
    s.setTransfer(copyHashKey, hash);
    s.setTransfer(copyStampKey, verified);
    s.setTransfer(copyNextKey, std::nullopt);
    transaction.commit();
}

void SyncDatabase::retainDraft(const Library &library, const std::string &reason,
                               const std::optional<std::string> &originalBackup)
{
    std::lock_guard lock(m_mutex);
    State &s = *m_state;
    const std::string text = Codec::encode(library);
    sqlite::Transaction transaction(*s.db);
    auto insert = s.db->prepare("INSERT INTO recovery (id, created, reason, json) VALUES (?, ?, ?, ?)");
    insert.bind(1, Uuid::random().text()).bind(2, Date::now().seconds).bind(3, reason).bind(4, text).run();
    if (originalBackup) {
        const std::string key = sync::sha256(*originalBackup);
        auto keep = s.db->prepare("INSERT OR IGNORE INTO archives (key, bytes) VALUES (?, ?)");
        keep.bind(1, key).bindBlob(2, *originalBackup).run();
    }
    transaction.commit();
}

std::vector<SyncRecovery> SyncDatabase::recoverySnapshots()
{
    std::lock_guard lock(m_mutex);
    std::vector<SyncRecovery> out;
    auto statement = m_state->db->prepare("SELECT id, created, reason, json FROM recovery ORDER BY created, id");
    while (statement.step()) {
        auto id = Uuid::parse(statement.text(0));
        if (!id)
            throw SyncStoreError::archiveMismatch();
        try {
            out.push_back({*id, Codec::decode<Library>(statement.text(3)), std::string(statement.text(2)),
                           Date{statement.real(1)}});
        } catch (const DecodingError &) {
            throw SyncStoreError::archiveMismatch();
        }
    }
    return out;
}

} // namespace halvo

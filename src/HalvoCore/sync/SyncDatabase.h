#pragma once

#include "sync/DiskStore.h"
#include "sync/SharedProjects.h"
#include "sync/SyncTypes.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

namespace sqlite {
class Connection;
}

// One not-yet-uploaded operation: its stored text (pushed unchanged) and its id.
struct PendingOperation {
    std::string text;
    Uuid id;
    friend bool operator==(const PendingOperation &, const PendingOperation &) = default;
};

// The local store of one data folder: "halvo-store.sqlite" holding the library, the operation
// logs and the key/value state (docs/store-schema.md). Every call is serialised on one recursive
// lock; every change runs in one immediate transaction and stores nothing when it fails.
// Accounts are UUID texts, compared lower-cased.
class SyncDatabase {
public:
    static constexpr const char *fileName = "halvo-store.sqlite";
    static constexpr const char *libraryFileName = "library.json";
    static constexpr std::size_t maxPendingBytes = 200'000'000;

    // Opens the store of the folder, creating folder and file when missing. On first use an
    // existing "library.json" is taken over; an outside edit of it since the last compatibility
    // write is merged in. Throws SyncStoreError, HalvoError or DecodingError.
    explicit SyncDatabase(const QString &root);
    ~SyncDatabase();
    SyncDatabase(const SyncDatabase &) = delete;
    SyncDatabase &operator=(const SyncDatabase &) = delete;

    const QString &root() const { return m_root; }
    QString libraryJSONPath() const;
    Uuid deviceID() const;
    std::int64_t revision();
    std::optional<std::string> boundAccount();

    Library read();
    // The stored library's canonical bytes (Codec::encode of read()), shared rather than copied:
    // what a save hands on to DiskStore::write so that the library is encoded once.
    std::shared_ptr<const std::string> readEncoded();
    // Gives back the connection's cached pages that no statement holds (after a whole read).
    void releaseMemory();

    void commitLocal(const Library &expected, const Library &value,
                     const std::optional<std::string> &originalBackup = std::nullopt,
                     const std::vector<SyncHistory> &histories = {},
                     const std::map<std::string, std::string> &originalArchives = {},
                     const std::vector<SyncRecovery> &recoverySnapshots = {});
    void retainDraft(const Library &library, const std::string &reason,
                     const std::optional<std::string> &originalBackup = std::nullopt);

    std::optional<std::string> transferValue(std::string_view key);
    void setTransferValue(std::string_view key, const std::optional<std::string> &value);

    // The compatibility copy "library.json": refused with concurrentEdit when it holds neither
    // the bytes last recorded nor those of an own write whose record failed (an outside edit).
    void checkJSONProjection();
    // Checks the copy, records the hash of the bytes about to be written, writes `library`
    // (`bytes`, its canonical encoding, when at hand) through DiskStore::write and records what
    // the file then holds, all holding the folder's lock (DiskStore::FolderLock), so that the
    // saves of several stores of one folder, in any processes, follow one another whole.
    void writeJSONProjection(const Library &library, std::optional<std::string_view> bytes = std::nullopt);
    // Records `bytes` as what the copy holds.
    void markJSONProjection(std::string_view bytes);

    std::vector<SyncHistory> histories(); // ascending account
    std::map<std::string, std::string> originalArchives(); // key -> bytes
    std::vector<SyncRecovery> recoverySnapshots(); // by creation time, then id

    std::vector<SyncOperation> operations(std::string_view account); // log order
    // SyncGraph::project of the account's whole log.
    SyncProjection projection(std::string_view account);
    // The conflicts of that projection, remembered until the log changes.
    std::vector<SyncConflict> conflicts(std::string_view account);
    std::int64_t cursor(std::string_view account);

    // Binds the folder to the account (invalidSession when bound to another) and seeds the log
    // with operations creating the current records of the given projects.
    void enable(std::string_view account, const std::set<Uuid> &projects);

    SyncProjection accept(std::string_view account, const std::vector<SyncOperation> &incoming, std::int64_t cursor,
                          const Library &expected);
    // An empty account means the bound account.
    SyncProjection resolve(std::string_view account, const SyncConflict &conflict, const SyncValue &value);

    // Oldest pending operations in log order; limit clamped to 1...500.
    std::vector<PendingOperation> pending(std::string_view account, int limit);
    // Pending operations the account may upload: library records always, a project deletion
    // where canDelete, the rest where canEdit, none of an excluded project; by record depth,
    // then log order; limit clamped to 1...500; operations whose ids are in `skipping` are left
    // out. Throws HalvoError::tooLarge when the texts read exceed maxPendingBytes.
    std::vector<PendingOperation> pendingWritable(std::string_view account,
                                                  const std::vector<SharedProjectAccess> &access,
                                                  const std::set<Uuid> &hints, const std::set<Uuid> &excluding,
                                                  int limit, const std::set<Uuid> &skipping = {});
    void acknowledge(std::string_view account, const std::vector<Uuid> &ids);

private:
    void mergeOutsideEdit();
    // The bytes of "library.json" when they are an edit outside the program (not sure unless the
    // folder's lock is held); nothing without a file or a record, or for the store's own copy.
    std::optional<std::string> outsideEdit();
    QString folderPath() const;
    // markJSONProjection, the folder's lock already held.
    void recordCopy(std::string_view bytes);
    // Records `bytes` (SHA-256 `hash`) as what the copy holds; `written`: the file's stamp when
    // the write showed it holds exactly them.
    void recordJSONProjection(std::string_view bytes, const std::string &hash,
                              const std::optional<DiskStore::FileStamp> &written);

    struct State;
    QString m_root;
    std::recursive_mutex m_mutex;
    std::unique_ptr<State> m_state;
};

} // namespace halvo

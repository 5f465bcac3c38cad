#pragma once

#include "sync/SyncTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

// Media and archives by key; values are raw bytes.
using MediaMap = std::map<std::string, std::string>;

namespace Backup {

inline constexpr std::string_view format = "ZurireHalvoBackup";
inline constexpr std::size_t maxBytes = 200'000'000;
inline constexpr std::size_t maxMediaBytes = 100'000'000;

// Lower-case hex SHA-256 of every entry, by key.
std::map<std::string, std::string> checksums(const MediaMap &media);
// Media to put into a backup: every key a media key naming the SHA-256 of its bytes and at most
// maxMediaBytes in total; else HalvoError::missingMedia.
void checkMedia(const MediaMap &media);
// HalvoError::tooLarge when the encoded backup exceeds maxBytes.
void checkSize(std::string_view encoded);

} // namespace Backup

// The compatible backup (version 1): the library and its media (docs/backup-format.md).
struct HalvoBackup {
    static constexpr std::int64_t formatVersion = 1;

    Library library;
    MediaMap media;
    std::map<std::string, std::string> checksums;

    static HalvoBackup make(Library library, MediaMap media);

    std::string encode() const;
    // Throws HalvoError: tooLarge above Backup::maxBytes, invalidBackup for a broken document,
    // wrong format or version, an invalid library or a bad key, missingMedia for a checksum that
    // does not match or a referenced media key without media.
    static HalvoBackup decode(std::string_view bytes);

    friend bool operator==(const HalvoBackup &, const HalvoBackup &) = default;
};

// The full backup (version 2): adds the local store's logs, retained originals and snapshots.
struct SyncFullBackup {
    static constexpr std::int64_t formatVersion = 2;

    Library library;
    MediaMap media;
    std::map<std::string, std::string> checksums;
    std::vector<SyncHistory> histories;
    MediaMap originalArchives;
    std::vector<SyncRecovery> recoverySnapshots;
    std::optional<std::vector<Uuid>> sharedProjects; // ascending, unique

    static SyncFullBackup make(Library library, MediaMap media, std::vector<SyncHistory> histories,
                               MediaMap originalArchives, std::vector<SyncRecovery> recoverySnapshots,
                               std::optional<std::vector<Uuid>> sharedProjects);

    std::string encode() const;
    // As HalvoBackup::decode for version 2; operations are read strictly and their media keys
    // checked, archive keys must be the SHA-256 of their bytes.
    static SyncFullBackup decode(std::string_view bytes);

    friend bool operator==(const SyncFullBackup &, const SyncFullBackup &) = default;
};

} // namespace halvo

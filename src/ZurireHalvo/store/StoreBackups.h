#pragma once

#ifndef Q_MOC_RUN
#include "sync/Merge.h"
#endif

#include <QDateTime>
#include <QString>

#include <string>

namespace halvo {

class HalvoStore;

// Backups of one store's data folder: the menu's export and import through the file panels
// (they report through the store's error and notice), and the bytes they write and merge. A
// merge commits through the store's commit path like any other change. The store owns it.
class StoreBackups {
public:
    explicit StoreBackups(HalvoStore &store) : m_store(store) { }

    void exportBackup(bool full);
    void importBackup();
    std::string makeBackupData(bool full); // throws
    MergeReport mergeBackupData(const std::string &bytes); // throws
    // "ZurireHalvo-<UTC date>.plovo"
    static QString backupFileName(const QDateTime &now);

private:
    HalvoStore &m_store;
};

} // namespace halvo

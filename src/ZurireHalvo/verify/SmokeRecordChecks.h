#pragma once

#include "model/Records.h"

#include <QString>

#include <memory>
#include <string>

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// The smoke run's production: its store, open on the scratch folder, and the records the later
// checks read again.
struct SmokeProduction {
    QString folder;
    std::unique_ptr<HalvoStore> store;
    Uuid project;
    Uuid act;
    Uuid shot;
    Uuid take; // the first take, the one with the paragraph note
    std::string note;

    SmokeProduction();
    SmokeProduction(SmokeProduction &&) noexcept;
    SmokeProduction &operator=(SmokeProduction &&) noexcept;
    ~SmokeProduction();
};

// References, saving and reopening, take creation, backups and merging, on one small
// production built through the store in `folder` (created when missing).
struct SmokeRecordChecks {
    static SmokeProduction run(const QString &folder);
    // A backup of `library` reads back equal, and a copy whose first take's notes differ merges
    // into it with one conflict.
    static void backupAndMerge(const Library &library);
};

} // namespace halvo::verify

#pragma once

#include "callsheet/CallSheetPeopleSync.h"
#include "documents/CallSheetDocument.h"

#include <QString>

#include <functional>
#include <string>

namespace halvo::verify {

// The program code the people and contact checks drive beyond the store: the call-sheet PDF, the
// sheet's people sync inside an edit, and a look at each data folder just before a store opens it.
struct PeopleContactCode {
    std::function<std::string(const Project &, const CallSheet &, bool english)> render = CallSheetDocument::render;
    std::function<CallSheetSyncResult(CallSheet &, const Project &, bool english)> syncPeople = syncProjectPeople;
    std::function<void(const QString &folder)> beforeOpen = [](const QString &) {};
};

// Contact details of a project's director, staff and cast through save, reopen, both backup kinds
// and both PDF languages; then the people rows of a call sheet kept in step with the project (a
// legacy duplicate merged, repeat syncs quiet, removals saved and undoable, viewers never
// changed). Works in throw-away folders under the temporary folder, removed on every way out;
// writes its PDFs to ZURIRE_HALVO_VERIFY_DIR only when that is set. A broken expectation throws a
// DomainFailure, domain "PeopleContacts" for the contact checks and "PeopleSyncRoles" for the
// reconciliation, code 1.
struct PeopleContactVerification {
    static void run();
    static void run(const PeopleContactCode &code);
};

} // namespace halvo::verify

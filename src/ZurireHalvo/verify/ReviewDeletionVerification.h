#pragma once

#include "Failure.h"

#include "sync/RecordRemoval.h"
#include "sync/SyncTypes.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// A throw-away store holding a demo production bound to a synthetic sync account, with
// unresolved version differences between two devices.
struct SyncReviewFixture {
    // A store on `root`; one whose library already holds a project is returned as it is.
    static std::unique_ptr<HalvoStore> make(const QString &root); // throws
};

// Offline resolution of a version difference, guarded deletion with durable reopen, tombstones
// and undo, refusal of a stale deletion plan and of deletions in a read-only project.
struct ReviewDeletionVerification {
    // The broken guarantee of this run, a type of its own printed as the others are.
    class Failure : public verify::Failure {
    public:
        using verify::Failure::Failure;
    };

    // How the run reaches the store; `store()` calls the store's own operations.
    struct Steps {
        std::function<void(HalvoStore &, const SyncConflict &, const SyncValue &)> resolve;
        std::function<bool(HalvoStore &, const RecordRemoval &)> remove;
        std::function<void(HalvoStore &)> undo;

        static Steps store();
    };

    static void run();
    // The same checks through the given steps.
    static void runWith(const Steps &steps);
};

} // namespace halvo::verify

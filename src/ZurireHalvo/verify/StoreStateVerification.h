#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// The store's saving guarantees on four throw-away data folders below one folder: structural
// undo keeps later edits, clean forced saves write nothing, a missing library file comes back,
// backup merges keep unsaved text and repeat without change, a rejected backup changes nothing,
// a blocked data folder fails visibly and recovers, an unreadable library is never overwritten.
struct StoreStateVerification {
    // Called with the row's store just before the row's checked call or reading, so that tests
    // can break the guarantee the row states.
    using BeforeRow = std::function<void(int row, HalvoStore &store)>;

    // What the run throws when bytes that are no backup were merged without complaint.
    struct RejectionMissing : std::runtime_error {
        RejectionMissing() : std::runtime_error("Error Domain=Expected rejected import Code=1 \"(null)\"") { }
    };

    static void run(const QString &root, const BeforeRow &beforeRow = {});
};

} // namespace halvo::verify

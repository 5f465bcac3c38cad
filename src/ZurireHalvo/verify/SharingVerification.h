#pragma once

#include "model/Uuid.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// One shared project moves from viewer to editor to owner on a throw-away store: a viewer's
// edit is kept only as a recovery draft, a viewer creates and deletes nothing, the role
// survives a restart and is named in a full backup, an editor's edit is saved, and only the
// owner deletes the project.
struct SharingVerification {
    // How the run reaches the store; `store()` calls the store's own operations.
    struct Steps {
        using WriteDescription = std::function<void(HalvoStore &, const Uuid &project, const Uuid &act,
                                                    const Uuid &shot, const std::string &description)>;
        WriteDescription writeDescription;
        std::function<void(HalvoStore &, const Uuid &project)> deleteProject;
        std::function<std::unique_ptr<HalvoStore>(const QString &root)> reopen;

        static Steps store();
    };

    static void run();
    static void run(const Steps &steps);
};

} // namespace halvo::verify

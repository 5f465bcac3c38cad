#pragma once

#include <QString>

#include <functional>

namespace halvo {
class HalvoStore;
}

namespace halvo::verify {

// Signing in with a second account opens a separate, empty library space; saving there leaves
// the first space's library file alone; signing back in returns to the first space unchanged.
// Uses synthetic sessions that no service ever sees.
struct AccountSpaceVerification {
    // Called with the store just before the checks of a numbered step, so that tests can break
    // the guarantee the step states.
    using BeforeStep = std::function<void(int step, HalvoStore &store)>;

    static void run(const QString &root, const BeforeStep &beforeStep = {});
};

} // namespace halvo::verify

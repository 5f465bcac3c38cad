#pragma once

#include "store/CreationGate.h"

#include <functional>

namespace halvo::verify {

// The creation gate lets the first creation through at once, holds back a burst of repeats,
// never holds back another target or kind, and lets the next creation through after a pause.
struct InteractionVerification {
    using Accept = std::function<bool(const HalvoCreationAction &, double time, double interval)>;

    // Checks a new creation gate, at fixed times.
    static void run();
    // The same checks on any gate's accept.
    static void run(const Accept &accept);
};

} // namespace halvo::verify

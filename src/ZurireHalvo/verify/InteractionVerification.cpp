#include "InteractionVerification.h"

#include "RunSupport.h"

#include <cstdio>

namespace halvo::verify {

void InteractionVerification::run(const Accept &accept)
{
    using Kind = HalvoCreationAction::Kind;
    constexpr double interval = 0.5;
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    const auto takeOfA = HalvoCreationAction::in(Kind::take, a);

    check(accept(takeOfA, 0, interval), "First creation was delayed");
    for (int attempt = 1; attempt <= 10; ++attempt)
        check(!accept(takeOfA, attempt / 10.0, interval), "Rapid input created a second record");
    check(accept(HalvoCreationAction::in(Kind::take, b), 1.1, interval), "Another shot was blocked");
    check(accept(HalvoCreationAction::in(Kind::cast, a), 1.1, interval), "Unrelated action was blocked");
    check(accept(takeOfA, 1.6, interval), "Intentional next take was blocked");
    check(!accept(takeOfA, 1.61, interval), "Gate reset after accepting the next take");
    std::printf("PASS: immediate first creation, repeated-input suppression, independent targets and retry\n");
    std::fflush(stdout);
}

void InteractionVerification::run()
{
    HalvoCreationGate gate;
    run([&gate](const HalvoCreationAction &action, double time, double interval) {
        return gate.accept(action, time, interval);
    });
}

} // namespace halvo::verify

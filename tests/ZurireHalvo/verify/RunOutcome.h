#pragma once

#include "Verification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace halvo::test {

// What a verification run printed, and the guarantee it found broken (empty when it passed).
struct RunOutcome {
    std::string output;
    std::string failure;
};

inline RunOutcome outcomeOf(const std::function<void()> &run)
{
    RunOutcome outcome;
    testing::internal::CaptureStdout();
    try {
        run();
    } catch (const verify::Failure &broken) {
        outcome.failure = broken.text();
    }
    outcome.output = testing::internal::GetCapturedStdout();
    return outcome;
}

} // namespace halvo::test

#include "InteractionVerification.h"
#include "RunOutcome.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using halvo::HalvoCreationAction;
using halvo::HalvoCreationGate;
using halvo::verify::InteractionVerification;

namespace {

halvo::test::RunOutcome runOn(const InteractionVerification::Accept &accept)
{
    return halvo::test::outcomeOf([&] { InteractionVerification::run(accept); });
}

// A gate that remembers one time per key the given function makes of an action.
template <typename Key>
InteractionVerification::Accept keyedGate(Key key, bool renewOnRefusal = true, double window = -1)
{
    auto times = std::make_shared<std::map<decltype(key(HalvoCreationAction())), double>>();
    return [=](const HalvoCreationAction &action, double time, double interval) {
        const double held = window < 0 ? interval : window;
        const auto found = times->find(key(action));
        const bool repeated = found != times->end() && time - found->second < held;
        if (!repeated || renewOnRefusal)
            (*times)[key(action)] = time;
        return !repeated;
    };
}

} // namespace

TEST(CreationGateRun, TheStoreGatePasses)
{
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(InteractionVerification::run());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PASS: immediate first creation, repeated-input suppression, independent targets and retry\n");
}

TEST(CreationGateRun, AGateThatBreaksTheRuleFailsWithIt)
{
    auto whole = [](const HalvoCreationAction &a) { return std::pair(int(a.kind), a.place.text()); };
    HalvoCreationGate forgetful; // forgets everything once it lets an action through
    const struct {
        const char *name;
        InteractionVerification::Accept accept;
        const char *failure;
    } cases[] = {
        {"a sound gate written apart", keyedGate(whole), ""},
        {"everything is refused", [](const HalvoCreationAction &, double, double) { return false; },
         "First creation was delayed"},
        {"refused repeats do not renew the time", keyedGate(whole, false), "Rapid input created a second record"},
        {"one time per kind", keyedGate([](const HalvoCreationAction &a) { return int(a.kind); }),
         "Another shot was blocked"},
        {"one time per place", keyedGate([](const HalvoCreationAction &a) { return a.place.text(); }),
         "Unrelated action was blocked"},
        {"a longer hold than asked", keyedGate(whole, true, 0.7), "Intentional next take was blocked"},
        {"accepting clears the memory",
         [&forgetful](const HalvoCreationAction &action, double time, double interval) {
             const bool accepted = forgetful.accept(action, time, interval);
             if (accepted && time > 1.5)
                 forgetful.attempts.clear();
             return accepted;
         },
         "Gate reset after accepting the next take"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [output, failure] = runOn(c.accept);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(output.empty(), *c.failure != '\0') << output;
    }
}

#include "CalendarFixture.h"

namespace halvo::cal::test {

namespace {
// Sets the computer's zone before any fixture is built (fixtures read wall times when built).
class ZoneEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("TZ", testZone(), 1);
        tzset();
    }
};

const auto *const zoneEnvironment = ::testing::AddGlobalTestEnvironment(new ZoneEnvironment);
} // namespace

} // namespace halvo::cal::test

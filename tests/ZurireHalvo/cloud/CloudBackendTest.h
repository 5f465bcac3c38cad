#pragma once

// The fixture of every test that talks to the development backend: one fresh backend per test,
// started before the body runs; the test fails at once when it does not come up.

#include "CloudTestSupport.h"

#include <gtest/gtest.h>

namespace halvo::test {

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.ok()) << "the development backend did not start"; }

    DevBackend backend;
};

} // namespace halvo::test

#pragma once

// The fixture of every test that talks to the development backend: one fresh backend per test,
// started before the body runs; the test fails at once when it does not come up.

#include "CloudTestSupport.h"

#include <gtest/gtest.h>

namespace halvo::test {

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.ok()) << "the development backend did not start"; }

    // `owner` signs up with `project` in its library, syncs and publishes it; `shared` is the
    // shared project's id. Call under ASSERT_NO_FATAL_FAILURE.
    void publishAsOwner(Space &owner, const Project &project, const char *name, Uuid &shared)
    {
        owner.store->edit([&](Library &l) { l.projects.push_back(project); });
        owner.signIn(uniqueEmail(name), password, true);
        owner.run();
        ASSERT_EQ(owner.store->state, QStringLiteral("synced")) << owner.store->detail.toStdString();
        owner.sync->publishProject(project.id);
        ASSERT_EQ(owner.store->access.size(), 1u);
        shared = owner.store->access[0].sharedID;
    }

    DevBackend backend;
};

} // namespace halvo::test

#pragma once

#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include "model/HalvoError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace halvo::synctest {

inline const std::string account = "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d";
inline const std::string otherAccount = "11111111-2222-4333-8444-555555555555";

template <class Error, class Case>
void expectError(const std::function<void()> &call, Case expected)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_EQ(error.errorCase(), expected) << error.what();
    }
}

inline void expectStoreError(const std::function<void()> &call, SyncStoreError::Case expected)
{
    expectError<SyncStoreError>(call, expected);
}

inline std::set<Uuid> ids(const Library &library)
{
    std::set<Uuid> out;
    for (const Project &p : library.projects)
        out.insert(p.id);
    return out;
}

} // namespace halvo::synctest

#pragma once

#include "Failure.h"
#include "ReviewDeletionVerification.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace halvo::verify {

// The smoke run: the step verifications that exist, then its own store, backup, merge and PDF
// checks in a scratch folder that is removed on every way out.
struct Smoke {
    static void run();
    // ZURIRE_HALVO_VERIFY_DIR, else "ZurireHalvo-Verification" in the per-user private place
    // (privateRunFolder: made 0700 when missing, std::runtime_error when it is not private).
    static QString artifactFolder();
    // Store saving and load guarantees, on throw-away stores below root.
    static void verifyStoreState(const QString &root);
    // Separate library spaces per account, on throw-away stores below root.
    static void verifyAccountSpaces(const QString &root);
};

// The end-to-end sync run against the configured backend: three throw-away stores and a second
// client of another kind, on the session the demo folder keeps in the keychain. Throws on failure.
struct LiveSyncVerification {
    static void run();
};

} // namespace halvo::verify

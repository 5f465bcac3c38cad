#include "CommandLine.h"

#include <cstdio>
#include <exception>

namespace halvo::shell {

StartMode startMode(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--verify-review-deletion")))
        return StartMode::verifyReviewDeletion;
    if (arguments.contains(QStringLiteral("--verify")))
        return StartMode::verify;
    return StartMode::interactive;
}

bool wantsLiveSync(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--verify-live-sync"));
}

bool isVerificationRun(const QStringList &arguments)
{
    return startMode(arguments) != StartMode::interactive || wantsLiveSync(arguments);
}

int runVerification(StartMode mode, const VerificationRuns &runs)
{
    const bool review = mode == StartMode::verifyReviewDeletion;
    try {
        if (review) {
            runs.reviewDeletion();
        } else {
            runs.smoke();
            std::fputs("PASS: persistence, independent records, bilingual PDF export, merge "
                       "validation\n",
                       stdout);
        }
        std::fflush(stdout);
        return 0;
    } catch (const std::exception &error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s%s\n",
                     review ? "Review/deletion verification failed: " : "Verification failed: ",
                     error.what());
        return 1;
    }
}

} // namespace halvo::shell

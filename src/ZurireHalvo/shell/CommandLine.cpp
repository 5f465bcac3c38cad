#include "CommandLine.h"

#include <cstdio>
#include <exception>

#ifndef HALVO_VERSION
#define HALVO_VERSION ""
#endif

namespace halvo::shell {

std::optional<std::string> informationText(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--help")))
        return "Usage: ZurireHalvo [option]\n"
               "\n"
               "Plans and logs film shoots. Without an option the window opens on the data folder:\n"
               "ZURIRE_HALVO_DATA_DIR when set, else ZurireHalvo in the user's data location.\n"
               "\n"
               "Options:\n"
               "  --help                    print this text and exit\n"
               "  --version                 print the version and exit\n"
               "\n"
               "Verification modes:\n"
               "  --verify                  check persistence, independent records, bilingual PDF\n"
               "                            export and merge validation, then exit (no window)\n"
               "  --verify-review-deletion  check deletion, cascades, reopening, tombstones, undo,\n"
               "                            stale review and read-only protection, then exit (no\n"
               "                            window); wins over --verify\n"
               "  --verify-live-sync        open the window, run an end-to-end sync check against\n"
               "                            the configured backend, then exit\n"
               "\n"
               "An option is a whole argument; other arguments are ignored. The exit status is 0,\n"
               "or 1 when a verification fails.\n";
    if (arguments.contains(QStringLiteral("--version")))
        return std::string("Zurire Halvo ") + (*HALVO_VERSION ? HALVO_VERSION : "development") + "\n";
    return std::nullopt;
}

StartMode startMode(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--verify-review-deletion")))
        return StartMode::verifyReviewDeletion;
    if (arguments.contains(QStringLiteral("--verify")))
        return StartMode::verify;
    return StartMode::interactive;
}

bool wantsLiveSync(const QStringList &arguments) { return arguments.contains(QStringLiteral("--verify-live-sync")); }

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
                     review ? "Review/deletion verification failed: " : "Verification failed: ", error.what());
        return 1;
    }
}

} // namespace halvo::shell

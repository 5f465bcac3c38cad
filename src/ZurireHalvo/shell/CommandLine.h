#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace halvo::shell {

// What the process was started for. Options match whole arguments only, case-sensitively;
// "--verify-review-deletion" wins over "--verify".
enum class StartMode { interactive, verify, verifyReviewDeletion };
StartMode startMode(const QStringList &arguments);
bool wantsLiveSync(const QStringList &arguments);
bool isVerificationRun(const QStringList &arguments); // any of the three options

// What "--help" (the usage) or else "--version" asks the program to print before it exits with
// status 0; nothing without either. They win over every other option.
std::optional<std::string> informationText(const QStringList &arguments);

// The verification runs as the entry calls them; each throws on a broken guarantee.
struct VerificationRuns {
    std::function<void()> smoke;
    std::function<void()> reviewDeletion;
};

// Runs the mode's verification, prints its final PASS or failure line and answers the exit
// status (0 or 1). Only for the two non-interactive modes.
int runVerification(StartMode mode, const VerificationRuns &runs);

} // namespace halvo::shell

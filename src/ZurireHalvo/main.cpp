#include "ShellApp.h"
#include "Verification.h"

int main(int argc, char **argv)
{
    return halvo::shell::runApplication(argc, argv,
                                        {{halvo::verify::Smoke::run, halvo::verify::ReviewDeletionVerification::run},
                                         halvo::verify::LiveSyncVerification::run});
}

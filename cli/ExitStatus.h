// The exit statuses of the command-line program.
#pragma once

#include "core/Outcome.h"

namespace sqlc::cli {

enum ExitStatus : int {
    kExitSuccess = 0,      // the work was done
    kExitFailure = 1,      // connect, statement, script, validation, file or export failed
    kExitUsage = 2,        // the command line or a required input is wrong
    kExitHangUp = 129,     // stopped by SIGHUP
    kExitInterrupt = 130,  // stopped by SIGINT (Ctrl+C)
    kExitTerminate = 143,  // stopped by SIGTERM
};

// The status a command's outcome gives. A cancelled command is one the user
// interrupted with Ctrl+C.
inline int exitStatusFor(core::Outcome outcome) {
    switch (outcome) {
        case core::Outcome::done:
            return kExitSuccess;
        case core::Outcome::missingInput:
            return kExitUsage;
        case core::Outcome::cancelled:
            return kExitInterrupt;
        case core::Outcome::connectFailed:
        case core::Outcome::statementFailed:
        case core::Outcome::invalidScript:
            break;
    }
    return kExitFailure;
}

}  // namespace sqlc::cli

// The exit statuses of the command-line program.
#pragma once

namespace sqlc::cli {

enum ExitStatus : int {
    kExitSuccess = 0,  // the work was done
    kExitFailure = 1,  // connect, statement, script, validation, file or export failed
    kExitUsage = 2,    // the command line or a required input is wrong
};

}  // namespace sqlc::cli

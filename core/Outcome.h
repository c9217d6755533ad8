// What a command came to, for the front ends to act on (exit status, status
// line) without looking at the message texts the command showed.
#pragma once

namespace sqlc::core {

enum class Outcome {
    done,             // the command ran to its end
    missingInput,     // an input check failed before any work
    connectFailed,    // the database could not be opened
    statementFailed,  // the server or the platform refused a statement
    invalidScript,    // validation found the script invalid; nothing ran
    cancelled,        // the user stopped the command
};

}  // namespace sqlc::core

// Programs run from a test through the shell: their standard output and exit
// status, and the independent readers of tests/readers (Debian's python3).
#pragma once

#include <cstdio>
#include <string>

namespace sqlc::testsupport {

struct CommandResult {
    int status = -1;  // as pclose gives it; -1 when the shell could not start
    std::string out;  // standard output, as bytes
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return result;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) result.out.append(buf, n);
    result.status = ::pclose(p);
    return result;
}

// The standard output of a command; a failing command adds its status to the
// text so that a comparison shows it.
inline std::string shellOutput(const std::string& command) {
    CommandResult r = runCommand(command);
    if (r.status != 0) r.out += "(exit status " + std::to_string(r.status) + ")";
    return r.out;
}

// A path or word in single quotes for the shell (no single quote inside).
inline std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The path of a file in tests/readers.
inline std::string readerFile(const std::string& name) {
    return std::string(SQLC_SOURCE_DIR) + "/tests/readers/" + name;
}

// The command that runs a Python reader of tests/readers with the given
// arguments (already quoted where needed).
inline std::string readerCommand(const std::string& script, const std::string& args) {
    return "/usr/bin/python3 " + quoted(readerFile(script)) + " " + args;
}

// Runs a Python reader; its standard output, with the exit status added when
// it fails.
inline std::string runReader(const std::string& script, const std::string& args) {
    return shellOutput(readerCommand(script, args));
}

}  // namespace sqlc::testsupport

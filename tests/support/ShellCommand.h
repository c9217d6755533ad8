// Runs a shell command from a test and returns its standard output; a failing
// command adds its status to the text so that a comparison shows it.
#pragma once

#include <cstdio>
#include <string>

namespace sqlc::testsupport {

inline std::string shellOutput(const std::string& command) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return "(popen failed)";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = ::pclose(p);
    if (status != 0) out += "(exit status " + std::to_string(status) + ")";
    return out;
}

}  // namespace sqlc::testsupport

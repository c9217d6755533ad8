// Runs the built sqlcalistir-cli as a separate process: arguments as bytes,
// standard input from a string, standard output and error captured, the exit
// status returned. The child runs in the C locale so that number texts are
// the same everywhere.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace sqlc::clitest {

struct CliResult {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;  // standard output, as bytes
    std::string err;  // standard error, as bytes
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The text a number shows in the session the test runs in: the C form, or
// the Turkish one (comma for decimals, dot for thousands) in a Turkish run.
inline std::string sessionText(const std::string& inC, const std::string& inTurkish) {
    const char* testLocale = std::getenv("SQLC_TEST_LOCALE");
    return testLocale && std::string(testLocale).rfind("tr_TR", 0) == 0 ? inTurkish : inC;
}

// The environment of this process with LC_ALL set to the locale the test
// runs in (SQLC_TEST_LOCALE, "C" when unset) and the extra NAME=value entries
// (replacing entries of the same names).
inline std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> names{"LC_ALL"};
    for (const auto& e : extra) names.push_back(e.substr(0, e.find('=')));
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        const std::string entry = *p;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& n : names) replaced = replaced || n == name;
        if (!replaced) env.push_back(entry);
    }
    const char* testLocale = std::getenv("SQLC_TEST_LOCALE");
    env.push_back(std::string("LC_ALL=") + (testLocale && *testLocale ? testLocale : "C"));
    for (const auto& e : extra) env.push_back(e);
    return env;
}

// Runs the program with args; `workFolder` holds the files for the standard
// streams.
inline CliResult runCli(const std::vector<std::string>& args,
                        const std::filesystem::path& workFolder, const std::string& input = {},
                        const std::vector<std::string>& extraEnv = {}) {
    const auto inFile = workFolder / "cli-stdin";
    const auto outFile = workFolder / "cli-stdout";
    const auto errFile = workFolder / "cli-stderr";
    writeBytes(inFile, input);

    std::vector<std::string> argStore{SQLC_CLI_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = childEnvironment(extraEnv);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, SQLC_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(rc));
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    CliResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = readBytes(outFile);
    result.err = readBytes(errFile);
    return result;
}

}  // namespace sqlc::clitest

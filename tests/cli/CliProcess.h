// Runs the built sqlcalistir-cli as a separate process: arguments as bytes,
// standard input from a string, standard output and error captured, the exit
// status returned. The child runs in the C locale so that number texts are
// the same everywhere (a test may give another LC_ALL). CliChild keeps the
// process running, its standard output on a pipe, for tests that send it
// signals or close the pipe early.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Files.h"

extern char** environ;

namespace sqlc::clitest {

struct CliResult {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;  // standard output, as bytes
    std::string err;  // standard error, as bytes
};

using testsupport::readFile;
using testsupport::writeFile;

// The text a number shows in the session the test runs in: the C form, or
// the Turkish one (comma for decimals, dot for thousands) in a Turkish run.
inline std::string sessionText(const std::string& inC, const std::string& inTurkish) {
    const char* testLocale = std::getenv("SQLC_TEST_LOCALE");
    return testLocale && std::string(testLocale).rfind("tr_TR", 0) == 0 ? inTurkish : inC;
}

// The environment of this process with LC_ALL set to the locale the test
// runs in (SQLC_TEST_LOCALE, "C" when unset) and the extra NAME=value entries
// (replacing entries of the same names, LC_ALL too).
inline std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> names;
    for (const auto& e : extra) names.push_back(e.substr(0, e.find('=')));
    bool localeGiven = false;
    for (const auto& n : names) localeGiven = localeGiven || n == "LC_ALL";
    names.push_back("LC_ALL");
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        const std::string entry = *p;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& n : names) replaced = replaced || n == name;
        if (!replaced) env.push_back(entry);
    }
    const char* testLocale = std::getenv("SQLC_TEST_LOCALE");
    if (!localeGiven)
        env.push_back(std::string("LC_ALL=") + (testLocale && *testLocale ? testLocale : "C"));
    for (const auto& e : extra) env.push_back(e);
    return env;
}

// The argument and environment vectors of a child, kept alive with it.
struct ChildArguments {
    ChildArguments(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
        : argStore{SQLC_CLI_PATH}, envStore(childEnvironment(extraEnv)) {
        argStore.insert(argStore.end(), args.begin(), args.end());
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    std::vector<std::string> argStore, envStore;
    std::vector<char*> argv, envp;
};

inline pid_t spawnCli(const ChildArguments& a, posix_spawn_file_actions_t& actions) {
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, SQLC_CLI_PATH, &actions, nullptr, a.argv.data(), a.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(rc));
    return pid;
}

// The exit status of the child; -1 when it did not exit normally.
inline int waitForExit(pid_t pid) {
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Runs the program with args; `workFolder` holds the files for the standard
// streams.
inline CliResult runCli(const std::vector<std::string>& args,
                        const std::filesystem::path& workFolder, const std::string& input = {},
                        const std::vector<std::string>& extraEnv = {}) {
    const auto inFile = workFolder / "cli-stdin";
    const auto outFile = workFolder / "cli-stdout";
    const auto errFile = workFolder / "cli-stderr";
    writeFile(inFile, input);
    const ChildArguments a(args, extraEnv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const pid_t pid = spawnCli(a, actions);
    CliResult result;
    result.status = waitForExit(pid);
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
}

// The program running on its own: standard output on a pipe that the test
// reads (or closes), standard error in a file, no standard input.
class CliChild {
  public:
    CliChild(const std::vector<std::string>& args, const std::filesystem::path& workFolder,
             const std::vector<std::string>& extraEnv = {})
        : errFile_(workFolder / "cli-stderr") {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        readEnd_ = pipeFds[0];
        const ChildArguments a(args, extraEnv);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        try {
            pid_ = spawnCli(a, actions);
        } catch (...) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            throw;
        }
        ::close(pipeFds[1]);
    }
    ~CliChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitForExit(pid_);
        }
        closeOutput();
    }
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    // Reads standard output until it holds `text` or ends; returns all read so far.
    const std::string& readUntil(const std::string& text) {
        while (out_.find(text) == std::string::npos && readMore()) {
        }
        return out_;
    }
    // Closes the reading end, as a reader that has read enough does.
    void closeOutput() {
        if (readEnd_ >= 0) ::close(readEnd_);
        readEnd_ = -1;
    }
    void signal(int number) { ::kill(pid_, number); }
    // Whether the program has ended (it is reaped by wait()).
    bool exited() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }
    // Reads the rest of standard output (unless closed) and waits for the exit.
    CliResult wait() {
        while (readMore()) {
        }
        CliResult result;
        result.status = waitForExit(pid_);
        pid_ = -1;
        result.out = out_;
        result.err = readFile(errFile_);
        return result;
    }

  private:
    // Appends what the pipe gives; false at its end or when it is closed.
    bool readMore() {
        char buf[4096];
        while (readEnd_ >= 0) {
            const ssize_t n = ::read(readEnd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            out_.append(buf, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    std::filesystem::path errFile_;
    int readEnd_ = -1;
    pid_t pid_ = -1;
    std::string out_;
};

}  // namespace sqlc::clitest

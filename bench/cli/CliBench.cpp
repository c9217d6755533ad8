// sqlcalistir-cli against isql-fb on the same large select, in one run:
//   (a) time from start to the first printed row (the reader stops there, as
//       `| head` does), and the same for "SELECT FIRST 1 * FROM BIG": the
//       difference is the wait that the size of the result adds to what
//       every start costs (loading the client, attaching, preparing);
//   (b) wall time and peak memory (the child's maximum resident set) of the
//       whole print to /dev/null;
// for the table, CSV and TSV formats and for isql-fb. The database (table
// BIG, rows x 5 columns: INTEGER, Turkish VARCHAR(40), NUMERIC(12,2), DATE,
// TIMESTAMP) is made once by isql-fb and kept in the temporary folder.
//
//   bench_cli [rows] [rounds] [rebuild]      (default 1000000 3)
//
// bench_cli xlsx [rows] [rounds] compares instead `sqlcalistir-cli query
// ... --export big.xlsx` (query and export) with Python's XlsxWriter in
// constant-memory mode writing the same values alone
// (xlsxwriter_baseline.py, with Debian's python3): wall time and peak memory
// of each.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

struct Tool {
    std::string name;
    std::vector<std::string> args;
    std::string input;     // standard input (isql's script)
    std::string firstRow;  // a text of the first row's line
};

struct Run {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Starts args with standard input from `inputFile` and standard output to
// `outFd`; standard error to /dev/null.
pid_t start(const std::vector<std::string>& args, const std::string& inputFile, int outFd) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        std::exit(1);
    }
    return pid;
}

Run finish(pid_t pid, Clock::time_point t0) {
    int wstatus = 0;
    rusage usage{};
    while (::wait4(pid, &wstatus, 0, &usage) < 0) {
    }
    Run r;
    r.seconds = seconds(t0);
    r.maxRssKb = usage.ru_maxrss;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return r;
}

std::string inputFileFor(const Tool& tool, const fs::path& dir) {
    const fs::path file = dir / (tool.name + ".in");
    std::ofstream(file, std::ios::binary) << tool.input;
    return file.string();
}

// (b): the whole print into /dev/null.
Run wholePrint(const Tool& tool, const fs::path& dir) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    const auto t0 = Clock::now();
    const pid_t pid = start(tool.args, inputFileFor(tool, dir), devNull);
    ::close(devNull);
    return finish(pid, t0);
}

// (a): seconds until the first row's line has arrived on the pipe.
double firstRow(const Tool& tool, const fs::path& dir) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const std::string input = inputFileFor(tool, dir);
    const auto t0 = Clock::now();
    const pid_t pid = start(tool.args, input, fds[1]);
    ::close(fds[1]);
    std::string seen;
    double at = -1;
    char buf[65536];
    while (at < 0) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
        const size_t hit = seen.find(tool.firstRow);
        if (hit != std::string::npos && seen.find('\n', hit) != std::string::npos) at = seconds(t0);
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    finish(pid, t0);
    if (at < 0) {
        std::fprintf(stderr, "%s printed no first row\n", tool.name.c_str());
        std::exit(1);
    }
    return at;
}

void buildDatabase(const std::string& path, long rows, const fs::path& dir) {
    const std::string part = path + ".part";
    fs::remove(part);
    const std::string script =
        "CREATE DATABASE '" + part + "' USER '" + env("ISC_USER", "SYSDBA") + "' PASSWORD '" +
        env("ISC_PASSWORD", "quillbend") +
        "' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1254;\n"
        "CREATE TABLE BIG (ID INTEGER NOT NULL, AD VARCHAR(40), TUTAR NUMERIC(12,2), "
        "TARIH DATE, ZAMAN TIMESTAMP);\nCOMMIT;\nSET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " +
        std::to_string(rows) +
        ") DO BEGIN INSERT INTO BIG VALUES (:I, 'Müşteri kayit-' || LPAD(:I, 7, '0') || "
        "' Şişli', MOD(:I, 100000) + 0.25, DATEADD(MOD(:I, 3000) DAY TO DATE '2020-01-01'), "
        "DATEADD(MOD(:I, 100000) SECOND TO TIMESTAMP '2020-01-01 08:30:00')); I = I + 1; END "
        "END^\nSET TERM ; ^\nCOMMIT;\n";
    Tool build{"build", {"isql-fb", "-q", "-ch", "UTF8"}, script, ""};
    const Run r = wholePrint(build, dir);
    if (r.status != 0 || !fs::exists(part)) {
        std::fprintf(stderr, "isql-fb could not build %s\n", part.c_str());
        std::exit(1);
    }
    fs::rename(part, path);
}

// One whole run into the tool's medians and peak; false when it failed.
bool measureWhole(const Tool& tool, const fs::path& dir, std::vector<double>& whole, long& peak) {
    const Run r = wholePrint(tool, dir);
    if (r.status != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", tool.name.c_str(), r.status);
        return false;
    }
    whole.push_back(r.seconds);
    peak = std::max(peak, r.maxRssKb);
    return true;
}

// The .xlsx export of the whole select against Python's XlsxWriter writing
// the same values.
int compareXlsx(const std::string& db, long rows, int rounds, const fs::path& dir) {
    const std::string ours = (dir / "big-cli.xlsx").string();
    const std::string theirs = (dir / "big-python.xlsx").string();
    const std::vector<Tool> tools = {
        {"cli xlsx",
         {SQLC_CLI_PATH, "query", db, "SELECT * FROM BIG", "--export", ours, "--quiet"},
         "",
         ""},
        {"XlsxWriter",
         {"/usr/bin/python3", SQLC_XLSX_BASELINE, std::to_string(rows), theirs},
         "",
         ""},
    };
    std::vector<std::vector<double>> whole(tools.size());
    std::vector<long> peak(tools.size(), 0);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < tools.size(); ++i) {
            if (!measureWhole(tools[i], dir, whole[i], peak[i])) return 1;
        }
    }
    std::printf("%ld rows x 5 columns to .xlsx, %d rounds, medians\n", rows, rounds);
    std::printf("%-11s %10s %14s %14s %12s\n", "", "whole (s)", "vs XlsxWriter", "peak RSS (MB)",
                "file (MB)");
    const double baseline = median(whole[1]);
    const std::string files[] = {ours, theirs};
    for (size_t i = 0; i < tools.size(); ++i) {
        std::printf("%-11s %10.2f %14.2f %14.1f %12.1f\n", tools[i].name.c_str(), median(whole[i]),
                    median(whole[i]) / baseline, static_cast<double>(peak[i]) / 1024.0,
                    static_cast<double>(fs::file_size(files[i])) / 1e6);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool xlsx = argc > 1 && std::string(argv[1]) == "xlsx";
    if (xlsx) {
        --argc;
        ++argv;
    }
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool rebuild = argc > 3 && std::string(argv[3]) == "rebuild";
    const fs::path dir = fs::temp_directory_path() / "sqlc-bench-cli";
    fs::create_directories(dir);
    const std::string db = (dir / ("big-" + std::to_string(rows) + ".fdb")).string();
    if (rebuild || !fs::exists(db)) {
        std::printf("building %s ...\n", db.c_str());
        std::fflush(stdout);
        const auto t0 = Clock::now();
        fs::remove(db);
        buildDatabase(db, rows, dir);
        std::printf("built in %.1f s\n", seconds(t0));
    }
    if (xlsx) return compareXlsx(db, rows, rounds, dir);
    const std::string select = "SELECT * FROM BIG";
    const std::string marker = "kayit-0000001";
    auto toolsFor = [&](const std::string& sql) {
        return std::vector<Tool>{
            {"isql-fb", {"isql-fb", "-q", "-ch", "UTF8", db}, sql + ";\n", marker},
            {"cli table", {SQLC_CLI_PATH, "query", db, sql}, "", marker},
            {"cli csv", {SQLC_CLI_PATH, "query", db, sql, "--format", "csv"}, "", marker},
            {"cli tsv", {SQLC_CLI_PATH, "query", db, sql, "--format", "tsv"}, "", marker},
        };
    };
    const std::vector<Tool> tools = toolsFor(select);
    const std::vector<Tool> oneRow = toolsFor("SELECT FIRST 1 * FROM BIG");
    std::vector<std::vector<double>> first(tools.size()), start(tools.size()), whole(tools.size());
    std::vector<long> peak(tools.size(), 0);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < tools.size(); ++i) {
            start[i].push_back(firstRow(oneRow[i], dir));
            first[i].push_back(firstRow(tools[i], dir));
            if (!measureWhole(tools[i], dir, whole[i], peak[i])) return 1;
        }
    }
    std::printf("%ld rows x 5 columns, %d rounds, medians\n", rows, rounds);
    std::printf("%-10s %14s %14s %12s %12s %10s %14s\n", "", "first row (s)", "FIRST 1 (s)",
                "difference", "whole (s)", "vs isql", "peak RSS (MB)");
    const double isqlWhole = median(whole[0]);
    for (size_t i = 0; i < tools.size(); ++i) {
        std::printf("%-10s %14.3f %14.3f %12.3f %12.2f %10.2f %14.1f\n", tools[i].name.c_str(),
                    median(first[i]), median(start[i]), median(first[i]) - median(start[i]),
                    median(whole[i]), median(whole[i]) / isqlWhole,
                    static_cast<double>(peak[i]) / 1024.0);
    }
    return 0;
}

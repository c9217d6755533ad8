// Our script runner side by side with Firebird's isql, each as a process of
// its own on an identical fresh database, both through the same access path:
// the embedded engine, the database named by its file path, connection
// character set WIN1254.
//   inserts:  N single-row INSERTs and one COMMIT, into a table that is there;
//   employee: Firebird's example employee.sql (firebird3.0-examples), only its
//             CREATE DATABASE path replaced; the script creates its database;
//   ddl:      T CREATE TABLE, T CREATE INDEX and P procedures between SET TERM
//             pairs.
// Ours:  sqlcalistir-cli script DATABASE FILE   (employee: script FILE)
// isql:  isql-fb -q -ch WIN1254 -i FILE DATABASE (employee: without DATABASE)
// The databases of inserts and ddl are copies of one made beforehand (page
// size 8192, WIN1254; forced writes on as Firebird makes them, off with
// "async"); employee.sql makes its own, with forced writes on. Each run checks
// the exit status, that isql wrote no error, and that both databases agree.
// One warm-up round is not counted; the sides take turns in going first;
// figures are medians of wall time and of the child's processor time.
//
//   bench_script_isql [inserts] [tables] [procedures] [rounds] [async]
//   (default 100000 1000 200 5)
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScriptBench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace sqlc;
using Clock = std::chrono::steady_clock;

constexpr const char* kEmployeeScript =
    "/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) fail("cannot write " + file.string());
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string employeeScript() {
    FILE* p = ::popen((std::string("gzip -dc ") + kEmployeeScript).c_str(), "r");
    if (!p) fail("cannot read employee.sql");
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    if (::pclose(p) != 0 || text.find("create database 'employee.fdb';") == std::string::npos)
        fail(std::string("cannot read ") + kEmployeeScript + " (firebird3.0-examples)");
    return text;
}

struct Times {
    double wall = 0;
    double cpu = 0;  // user + system of the child
    double writtenMb = 0;  // what the child sent to storage (ru_oublock)
};

// Runs a program with standard output and error in `log`; fails unless it
// exits with 0 and, when asked, writes nothing.
Times runProcess(const std::vector<std::string>& args, const fs::path& log, bool mustBeQuiet) {
    std::vector<std::string> store = args;
    std::vector<char*> argv;
    for (auto& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) fail("cannot start " + args[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) fail("wait4 failed");
    Times t;
    t.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    t.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
            usage.ru_stime.tv_usec / 1e6;
    t.writtenMb = static_cast<double>(usage.ru_oublock) * 512 / (1024 * 1024);
    const std::string output = readFile(log);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (mustBeQuiet && !output.empty()))
        fail(args[0] + " failed:\n" + output);
    return t;
}

struct Scenario {
    const char* name;
    std::string script;  // with DATABASE where the database path goes (employee)
    std::string templ;   // the template database; empty: the script makes its own
    std::string check;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const long inserts = argc > 1 ? std::atol(argv[1]) : 100000;
    const int tables = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int procedures = argc > 3 ? std::atoi(argv[3]) : 200;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
    const bool forcedWrites = !(argc > 5 && std::string(argv[5]) == "async");
    ::setenv("ISC_USER", bench::user().c_str(), 1);
    ::setenv("ISC_PASSWORD", bench::password().c_str(), 1);

    std::string pattern = (fs::temp_directory_path() / "sqlc-bench-isql-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path dir(pattern);
    const std::string insertTemplate = (dir / "inserts-template.fdb").string();
    const std::string ddlTemplate = (dir / "ddl-template.fdb").string();
    bench::freshDatabase(insertTemplate, true, forcedWrites);
    bench::freshDatabase(ddlTemplate, false, forcedWrites);

    const std::string employeeCheck =
        "SELECT (SELECT COUNT(*) FROM EMPLOYEE) * 1000000 + (SELECT COUNT(*) FROM RDB$RELATIONS "
        "WHERE RDB$SYSTEM_FLAG = 0) * 1000 + (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE "
        "RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE";
    const std::vector<Scenario> scenarios{
        {"inserts", bench::insertScript(bench::insertStatements(inserts)), insertTemplate,
         bench::kInsertCheck},
        {"employee", replaceAll(employeeScript(), "'employee.fdb'", "'DATABASE'"), "",
         employeeCheck},
        {"ddl",
         bench::ddlScript(bench::tableStatements(tables), bench::procedureStatements(procedures)),
         ddlTemplate, bench::kDdlCheck}};

    std::printf(
        "ours: %s script; isql: isql-fb -q -ch WIN1254 -i; embedded engine, fresh database per "
        "run\n%ld inserts; employee.sql; %d tables, %d indexes, %d procedures; forced writes %s "
        "(employee: on); %d rounds after one warm-up round\n",
        SQLC_CLI_PATH, inserts, tables, tables, procedures, forcedWrites ? "on" : "off", rounds);
    for (const Scenario& s : scenarios) {
        std::vector<double> wOurs, wIsql, cOurs, cIsql, mOurs, mIsql;
        std::string countOurs, countIsql;
        for (int r = -1; r < rounds; ++r) {
            auto side = [&](bool ours) {
                const std::string name = ours ? "ours" : "isql";
                const std::string database = (dir / (name + ".fdb")).string();
                const fs::path file = dir / (name + ".sql");
                fs::remove(database);
                if (s.templ.empty()) {
                    writeFile(file, replaceAll(s.script, "'DATABASE'", "'" + database + "'"));
                } else {
                    fs::copy_file(s.templ, database);
                    writeFile(file, s.script);
                }
                std::vector<std::string> args =
                    ours ? std::vector<std::string>{SQLC_CLI_PATH, "script"}
                         : std::vector<std::string>{"isql-fb", "-q", "-ch", "WIN1254", "-i"};
                if (ours && !s.templ.empty()) args.push_back(database);
                args.push_back(file.string());
                if (!ours && !s.templ.empty()) args.push_back(database);
                const Times t = runProcess(args, dir / (name + ".log"), !ours);
                (ours ? countOurs : countIsql) = bench::scalar(database, s.check);
                if (r < 0) return;
                (ours ? wOurs : wIsql).push_back(t.wall);
                (ours ? cOurs : cIsql).push_back(t.cpu);
                (ours ? mOurs : mIsql).push_back(t.writtenMb);
            };
            const bool oursFirst = r < 0 || r % 2 == 0;
            side(oursFirst);
            side(!oursFirst);
            if (countOurs != countIsql)
                fail(std::string(s.name) + ": the databases differ (" + countOurs + ", " +
                     countIsql + ")");
        }
        const double wo = median(wOurs), wi = median(wIsql), co = median(cOurs), ci = median(cIsql);
        std::printf(
            "%-8s wall: ours %6.2f s  isql %6.2f s  ours/isql %.2f | cpu: ours %6.2f s  isql "
            "%6.2f s  ours/isql %.2f | written: ours %.1f MB  isql %.1f MB  (medians; check %s)\n",
            s.name, wo, wi, wo / wi, co, ci, co / ci, median(mOurs), median(mIsql),
            countOurs.c_str());
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}

// Script execution against the embedded engine, side by side with isql-fb -i
// on the same script file and a fresh database file for every run:
//   inserts: N single-row INSERT statements and one COMMIT;
//   ddl:     T CREATE TABLE, T CREATE INDEX and P procedures between SET TERM pairs.
// Our side does what the script command does: attach, hand over the text,
// Validate, Execute, commit when the transaction is still active, detach.
//
//   bench_script_exec [inserts] [tables] [procedures] [rounds] [sync]
//   (default 100000 1000 200 3; "sync" keeps the database's forced writes on)
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "db/DbConnection.h"
#include "db/DbStatement.h"
#include "db/DbTransaction.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace sqlc;
using Clock = std::chrono::steady_clock;

// Wall-clock and processor seconds (user + system) of one run.
struct Times {
    double wall = 0;
    double cpu = 0;
};

double cpuSeconds(const rusage& r) {
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec +
           r.ru_stime.tv_usec / 1e6;
}

std::string user() {
    const char* u = std::getenv("ISC_USER");
    return u && *u ? u : "SYSDBA";
}
std::string password() {
    const char* p = std::getenv("ISC_PASSWORD");
    return p && *p ? p : "quillbend";
}

void configure(db::DbConnection& c, const std::string& path) {
    c.setDatabaseName(path);
    c.params() = {"user_name=" + user(), "password=" + password(), "lc_ctype=WIN1254"};
}

void runSql(db::DbConnection& c, db::DbTransaction& t, const std::string& sql) {
    db::DbStatement st("Bench.Setup");
    st.setDatabase(&c);
    st.setTransaction(&t);
    st.setSql(sql);
    st.execute();
}

bool gForcedWrites = false;

// A fresh database file, with the insert table when asked. Forced writes are
// switched off unless asked for, so that the disk's flush time does not hide
// the work of the two programs.
void freshDatabase(const std::string& path, bool withTable) {
    fs::remove(path);
    db::DbConnection c("Bench.Create");
    c.setDatabaseName(path);
    c.params() = {"USER '" + user() + "'", "PASSWORD '" + password() + "'", "PAGE_SIZE 8192",
                  "DEFAULT CHARACTER SET WIN1254"};
    c.createDatabase();
    if (withTable) {
        db::DbTransaction t("Bench.Tr");
        t.setDefaultDatabase(&c);
        t.params() = {"write", "nowait", "rec_version", "read_committed"};
        t.start();
        runSql(c, t,
               "CREATE TABLE MUSTERI (ID INTEGER NOT NULL, AD VARCHAR(60), TUTAR NUMERIC(12,2))");
        t.commit();
    }
    c.close();
    if (!gForcedWrites) {
        configure(c, path);
        c.params().push_back("force_write=0");
        c.open();
        c.close();
    }
}

std::string scalar(const std::string& path, const std::string& sql) {
    db::DbConnection c("Bench.Check");
    configure(c, path);
    c.open();
    db::DbTransaction t("Bench.Tr");
    t.setDefaultDatabase(&c);
    t.params() = {"read", "read_committed", "rec_version", "nowait"};
    t.start();
    db::DbStatement st("Bench.Check");
    st.setDatabase(&c);
    st.setTransaction(&t);
    st.setSql(sql);
    st.execute();
    std::vector<common::Value> row;
    std::string out = "?";
    if (st.fetch(row) && !row.empty()) {
        const auto& v = row[0];
        out = v.kind() == common::Value::Kind::Int64 ? std::to_string(v.asInt64())
                                                     : std::to_string(v.asInt32());
    }
    st.close();
    t.commit();
    c.close();
    return out;
}

// The script files are written in code page 1254, the connection's character set.
std::string insertScript(long n) {
    std::string s;
    for (long i = 1; i <= n; ++i) {
        s += "INSERT INTO MUSTERI (ID, AD, TUTAR) VALUES (" + std::to_string(i) +
             ", 'M\xFC\xFEteri " + std::to_string(i) + "; \xDE\xFEI\xFD\xF0', " +
             std::to_string(i % 1000) + ".25);\n";
    }
    return s + "COMMIT;\n";
}

std::string ddlScript(int tables, int procedures) {
    std::string s;
    char buf[512];
    for (int i = 1; i <= tables; ++i) {
        std::snprintf(buf, sizeof buf,
                      "CREATE TABLE T%04d (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), "
                      "TARIH DATE, TUTAR NUMERIC(12,2));\n",
                      i);
        s += buf;
    }
    for (int i = 1; i <= tables; ++i) {
        std::snprintf(buf, sizeof buf, "CREATE INDEX IX_T%04d_AD ON T%04d (AD);\n", i, i);
        s += buf;
    }
    for (int i = 1; i <= procedures; ++i) {
        std::snprintf(buf, sizeof buf,
                      "SET TERM ^ ;\n"
                      "CREATE PROCEDURE P%04d (A INTEGER) RETURNS (B INTEGER) AS\n"
                      "BEGIN\n"
                      "  B = A + %d;\n"
                      "  SUSPEND;\n"
                      "END^\n"
                      "SET TERM ; ^\n",
                      i, i);
        s += buf;
    }
    return s;
}

Times ours(const std::string& scriptFile, const std::string& dbPath) {
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    const auto t0 = Clock::now();
    db::DbConnection database("Form1.PasswordDatabase");
    configure(database, dbPath);
    db::DbTransaction transaction("Form1.PasswordTransaction");
    transaction.setDefaultDatabase(&database);
    transaction.params() = {"write", "nowait", "rec_version", "read_committed"};
    database.setDefaultTransaction(&transaction);
    {
        script::ScriptExecutor exec("Form1.FScript");
        exec.setDatabase(&database);
        exec.setTransaction(&transaction);
        database.open();
        transaction.start();
        exec.script() = script::TextLines::load(scriptFile);
        exec.setTerminator(";");
        if (!exec.validate()) {
            std::fprintf(stderr, "the script did not validate\n");
            std::exit(1);
        }
        exec.setTerminator(";");
        exec.execute();
        if (transaction.inTransaction()) transaction.commitRetaining();
        database.close();
    }
    Times t;
    t.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    getrusage(RUSAGE_SELF, &r1);
    t.cpu = cpuSeconds(r1) - cpuSeconds(r0);
    return t;
}

Times isql(const std::string& scriptFile, const std::string& dbPath, const std::string& errFile) {
    const std::string u = user(), p = password();
    std::vector<std::string> args{"isql-fb",   "-q", "-ch", "WIN1254",  "-user", u,
                                  "-password", p,    "-i",  scriptFile, dbPath};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "isql-fb", &fa, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "isql-fb could not be started\n");
        std::exit(1);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    Times t;
    t.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    t.cpu = cpuSeconds(ru);
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream err(errFile);
    std::stringstream e;
    e << err.rdbuf();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !e.str().empty()) {
        std::fprintf(stderr, "isql-fb failed: %s\n", e.str().c_str());
        std::exit(1);
    }
    return t;
}

struct Scenario {
    const char* name;
    std::string file;
    bool withTable;
    std::string check;  // a count both databases must agree on
};

}  // namespace

int main(int argc, char** argv) {
    const long inserts = argc > 1 ? std::atol(argv[1]) : 100000;
    const int tables = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int procedures = argc > 3 ? std::atoi(argv[3]) : 200;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    gForcedWrites = argc > 5 && std::string(argv[5]) == "sync";

    std::string pattern = (fs::temp_directory_path() / "sqlc-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path dir(pattern);
    const std::string insertFile = (dir / "inserts.sql").string();
    const std::string ddlFile = (dir / "ddl.sql").string();
    std::ofstream(insertFile, std::ios::binary) << insertScript(inserts);
    std::ofstream(ddlFile, std::ios::binary) << ddlScript(tables, procedures);

    const std::vector<Scenario> scenarios{
        {"inserts", insertFile, true, "SELECT COUNT(*) FROM MUSTERI"},
        {"ddl", ddlFile, false, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"}};
    std::printf(
        "%ld inserts; %d tables, %d indexes, %d procedures; %d rounds, fresh database "
        "each run, forced writes %s\n",
        inserts, tables, tables, procedures, rounds, gForcedWrites ? "on" : "off");
    for (const Scenario& s : scenarios) {
        std::vector<double> wa, wb, ca, cb;
        std::string countOurs, countIsql;
        for (int r = 0; r < rounds; ++r) {
            const std::string oursDb = (dir / "ours.fdb").string();
            const std::string isqlDb = (dir / "isql.fdb").string();
            freshDatabase(oursDb, s.withTable);
            const Times a = ours(s.file, oursDb);
            countOurs = scalar(oursDb, s.check);
            freshDatabase(isqlDb, s.withTable);
            const Times b = isql(s.file, isqlDb, (dir / "isql.err").string());
            countIsql = scalar(isqlDb, s.check);
            if (countOurs != countIsql) {
                std::fprintf(stderr, "%s: the databases differ (%s against %s)\n", s.name,
                             countOurs.c_str(), countIsql.c_str());
                return 1;
            }
            wa.push_back(a.wall);
            wb.push_back(b.wall);
            ca.push_back(a.cpu);
            cb.push_back(b.cpu);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double mwa = median(wa), mwb = median(wb), mca = median(ca), mcb = median(cb);
        std::printf(
            "%-8s wall: ours %7.2f s  isql-fb %7.2f s  ratio %.2f | cpu: ours %7.2f s  "
            "isql-fb %7.2f s  ratio %.2f  (medians; count %s)\n",
            s.name, mwa, mwb, mwa / mwb, mca, mcb, mca / mcb, countOurs.c_str());
    }
    fs::remove_all(dir);
    return 0;
}

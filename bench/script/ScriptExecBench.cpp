// Script execution against the embedded engine, side by side with the floor
// the client library allows, each on a fresh database file for every run:
//   inserts: N single-row INSERT statements and one COMMIT;
//   ddl:     T CREATE TABLE, T CREATE INDEX and P procedures between SET TERM pairs.
// Our side does what the script command does: attach, hand over the text,
// Validate, Execute, commit when the transaction is still active, detach.
// The floor runs the same statements, pre-split and with no parsing, straight
// through the client's IAttachment::execute in the same transactions: the
// inserts in one transaction with one commit, each DDL statement in its own
// committed transaction (as AutoDDL does), each procedure as one statement.
// The same list is also run through one db::DbStatement (parameter
// recognition off), to show how much of the gap is the data-access route.
//
//   bench_script_exec [inserts] [tables] [procedures] [rounds] [sync]
//   (default 100000 1000 200 3; "sync" keeps the database's forced writes on)
#include <firebird/Interface.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "db/DbConnection.h"
#include "db/DbImpl.h"
#include "db/DbStatement.h"
#include "db/DbTransaction.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"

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
// the work of the sides.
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

// The statements of each scenario, without terminators, in code page 1254
// (the connection's character set).
std::vector<std::string> insertStatements(long n) {
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(n));
    for (long i = 1; i <= n; ++i) {
        v.push_back("INSERT INTO MUSTERI (ID, AD, TUTAR) VALUES (" + std::to_string(i) +
                    ", 'M\xFC\xFEteri " + std::to_string(i) + "; \xDE\xFEI\xFD\xF0', " +
                    std::to_string(i % 1000) + ".25)");
    }
    return v;
}

std::vector<std::string> tableStatements(int tables) {
    std::vector<std::string> v;
    char buf[512];
    for (int i = 1; i <= tables; ++i) {
        std::snprintf(buf, sizeof buf,
                      "CREATE TABLE T%04d (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), "
                      "TARIH DATE, TUTAR NUMERIC(12,2))",
                      i);
        v.emplace_back(buf);
    }
    for (int i = 1; i <= tables; ++i) {
        std::snprintf(buf, sizeof buf, "CREATE INDEX IX_T%04d_AD ON T%04d (AD)", i, i);
        v.emplace_back(buf);
    }
    return v;
}

std::vector<std::string> procedureStatements(int procedures) {
    std::vector<std::string> v;
    char buf[512];
    for (int i = 1; i <= procedures; ++i) {
        std::snprintf(buf, sizeof buf,
                      "CREATE PROCEDURE P%04d (A INTEGER) RETURNS (B INTEGER) AS\n"
                      "BEGIN\n"
                      "  B = A + %d;\n"
                      "  SUSPEND;\n"
                      "END",
                      i, i);
        v.emplace_back(buf);
    }
    return v;
}

// The script text of the same statements: ";" after each, the procedures
// between SET TERM pairs.
std::string insertScript(const std::vector<std::string>& inserts) {
    std::string s;
    for (const auto& st : inserts) s += st + ";\n";
    return s + "COMMIT;\n";
}

std::string ddlScript(const std::vector<std::string>& ddl,
                      const std::vector<std::string>& procedures) {
    std::string s;
    for (const auto& st : ddl) s += st + ";\n";
    for (const auto& p : procedures) s += "SET TERM ^ ;\n" + p + "^\nSET TERM ; ^\n";
    return s;
}

// One scenario as the floor sees it: statements run in the caller's
// transaction, committed once at the end, and statements run each in its own
// transaction committed after it.
struct Plan {
    const std::vector<std::string>* inTransaction = nullptr;
    std::vector<const std::vector<std::string>*> eachCommitted;
};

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

// Runs one statement text as it is through the client's IAttachment::execute
// (prepare, execute and free in one call); exits on an error.
void executeBare(Firebird::IAttachment* att, Firebird::ITransaction* tra, unsigned dialect,
                 const std::string& sql) {
    db::detail::Status st;
    att->execute(st.get(), tra, static_cast<unsigned>(sql.size()), sql.c_str(), dialect, nullptr,
                 nullptr, nullptr, nullptr);
    if (st.failed()) {
        std::fprintf(stderr, "floor: %s\n",
                     db::detail::serverError("Bench.Floor", st.get()->getErrors()).what());
        std::exit(1);
    }
}

// How the floor hands a statement over: straight to IAttachment::execute, or
// through one db::DbStatement (parameter recognition off) that prepares and
// executes it, as the script layer's statements do.
enum class Route { Attachment, Statement };

// The floor: the same attach, transactions and commits as our side, the
// statements handed to the client one by one from the pre-split list.
Times floorRun(const Plan& plan, const std::string& dbPath, Route route) {
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    const auto t0 = Clock::now();
    db::DbConnection database("Bench.Floor");
    configure(database, dbPath);
    db::DbTransaction transaction("Bench.FloorTransaction");
    transaction.setDefaultDatabase(&database);
    transaction.params() = {"write", "nowait", "rec_version", "read_committed"};
    db::DbTransaction ddl("Bench.FloorDDL");
    ddl.setDefaultDatabase(&database);
    ddl.params() = {"read_committed", "write", "nowait", "rec_version"};
    database.open();
    transaction.start();
    Firebird::IAttachment* att = database.impl().attachment();
    const unsigned dialect = static_cast<unsigned>(database.sqlDialect());
    db::DbStatement statement("Bench.FloorQuery");
    statement.setDatabase(&database);
    statement.setParamCheck(false);
    auto run = [&](db::DbTransaction& tr, const std::string& sql) {
        if (route == Route::Attachment) {
            executeBare(att, tr.impl().transaction, dialect, sql);
            return;
        }
        statement.setTransaction(&tr);
        statement.setSql(sql);
        statement.execute();
    };
    if (plan.inTransaction) {
        for (const auto& sql : *plan.inTransaction) run(transaction, sql);
        transaction.commit();
    }
    for (const auto* list : plan.eachCommitted) {
        for (const auto& sql : *list) {
            ddl.start();
            run(ddl, sql);
            ddl.commit();
        }
    }
    if (transaction.inTransaction()) transaction.commitRetaining();
    database.close();
    Times t;
    t.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    getrusage(RUSAGE_SELF, &r1);
    t.cpu = cpuSeconds(r1) - cpuSeconds(r0);
    return t;
}

struct Scenario {
    const char* name;
    std::string file;
    Plan plan;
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
    const std::vector<std::string> insertList = insertStatements(inserts);
    const std::vector<std::string> ddlList = tableStatements(tables);
    const std::vector<std::string> procedureList = procedureStatements(procedures);
    const std::string insertFile = (dir / "inserts.sql").string();
    const std::string ddlFile = (dir / "ddl.sql").string();
    std::ofstream(insertFile, std::ios::binary) << insertScript(insertList);
    std::ofstream(ddlFile, std::ios::binary) << ddlScript(ddlList, procedureList);

    const std::vector<Scenario> scenarios{
        {"inserts", insertFile, Plan{&insertList, {}}, true, "SELECT COUNT(*) FROM MUSTERI"},
        {"ddl", ddlFile, Plan{nullptr, {&ddlList, &procedureList}}, false,
         "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0) * 1000000 + "
         "(SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0) "
         "FROM RDB$DATABASE"}};
    std::printf(
        "%ld inserts; %d tables, %d indexes, %d procedures; %d rounds after one warm-up "
        "round, fresh database each run, forced writes %s\n",
        inserts, tables, tables, procedures, rounds, gForcedWrites ? "on" : "off");
    for (const Scenario& s : scenarios) {
        std::vector<double> wa, wb, ca, cb, wc;
        std::string countOurs, countFloor, countStmt;
        // Round -1 warms the process up (the first run in a process pays for
        // the engine's start-up) and is not counted; the sides take turns in
        // going first.
        for (int r = -1; r < rounds; ++r) {
            const std::string oursDb = (dir / "ours.fdb").string();
            const std::string floorDb = (dir / "floor.fdb").string();
            const std::string stmtDb = (dir / "stmt.fdb").string();
            Times a, b, c;
            const std::function<void()> sides[] = {
                [&] {
                    freshDatabase(oursDb, s.withTable);
                    a = ours(s.file, oursDb);
                    countOurs = scalar(oursDb, s.check);
                },
                [&] {
                    freshDatabase(floorDb, s.withTable);
                    b = floorRun(s.plan, floorDb, Route::Attachment);
                    countFloor = scalar(floorDb, s.check);
                },
                [&] {
                    freshDatabase(stmtDb, s.withTable);
                    c = floorRun(s.plan, stmtDb, Route::Statement);
                    countStmt = scalar(stmtDb, s.check);
                }};
            const int first = r < 0 ? 0 : r % 3;
            for (int i = 0; i < 3; ++i) sides[(first + i) % 3]();
            if (countOurs != countFloor || countOurs != countStmt) {
                std::fprintf(stderr, "%s: the databases differ (%s, %s, %s)\n", s.name,
                             countOurs.c_str(), countFloor.c_str(), countStmt.c_str());
                return 1;
            }
            if (r < 0) continue;
            wa.push_back(a.wall);
            wb.push_back(b.wall);
            wc.push_back(c.wall);
            ca.push_back(a.cpu);
            cb.push_back(b.cpu);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double mwa = median(wa), mwb = median(wb), mca = median(ca), mcb = median(cb);
        std::printf(
            "%-8s wall: ours %7.2f s  floor %7.2f s  ratio %.2f | cpu: ours %7.2f s  "
            "floor %7.2f s  ratio %.2f  (medians; count %s)\n",
            s.name, mwa, mwb, mwa / mwb, mca, mcb, mca / mcb, countOurs.c_str());
        const double mwc = median(wc);
        std::printf(
            "%-8s wall: the same list through db::DbStatement %7.2f s  ratio to floor %.2f\n", "",
            mwc, mwc / mwb);
    }
    fs::remove_all(dir);
    return 0;
}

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

#include "ScriptBench.h"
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

bool gForcedWrites = false;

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
    bench::configure(database, dbPath);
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
        exec.sqlParser().setScript(script::TextLines::load(scriptFile));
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
    bench::configure(database, dbPath);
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
    const std::vector<std::string> insertList = bench::insertStatements(inserts);
    const std::vector<std::string> ddlList = bench::tableStatements(tables);
    const std::vector<std::string> procedureList = bench::procedureStatements(procedures);
    const std::string insertFile = (dir / "inserts.sql").string();
    const std::string ddlFile = (dir / "ddl.sql").string();
    std::ofstream(insertFile, std::ios::binary) << bench::insertScript(insertList);
    std::ofstream(ddlFile, std::ios::binary) << bench::ddlScript(ddlList, procedureList);

    const std::vector<Scenario> scenarios{
        {"inserts", insertFile, Plan{&insertList, {}}, true, bench::kInsertCheck},
        {"ddl", ddlFile, Plan{nullptr, {&ddlList, &procedureList}}, false, bench::kDdlCheck}};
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
                    bench::freshDatabase(oursDb, s.withTable, gForcedWrites);
                    a = ours(s.file, oursDb);
                    countOurs = bench::scalar(oursDb, s.check);
                },
                [&] {
                    bench::freshDatabase(floorDb, s.withTable, gForcedWrites);
                    b = floorRun(s.plan, floorDb, Route::Attachment);
                    countFloor = bench::scalar(floorDb, s.check);
                },
                [&] {
                    bench::freshDatabase(stmtDb, s.withTable, gForcedWrites);
                    c = floorRun(s.plan, stmtDb, Route::Statement);
                    countStmt = bench::scalar(stmtDb, s.check);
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

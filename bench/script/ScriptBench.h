// What the script benchmarks share: the database set-up and check, and the
// generated scripts, in UTF-8 (sent in the connection's character set):
//   inserts: N single-row INSERTs into MUSTERI (Turkish text, a quoted ";");
//   ddl:     T CREATE TABLE, T CREATE INDEX and P procedures between SET TERM
//            pairs.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Value.h"
#include "core/ConnectionSettings.h"
#include "db/DbConnection.h"
#include "db/DbStatement.h"
#include "db/DbTransaction.h"

namespace sqlc::bench {

// The table the inserts go to; it is in the database before the script runs.
inline constexpr const char* kInsertTable =
    "CREATE TABLE MUSTERI (ID INTEGER NOT NULL, AD VARCHAR(60), TUTAR NUMERIC(12,2))";

// The user and password the programs connect with (ISC_USER / ISC_PASSWORD
// or their defaults).
inline std::string user() { return core::ConnectionSettings::fromEnvironment().userName; }
inline std::string password() { return core::ConnectionSettings::fromEnvironment().password; }

inline void configure(db::DbConnection& c, const std::string& path) {
    c.setDatabaseName(path);
    c.params() = {"user_name=" + user(), "password=" + password(), "lc_ctype=WIN1254"};
}

inline void runSql(db::DbConnection& c, db::DbTransaction& t, const std::string& sql) {
    db::DbStatement st("Bench.Setup");
    st.setDatabase(&c);
    st.setTransaction(&t);
    st.setSql(sql);
    st.execute();
}

// A fresh database file (page size 8192, WIN1254), with the insert table
// when asked, forced writes on or off.
inline void freshDatabase(const std::string& path, bool withTable, bool forcedWrites) {
    std::filesystem::remove(path);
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
        runSql(c, t, kInsertTable);
        t.commit();
    }
    c.close();
    if (!forcedWrites) {
        configure(c, path);
        c.params().push_back("force_write=0");
        c.open();
        c.close();
    }
}

inline std::string scalar(const std::string& path, const std::string& sql) {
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

// The statements of each script, without terminators.
inline std::vector<std::string> insertStatements(long n) {
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(n));
    for (long i = 1; i <= n; ++i) {
        v.push_back("INSERT INTO MUSTERI (ID, AD, TUTAR) VALUES (" + std::to_string(i) +
                    ", 'Müşteri " + std::to_string(i) + "; ŞşIığ', " +
                    std::to_string(i % 1000) + ".25)");
    }
    return v;
}

inline std::vector<std::string> tableStatements(int tables) {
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

inline std::vector<std::string> procedureStatements(int procedures) {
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

// The script texts of the same statements: ";" after each, the procedures
// between SET TERM pairs.
inline std::string insertScript(const std::vector<std::string>& inserts) {
    std::string s;
    for (const auto& st : inserts) s += st + ";\n";
    return s + "COMMIT;\n";
}

inline std::string ddlScript(const std::vector<std::string>& ddl,
                             const std::vector<std::string>& procedures) {
    std::string s;
    for (const auto& st : ddl) s += st + ";\n";
    for (const auto& p : procedures) s += "SET TERM ^ ;\n" + p + "^\nSET TERM ; ^\n";
    return s;
}

// A count both sides' databases must agree on: tables × 1,000,000 +
// procedures, and the rows of MUSTERI when it exists.
inline constexpr const char* kDdlCheck =
    "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0) * 1000000 + "
    "(SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE";
inline constexpr const char* kInsertCheck = "SELECT COUNT(*) FROM MUSTERI";

}  // namespace sqlc::bench

// Test fixture for tests against real database files: each test gets a fresh
// database made by the embedded Firebird engine in its own temporary folder,
// with a connection and a started transaction set up like the program's.
// A missing engine is a test failure, never a skip.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "common/CodePage.h"
#include "common/Value.h"
#include "db/DatabaseError.h"
#include "db/DbConnection.h"
#include "db/DbStatement.h"
#include "db/DbTransaction.h"
#include "support/Files.h"

namespace sqlc::testsupport {

// The settings of the program: ISC_USER / ISC_PASSWORD, defaulting to
// "SYSDBA" / "quillbend" (the embedded engine ignores the password).
inline std::string testUser() {
    const char* u = std::getenv("ISC_USER");
    return u && *u ? u : "SYSDBA";
}
inline std::string testPassword() {
    const char* p = std::getenv("ISC_PASSWORD");
    return p && *p ? p : "quillbend";
}

// Texts with Turkish letters, as the program holds them (UTF-8, as the test
// sources are written).
inline std::string cp(std::string_view utf8) { return std::string(utf8); }
// The bytes of a text in code page 1254, as a WIN1254 or NONE column stores it.
inline std::string win1254(std::string_view utf8) {
    return common::Charset::legacy().fromUtf8(utf8);
}

// Sets a connection up like the program's PasswordDatabase (not connected).
inline void configureConnection(db::DbConnection& db, const std::string& path) {
    db.setDatabaseName(path);
    db.params().clear();
    db.setUserName(testUser());
    db.setPassword(testPassword());
    db.setCharacterSet("WIN1254");
}

// Sets a transaction up like the program's PasswordTransaction (not started).
inline void configureTransaction(db::DbTransaction& tr, db::DbConnection& db) {
    tr.setDefaultDatabase(&db);
    tr.params() = {"write", "nowait", "rec_version", "read_committed"};
    db.setDefaultTransaction(&tr);
}

// Creates a database file with the embedded engine (page size 4096, the given
// default character set and SQL dialect); raises DatabaseError on failure.
inline void createDatabaseFile(const std::string& path, int dialect = 3,
                               const std::string& charset = "WIN1254") {
    db::DbConnection c("TestSupport.Create");
    c.setDatabaseName(path);
    c.params() = {"USER '" + testUser() + "'", "PASSWORD '" + testPassword() + "'",
                  "PAGE_SIZE 4096", "DEFAULT CHARACTER SET " + charset};
    c.setSqlDialect(dialect);
    c.createDatabase();
    c.close();
}

namespace detail {
inline void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
inline std::string fixedPoint(int64_t unscaled, int scale) {
    const bool neg = unscaled < 0;
    // Work on the magnitude as unsigned so that INT64_MIN is printed right.
    uint64_t mag = neg ? uint64_t(0) - static_cast<uint64_t>(unscaled) : uint64_t(unscaled);
    std::string digits = std::to_string(mag);
    if (scale > 0) {
        if (digits.size() <= static_cast<size_t>(scale))
            digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
    }
    return neg ? "-" + digits : digits;
}
}  // namespace detail

// A date value (days since 1899-12-30, time as the fraction) as
// "yyyy-mm-dd hh:mm:ss" with ".ffff" (1/10,000 s) when there are fractions;
// the time is left out when it is midnight.
inline std::string dateText(common::Date date) {
    const double whole = std::trunc(date.days);
    const double frac = std::fabs(date.days - whole);
    int64_t units = std::llround(frac * 864000000.0);  // 1/10,000 s
    int64_t days = static_cast<int64_t>(whole);
    if (units >= 864000000) {
        units -= 864000000;
        days += date.days < 0 ? -1 : 1;
    }
    int y, m, d;
    detail::civilFromDays(days - 25569, y, m, d);  // 25569: 1899-12-30 .. 1970-01-01
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    std::string text = buf;
    if (units != 0) {
        const int64_t secs = units / 10000, f = units % 10000;
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", int(secs / 3600), int(secs / 60 % 60),
                      int(secs % 60));
        text += buf;
        if (f) {
            std::snprintf(buf, sizeof buf, ".%04d", int(f));
            text += buf;
        }
    }
    return text;
}

// A value as a short text for assertions: "<null>", "<empty>", integers and
// decimals as written in SQL ("-12.50"), doubles in their shortest exact
// form, dates as dateText, Booleans "true"/"false", bytes as x'0A1B'. 8-bit
// text is returned as it is (code page 1254).
inline std::string valueText(const common::Value& v) {
    using K = common::Value::Kind;
    switch (v.kind()) {
        case K::Null:
            return "<null>";
        case K::Empty:
            return "<empty>";
        case K::Int32:
            return std::to_string(v.asInt32());
        case K::Int64:
            return std::to_string(v.asInt64());
        case K::Double: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v.asDouble());
            return std::string(buf, r.ptr);
        }
        case K::Currency:
            return detail::fixedPoint(v.get<common::Currency>().scaled, 4);
        case K::Date:
            return dateText(v.get<common::Date>());
        case K::Text8:
            return v.asText8();
        case K::Text16:
            return common::utf16ToUtf8(v.asText16());
        case K::Bool:
            return v.asBool() ? "true" : "false";
        case K::TimeStamp:
            return dateText(v.get<common::TimeStamp>().toDate());
        case K::Decimal: {
            const auto& d = v.get<common::Decimal>();
            return detail::fixedPoint(d.unscaled, d.scale);
        }
        case K::Bytes: {
            static const char* hex = "0123456789ABCDEF";
            std::string s = "x'";
            for (unsigned char c : v.get<common::Bytes>().data) {
                s += hex[c >> 4];
                s += hex[c & 15];
            }
            return s + "'";
        }
    }
    return "?";
}

using Rows = std::vector<std::vector<common::Value>>;
using TextRows = std::vector<std::vector<std::string>>;

// Runs one statement on a connection and transaction; returns the rows of a
// select (none for other statements). The SQL text is sent as written
// (parameter recognition off, so PSQL bodies with ":name" work).
inline Rows runQuery(db::DbConnection& db, db::DbTransaction& tr, const std::string& sql) {
    db::DbStatement st("TestSupport.Query");
    st.setDatabase(&db);
    st.setTransaction(&tr);
    st.setParamCheck(false);
    st.setSql(sql);
    st.execute();
    Rows rows;
    if (st.open()) {
        std::vector<common::Value> row;
        while (st.fetch(row)) rows.push_back(row);
        st.close();
    }
    return rows;
}

// Rows as texts (valueText), 8-bit text turned into UTF-8 so that they
// compare with literals of the test source.
inline TextRows utf8Rows(const Rows& rows) {
    TextRows out;
    for (const auto& row : rows) {
        std::vector<std::string> r;
        for (const auto& v : row) {
            r.push_back(v.kind() == common::Value::Kind::Text8 ? std::string(v.asText8())
                                                               : valueText(v));
        }
        out.push_back(std::move(r));
    }
    return out;
}

// A connection of its own to a database, set up like the program's (and as
// `adjust` changes it), open, in a started transaction. finish() commits and
// closes, so that other connections see the work and another process can
// open the file; commit() and close() do the two steps apart (a test that
// holds a lock and lets go of it from another thread).
class OwnConnection {
  public:
    explicit OwnConnection(const std::string& database,
                           const std::function<void(db::DbConnection&)>& adjust = {}) {
        configureConnection(db_, database);
        if (adjust) adjust(db_);
        configureTransaction(tr_, db_);
        db_.open();
        tr_.start();
    }
    Rows query(const std::string& sql) { return runQuery(db_, tr_, sql); }
    void commit() { tr_.commit(); }
    void close() { db_.close(); }
    void finish() {
        commit();
        close();
    }

  private:
    db::DbConnection db_{"TestSupport.Own"};
    db::DbTransaction tr_{"TestSupport.OwnTransaction"};
};

class FirebirdDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            folder_ = makeTempFolder();
            path_ = (folder_ / "test.fdb").string();
            createDatabaseFile(path_);
            configureConnection(db_, path_);
            configureTransaction(tr_, db_);
            db_.open();
            tr_.start();
        } catch (const std::exception& e) {
            FAIL() << "The embedded Firebird engine could not make and open a test database ("
                   << path_ << "): " << e.what();
        }
    }

    void TearDown() override {
        try {
            db_.close();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Closing the test database failed: " << e.what();
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // The database file of this test and its folder.
    const std::string& path() const { return path_; }
    const std::filesystem::path& folder() const { return folder_; }
    // A path in this test's folder, for further files or databases.
    std::string pathIn(const std::string& name) const { return (folder_ / name).string(); }

    // Connection "user_name/password/lc_ctype=WIN1254", connected; transaction
    // "write, nowait, rec_version, read_committed", started and the default one.
    db::DbConnection& db() { return db_; }
    db::DbTransaction& transaction() { return tr_; }

    // Runs one statement in transaction() (nothing is committed). SQL text as
    // written: wrap Turkish literals in cp().
    void exec(const std::string& sql) { runQuery(db_, tr_, sql); }
    // Commits the work so far, keeping the transaction (commit retaining).
    void commit() { tr_.commitRetaining(); }

    // All rows of a select as Values.
    Rows query(const std::string& sql) { return runQuery(db_, tr_, sql); }
    // All rows of a select as texts (valueText), 8-bit text turned into UTF-8
    // so that it compares with literals of the test source.
    TextRows queryStrings(const std::string& sql) { return utf8Rows(query(sql)); }
    // The first column of the first row (null when there is no row).
    common::Value scalar(const std::string& sql) {
        Rows rows = query(sql);
        return rows.empty() || rows[0].empty() ? common::Value::null() : rows[0][0];
    }

  private:
    std::filesystem::path folder_;
    std::string path_;
    db::DbConnection db_{"TestDb"};
    db::DbTransaction tr_{"TestTransaction"};
};

}  // namespace sqlc::testsupport

// So that tests write TEST_F(FirebirdDbTest, Name) or derive their own fixture.
using sqlc::testsupport::FirebirdDbTest;

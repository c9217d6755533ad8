// CREATE DATABASE read into its parts: the name with its quotes undone, the
// attachment's items apart, the engine's clauses rebuilt without them.
#include <gtest/gtest.h>

#include "db/CreateDatabase.h"

namespace sqlc::db {
namespace {

// Parsing needs no database and does not throw here: a statement it cannot take a name from gives
// empty parts.
TEST(CreateDatabase, StatementIsReadIntoItsParts) {
    using S = std::optional<std::string>;
    // An unquoted user is folded to capitals, sysdba to SYSDBA, while the quoted role keeps its
    // letters. LENGTH right after the page size is dropped, but after a FILE clause it stays with
    // that clause. Comments vanish, and a name without quotes is not taken as one.
    const struct {
        const char* sql;
        std::string fileName;
        // An item that is not in the statement has no value, which differs from one given as an
        // empty text.
        S user, password, role, names;
        // Zero means that the statement names no page size.
        int pageSize;
        std::string engine;
    } cases[] = {
        {"CREATE DATABASE '/x/O''Brien.fdb' USER 'SYSDBA' PASSWORD 'p''w' SET NAMES 'WIN1254'",
         "/x/O'Brien.fdb", "SYSDBA", "p'w", {}, "WIN1254", 0, ""},
        {"create schema '/a.fdb' user sysdba password 'x' role \"Okur\" page_size = 8192 "
         "length 100 pages default character set utf8 collation unicode",
         "/a.fdb", "SYSDBA", "x", "Okur", {}, 8192,
         "default character set utf8 collation unicode"},
        {"CREATE DATABASE 'b.fdb' -- not a clause\n /* nor this */ PAGE_SIZE 4096 "
         "FILE 'b2.fdb' LENGTH 1000 PAGES DIFFERENCE FILE 'd''x'",
         "b.fdb", {}, {}, {}, {}, 4096, "FILE 'b2.fdb' LENGTH 1000 PAGES DIFFERENCE FILE 'd''x'"},
        {"CREATE DATABASE", "", {}, {}, {}, {}, 0, ""},
        {"CREATE DATABASE x.fdb", "", {}, {}, {}, {}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const CreateDatabaseParts parts = parseCreateDatabase(c.sql);
        EXPECT_EQ(parts.fileName, c.fileName);
        EXPECT_EQ(parts.user, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.role, c.role);
        EXPECT_EQ(parts.names, c.names);
        EXPECT_EQ(parts.pageSize, c.pageSize);
        EXPECT_EQ(parts.engineClauses, c.engine);
    }
}

TEST(CreateDatabase, EngineStatementQuotesTheNameAnewAndLeavesThePasswordOut) {
    const CreateDatabaseParts parts = parseCreateDatabase(
        "CREATE DATABASE '/veri/O''Brien.fdb' USER 'SYSDBA' PASSWORD 'Gizli42' "
        "DEFAULT CHARACTER SET UTF8");
    const std::string statement = engineStatement(parts);
    // The doubled quote is undone in parsing and doubled again here; user and password are both
    // gone.
    EXPECT_EQ(statement, "CREATE DATABASE '/veri/O''Brien.fdb' DEFAULT CHARACTER SET UTF8");
    EXPECT_EQ(statement.find("Gizli42"), std::string::npos);
    // Without clauses for the engine there is nothing to run.
    EXPECT_EQ(engineStatement(parseCreateDatabase("CREATE DATABASE 'a.fdb' PASSWORD 'p'")), "");
    // The outer quotes are added and the inner one doubled, giving 'it''s'.
    EXPECT_EQ(quotedLiteral("it's"), "'it''s'");
}

}  // namespace
}  // namespace sqlc::db

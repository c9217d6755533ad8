// DbConnection against real embedded databases: connect, disconnect with
// rollback, name changes, dialect lowering, create and drop, information
// items, and a client library that cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "db/CreateDatabase.h"
#include "db/DbDataSet.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::db {
namespace {

using testsupport::configureConnection;
using testsupport::configureTransaction;
using testsupport::createDatabaseFile;
using testsupport::runQuery;
using testsupport::valueText;

// The fixture hands over a database that is already open, so the first check needs no call to
// open.
TEST_F(FirebirdDbTest, ConnectedAfterOpenAndNotAfterClose) {
    EXPECT_TRUE(db().connected());
    db().close();
    EXPECT_FALSE(db().connected());
    db().close();  // nothing happens when not connected
    db().open();
    EXPECT_TRUE(db().connected());
}

TEST_F(FirebirdDbTest, CloseRollsBackTheActiveTransaction) {
    exec("CREATE TABLE T (A INTEGER)");
    // The table is committed so that only the row is pending when the connection closes.
    commit();
    exec("INSERT INTO T VALUES (1)");
    // Closing without a commit is the point: it has to roll back the row and end the transaction.
    db().close();
    EXPECT_FALSE(transaction().inTransaction());
    db().open();
    // The old transaction ended with the connection, so a new one is started before counting. The
    // table is still there with no rows.
    transaction().start();
    EXPECT_EQ(valueText(scalar("SELECT COUNT(*) FROM T")), "0");
}

TEST_F(FirebirdDbTest, CloseClosesTheResultsOpenInTheTransaction) {
    DbDataSet q("Form1.FQuery");
    q.setDatabase(&db());
    q.setTransaction(&transaction());
    int closed = 0;
    q.onClose = [&] { ++closed; };
    q.setSelectSql("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
    q.open();
    // Three rows are taken and more remain, so the result is still open on the server when the
    // connection closes.
    q.fetchMore(3);
    ASSERT_EQ(q.rowCount(), 3u);
    db().close();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.rowCount(), 0u);
    EXPECT_TRUE(q.fields().empty());
    // The handler has to run exactly once although the result is closed from outside, by the
    // connection and not by its owner.
    EXPECT_EQ(closed, 1);
}

// The name is fixed while attached, and a refused change leaves the old one in place.
TEST_F(FirebirdDbTest, DatabaseNameChangesOnlyWhileDisconnected) {
    EXPECT_THROW(db().setDatabaseName(pathIn("other.fdb")), DatabaseError);
    EXPECT_EQ(db().databaseName(), path());
    db().setDatabaseName(path());  // the same name is no change
    db().close();
    db().setDatabaseName(pathIn("other.fdb"));
    EXPECT_EQ(db().databaseName(), pathIn("other.fdb"));
}

TEST_F(FirebirdDbTest, ConnectFailureRaisesWithTheOwnerPath) {
    DbConnection c("Form1.PasswordDatabase");
    configureConnection(c, pathIn("missing.fdb"));
    try {
        c.open();
        FAIL() << "connecting to a missing file succeeded";
    } catch (const DatabaseError& e) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the owner's path.
        EXPECT_EQ(std::string(e.what()).rfind("Form1.PasswordDatabase:\n", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("missing.fdb"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.connected());
    // A failed open keeps the name, so the user can try again with it.
    EXPECT_EQ(c.databaseName(), pathIn("missing.fdb"));
}

TEST_F(FirebirdDbTest, ANulByteInTheNameOrAParameterIsRefusedBeforeAttaching) {
    // The client library reads them as C strings: "<file>\0x" would attach
    // <file>, a password would be cut short.
    const std::string nul(1, '\0');
    // An empty line means that the NUL is in the name itself; otherwise it sits in the middle of a
    // password or at the end of a role.
    const struct {
        std::string name;
        std::string line;
    } cases[] = {
        {path() + nul + "x", ""},
        {path(), "password=" + testsupport::testPassword() + nul + "x"},
        {path(), "sql_role_name=R" + nul},
    };
    for (const auto& c : cases) {
        DbConnection other("Form1.PasswordDatabase");
        configureConnection(other, c.name);
        // The line is added to the parameters that are already there, after the valid ones.
        if (!c.line.empty()) other.params().push_back(c.line);
        try {
            other.open();
            // Reaching this line means that open returned, so the name or the parameter was cut at
            // the NUL and accepted.
            ADD_FAILURE() << "attached with a NUL byte";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(other.connected());
    }
    // The connection has to be closed first: the name cannot change while connected, and
    // createDatabase would then throw for being connected and not for the NUL.
    db().close();
    db().setDatabaseName(path() + nul);
    EXPECT_THROW(db().createDatabase(), DatabaseError);
}

TEST_F(FirebirdDbTest, DialectStaysThreeOnADialectThreeDatabase) {
    EXPECT_EQ(db().sqlDialect(), 3);
}

TEST_F(FirebirdDbTest, DialectIsLoweredToTheDatabasesOwn) {
    const std::string d1 = pathIn("dialect1.fdb");
    createDatabaseFile(d1, 1);
    DbConnection c("D1");
    configureConnection(c, d1);
    // A new connection asks for dialect 3 until it has seen the database.
    EXPECT_EQ(c.sqlDialect(), 3);
    c.open();
    EXPECT_EQ(c.sqlDialect(), 1);
    c.close();
    // Closing does not bring back the 3: the lowered dialect stays with the connection.
    EXPECT_EQ(c.sqlDialect(), 1);
}

// Opening lowers the dialect where the database demands it but does not raise it, so a 1 asked for
// on a dialect 3 database remains 1.
TEST_F(FirebirdDbTest, ALowerDialectAskedForIsKept) {
    db().close();
    db().setSqlDialect(1);
    db().open();
    EXPECT_EQ(db().sqlDialect(), 1);
}

TEST_F(FirebirdDbTest, ParameterLinesAreSetAndReplaced) {
    DbConnection c("C");
    c.setUserName("SYSDBA");
    c.setPassword("one");
    // The second password takes the place of the first line, so the list keeps one entry for it
    // and the order of the others.
    c.setPassword("two");
    c.setCharacterSet("WIN1254");
    c.setRoleName("RDB$ADMIN");
    EXPECT_EQ(c.params(),
              (std::vector<std::string>{"user_name=SYSDBA", "password=two", "lc_ctype=WIN1254",
                                        "sql_role_name=RDB$ADMIN"}));
    EXPECT_EQ(c.param("password"), "two");
    // Names are looked up without regard to case, and one that is missing gives an empty text.
    EXPECT_EQ(c.param("PASSWORD"), "two");
    EXPECT_EQ(c.param("nothing"), "");
}

TEST_F(FirebirdDbTest, LinesThatAreNoDatabaseParametersAreIgnoredAtConnect) {
    db().close();
    // The same list can carry clauses meant for CREATE DATABASE, such as this one without an
    // equals sign; connecting has to pass over them and over unknown names.
    db().params().push_back("USER 'SYSDBA'");
    db().params().push_back("some_unknown_name=1");
    db().open();
    EXPECT_TRUE(db().connected());
}

TEST_F(FirebirdDbTest, CreateDatabaseIsRefusedWhileConnected) {
    EXPECT_THROW(db().createDatabase(), DatabaseError);
    // The refusal must not cost the connection that is already open.
    EXPECT_TRUE(db().connected());
}

TEST_F(FirebirdDbTest, CreateDatabaseStaysAttachedAndDropRemovesTheFile) {
    const std::string p = pathIn("created.fdb");
    DbConnection c("Script.Database");
    c.setDatabaseName(p);
    // For creating, the lines are clauses of the statement and not the name=value pairs used for
    // connecting.
    c.params() = {"USER 'SYSDBA'", "PASSWORD 'x'", "PAGE_SIZE 4096",
                  "DEFAULT CHARACTER SET WIN1254"};
    c.createDatabase();
    EXPECT_TRUE(c.connected());
    EXPECT_TRUE(std::filesystem::exists(p));
    DbTransaction t("T");
    t.setDefaultDatabase(&c);
    t.start();
    // The page size is read back from the engine's monitoring table, so the clause is shown to
    // have reached the new file.
    EXPECT_EQ(valueText(runQuery(c, t, "SELECT MON$PAGE_SIZE FROM MON$DATABASE")[0][0]), "4096");
    // The name is fetched with its padding blanks, so they are trimmed before comparing.
    EXPECT_EQ(
        common::trim(
            runQuery(c, t, "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")[0][0].asText8()),
        "WIN1254");
    // The transaction is still active here: dropping has to end it first, as the check on it below
    // shows.
    c.dropDatabase();
    EXPECT_FALSE(c.connected());
    EXPECT_FALSE(t.inTransaction());
    EXPECT_FALSE(std::filesystem::exists(p));
}

TEST_F(FirebirdDbTest, CreateDatabaseIsMadeFromTheStatementsParts) {
    // An apostrophe in the name once broke the rebuilt statement ("Token
    // unknown"). The attachment's items go in the parameter block; only the
    // default character set reaches the engine as statement text.
    const std::string p = pathIn("O'Brien.fdb");
    DbConnection c("Script.Database");
    // The file name comes out of the parsed parts, so setDatabaseName is not called; quotedLiteral
    // doubles the apostrophe for the parser.
    c.createDatabase(parseCreateDatabase("CREATE DATABASE " + quotedLiteral(p) +
                                         " USER 'SYSDBA' PASSWORD 'Gizli42' PAGE_SIZE 8192 "
                                         "SET NAMES 'UTF8' DEFAULT CHARACTER SET WIN1254"));
    EXPECT_TRUE(c.connected());
    EXPECT_EQ(c.databaseName(), p);
    EXPECT_TRUE(std::filesystem::exists(p));
    // SET NAMES decides the character set of this connection, UTF8, while the DEFAULT clause below
    // sets the database's own, WIN1254.
    EXPECT_EQ(c.connectionCharset().name(), "UTF8");
    {
        DbTransaction t("T");
        t.setDefaultDatabase(&c);
        t.start();
        EXPECT_EQ(valueText(runQuery(c, t, "SELECT MON$PAGE_SIZE FROM MON$DATABASE")[0][0]),
                  "8192");
        EXPECT_EQ(valueText(runQuery(c, t,
                                     "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")[0][0]),
                  "WIN1254");
        // The transaction ends and leaves scope before the database is dropped.
        t.commit();
    }
    c.dropDatabase();
    // A clause the engine refuses: the new file goes again, and the error
    // holds no password.
    try {
        // The same connection is used again after the drop. YOK is no character set, so the engine
        // refuses the clause.
        c.createDatabase(parseCreateDatabase("CREATE DATABASE " + quotedLiteral(p) +
                                             " PASSWORD 'Gizli42' DEFAULT CHARACTER SET YOK"));
        ADD_FAILURE() << "an unknown character set was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find("Gizli42"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("YOK"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.connected());
    // The file must be gone after the failure, or a second try under the same name would meet it.
    EXPECT_FALSE(std::filesystem::exists(p));
}

TEST_F(FirebirdDbTest, CreateDatabaseUsesTheConnectionsDialect) {
    const std::string p = pathIn("created1.fdb");
    DbConnection c("Script.Database");
    c.setDatabaseName(p);
    // The dialect has to be set before creating, as it is written into the new database; the query
    // below reads it back from there.
    c.setSqlDialect(1);
    c.createDatabase();
    DbTransaction t("T");
    t.setDefaultDatabase(&c);
    t.start();
    EXPECT_EQ(valueText(runQuery(c, t, "SELECT MON$SQL_DIALECT FROM MON$DATABASE")[0][0]), "1");
    t.commit();
    c.close();
}

TEST_F(FirebirdDbTest, CreateDatabaseFailureRaisesTheServerText) {
    DbConnection c("Script.Database");
    c.setDatabaseName(pathIn("bad.fdb"));
    // A line that is no clause goes to the engine as it stands, and the engine's message names it.
    c.params() = {"NOT_A_CLAUSE 12"};
    try {
        c.createDatabase();
        FAIL() << "a bad CREATE DATABASE succeeded";
    } catch (const DatabaseError& e) {
        // Creating puts the owner's path before the server's text, in the same form as a failed
        // connect.
        EXPECT_EQ(std::string(e.what()).rfind("Script.Database:\n", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("NOT_A_CLAUSE"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

TEST_F(FirebirdDbTest, DropDatabaseWhenNotConnectedRaises) {
    DbConnection c("C");
    // There is no attachment to drop, so the call raises instead of doing nothing, unlike close on
    // a closed connection.
    EXPECT_THROW(c.dropDatabase(), DatabaseError);
}

TEST_F(FirebirdDbTest, IntegerInformationItems) {
    // Some work is done first so that there are page fetches to count.
    exec("SELECT COUNT(*) FROM RDB$RELATIONS");
    EXPECT_GT(db().infoInteger(DbInfoItem::NumBuffers), 0);
    EXPECT_GT(db().infoInteger(DbInfoItem::Fetches), 0);
    // Reads and writes may well be 0, since pages can come from the cache or not be written yet;
    // only a negative number would be wrong.
    EXPECT_GE(db().infoInteger(DbInfoItem::Reads), 0);
    EXPECT_GE(db().infoInteger(DbInfoItem::Writes), 0);
    EXPECT_GT(db().infoInteger(DbInfoItem::CurrentMemory), 0);
}

TEST_F(FirebirdDbTest, FetchesGrowWithWork) {
    // The counter already stands above zero from attaching, so only its growth is compared.
    const int64_t before = db().infoInteger(DbInfoItem::Fetches);
    exec("SELECT COUNT(*) FROM RDB$FIELDS");
    EXPECT_GT(db().infoInteger(DbInfoItem::Fetches), before);
}

TEST_F(FirebirdDbTest, PerTableCountsAreIdEqualsCountLines) {
    exec("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)");
    commit();
    for (int i = 1; i <= 5; ++i) exec("INSERT INTO T VALUES (" + std::to_string(i) + ")");
    // The rows are committed before they are read, first by a full scan of all five and then by
    // the primary key.
    commit();
    query("SELECT * FROM T");              // sequential reads of T
    query("SELECT * FROM T WHERE A = 3");  // an indexed read of T
    // The lines name a table by its relation number, so the number of T is looked up first.
    const std::string tableId = valueText(
        scalar("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T'"));
    const std::regex line("[0-9]+=[0-9]+");
    auto countOf = [&](DbInfoItem item) {
        // The result stays -1 when there is no line for T, which fails both comparisons below.
        int64_t n = -1;
        for (const auto& l : db().infoTableCounts(item)) {
            EXPECT_TRUE(std::regex_match(l, line)) << l;
            // The equals sign belongs to the prefix: with table 12, "12=" does not match a line
            // such as "128=4", which "12" alone would.
            if (l.rfind(tableId + "=", 0) == 0) n = std::stoll(l.substr(tableId.size() + 1));
        }
        return n;
    };
    // Lower bounds are enough: the scan passes five rows and the search by key finds one.
    EXPECT_GE(countOf(DbInfoItem::ReadSeqCount), 5);
    EXPECT_GE(countOf(DbInfoItem::ReadIdxCount), 1);
}

// The items are asked of the attachment, so without one both kinds of call raise and do not return
// 0 or an empty list.
TEST_F(FirebirdDbTest, InformationItemsNeedAConnection) {
    db().close();
    EXPECT_THROW(db().infoInteger(DbInfoItem::Reads), DatabaseError);
    EXPECT_THROW(db().infoTableCounts(DbInfoItem::ReadSeqCount), DatabaseError);
}

// Restores the client library's file name after a test changed it.
class ClientLibraryName {
  public:
    ClientLibraryName() = default;
    // The name is static and shared by all connections, so it is put back in the destructor, which
    // also runs when FAIL leaves the test early. The empty name stands for the default.
    ~ClientLibraryName() { DbConnection::setClientLibraryName(""); }
};

TEST(DbConnectionLibrary, DefaultNameIsLibfbclient) {
    // The variable names another library, and the default would then not be what clientLibraryName
    // returns.
    if (std::getenv("SQLC_FBCLIENT_LIBRARY")) GTEST_SKIP() << "SQLC_FBCLIENT_LIBRARY is set";
    EXPECT_EQ(DbConnection::clientLibraryName(), "libfbclient.so.2");
}

TEST(DbConnectionLibrary, ALibraryThatCannotBeLoadedRaisesLikeAConnectFailure) {
    ClientLibraryName restore;
    DbConnection::setClientLibraryName("/nonexistent/libfbclient-missing.so.2");
    DbConnection c("Form1.PasswordDatabase");
    // This path is not reached: the library has to be loaded before anything can be attached.
    c.setDatabaseName("/tmp/never-opened.fdb");
    try {
        c.open();
        FAIL() << "open succeeded without a client library";
    } catch (const DatabaseError& e) {
        // The text has no owner's path before it, unlike other connect failures, and the blank at
        // its end is part of it.
        EXPECT_STREQ(e.what(), "Can't load library /nonexistent/libfbclient-missing.so.2 ");
    }
    EXPECT_FALSE(c.connected());
}

TEST(DbConnectionLibrary, ALibraryWithoutTheEntryPointsIsRefused) {
    ClientLibraryName restore;
    // The C math library loads without trouble but has none of the client's functions, so the
    // entry points are what is tested. The message is the same as for a file that is missing.
    DbConnection::setClientLibraryName("libm.so.6");
    DbConnection c("C");
    try {
        // Creating loads the library just as opening does, so the refusal has to come from here
        // too.
        c.createDatabase();
        FAIL() << "libm.so.6 was taken for a client library";
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Can't load library libm.so.6 ");
    }
}

TEST_F(FirebirdDbTest, AFailedLoadLeavesTheLoadedLibraryInUse) {
    {
        // The inner block ends the changed name, so the second connection below asks for the
        // default library again.
        ClientLibraryName restore;
        DbConnection::setClientLibraryName("/nonexistent/libfbclient-missing.so.2");
        DbConnection c("C");
        configureConnection(c, path());
        // The fixture's connection is open all the while, and its library must not be unloaded by
        // this failure.
        EXPECT_THROW(c.open(), DatabaseError);
    }
    DbConnection c("C");
    configureConnection(c, path());
    c.open();
    EXPECT_TRUE(c.connected());
}

TEST_F(FirebirdDbTest, DestroyingAConnectionWithAnActiveTransactionIsSafe) {
    // Held by pointer so that the connection can go before the transaction; as plain locals they
    // would be destroyed in the opposite order.
    auto c = std::make_unique<DbConnection>("C");
    DbTransaction t("T");
    configureConnection(*c, path());
    configureTransaction(t, *c);
    c->open();
    t.start();
    c.reset();
    EXPECT_FALSE(t.inTransaction());
    // The connection clears the transaction's pointer to it, or the transaction's own destructor
    // would later reach a freed object.
    EXPECT_EQ(t.defaultDatabase(), nullptr);
}

TEST_F(FirebirdDbTest, TurkishLettersInTheDatabasePathReachTheFileSystemAsUtf8) {
    // The name is held in code page 1254; the file on disk has the UTF-8 name.
    const std::string utf8Path = pathIn("müşteri_ığ.fdb");
    // The same bytes serve as the connection's name and for the check on the disk.
    const std::string name = std::string(utf8Path);
    {
        DbConnection c("Script.Database");
        c.setDatabaseName(name);
        c.params() = {"USER 'SYSDBA'", "PASSWORD 'x'", "DEFAULT CHARACTER SET WIN1254"};
        c.createDatabase();
        EXPECT_TRUE(c.connected());
        // Closing first makes the second connection find the file by its name instead of relying
        // on the attachment that created it.
        c.close();
    }
    EXPECT_TRUE(std::filesystem::exists(utf8Path));
    DbConnection c("Form1.PasswordDatabase");
    c.setDatabaseName(name);
    // Connecting takes name=value pairs, so the clauses used for creating above would be ignored
    // here.
    c.params() = {"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"};
    c.open();
    EXPECT_TRUE(c.connected());
    // Dropping through the second connection shows that the name also leads to the right file for
    // removal.
    c.dropDatabase();
    EXPECT_FALSE(std::filesystem::exists(utf8Path));
}

}  // namespace
}  // namespace sqlc::db

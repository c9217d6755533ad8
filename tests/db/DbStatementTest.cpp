// DbStatement against a real database: prepare, statement type, named
// parameters, values and byte blocks as parameters, execute and fetch, and
// the text of server errors.
#include <gtest/gtest.h>

#include "UnknownTableError.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::db {
namespace {

using common::Value;
using testsupport::cp;
using testsupport::valueText;

// Runs DbStatement against a real Firebird database, on the connection and transaction of the base
// fixture. The usual path is to set the text, prepare, fill parameters by index, execute, and
// fetch until it returns false; execute prepares by itself when that was skipped. Setting new text
// drops the prepared state and any cursor, which lets one statement object serve several texts in
// a test. Tables are committed before statements use them, and results are mostly read back
// through the fixture's own query helpers rather than through the statement under test.
class DbStatementTest : public FirebirdDbTest {
  protected:
    void SetUp() override {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure()) return;
        st_.setDatabase(&db());
        st_.setTransaction(&transaction());
    }
    // The name is the prefix of this statement's error messages, and several tests compare it
    // letter for letter.
    DbStatement st_{"Form1.FScript.DMLQuery"};
};

TEST_F(DbStatementTest, SelectIsASelectAndOpensACursor) {
    st_.setSql("SELECT 1 AS ONE, 'x' AS X FROM RDB$DATABASE");
    st_.prepare();
    EXPECT_TRUE(st_.prepared());
    EXPECT_TRUE(st_.isSelect());
    ASSERT_EQ(st_.fields().size(), 2u);
    EXPECT_EQ(st_.fields()[0].name, "ONE");
    EXPECT_EQ(st_.fields()[1].name, "X");
    st_.execute();
    EXPECT_TRUE(st_.open());
    std::vector<Value> row;
    ASSERT_TRUE(st_.fetch(row));
    EXPECT_EQ(row, (std::vector<Value>{Value(int32_t{1}), Value("x")}));
    // The end of the rows is reported by returning false, not by raising.
    EXPECT_FALSE(st_.fetch(row));
    st_.close();
    EXPECT_FALSE(st_.open());
}

TEST_F(DbStatementTest, OtherStatementsRunOnceWithoutCursor) {
    st_.setSql("CREATE TABLE T (A INTEGER)");
    st_.prepare();
    EXPECT_FALSE(st_.isSelect());
    st_.execute();
    EXPECT_FALSE(st_.open());
    // The table has to be committed before the insert below can be prepared against it.
    commit();
    st_.setSql("INSERT INTO T VALUES (5)");
    st_.execute();  // prepares when needed
    EXPECT_FALSE(st_.isSelect());
    // The sum also catches a double run, which would give 10.
    EXPECT_EQ(valueText(scalar("SELECT SUM(A) FROM T")), "5");
}

TEST_F(DbStatementTest, SettingTheTextUnprepares) {
    st_.setSql("SELECT 1 FROM RDB$DATABASE");
    st_.execute();
    st_.setSql("SELECT 2 FROM RDB$DATABASE");
    EXPECT_FALSE(st_.prepared());
    EXPECT_FALSE(st_.open());
}

TEST_F(DbStatementTest, NamedParametersAreRecognisedAndSet) {
    exec("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))");
    commit();
    st_.setSql("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
    st_.prepare();
    // Indexes follow the order in which the names appear in the text, starting at 0.
    ASSERT_EQ(st_.paramCount(), 2);
    EXPECT_EQ(st_.paramName(0), "ID");
    EXPECT_EQ(st_.paramName(1), "NAME");
    st_.setParam(0, Value(int32_t{7}));
    st_.setParam(1, Value(cp("Çağrı")));
    st_.execute();
    // The same prepared statement runs again with new values. A 64-bit value is accepted for the
    // INTEGER column as long as it fits.
    st_.setParam(0, Value(int64_t{8}));
    st_.setParam(1, Value::null());
    st_.execute();
    EXPECT_EQ(queryStrings("SELECT ID, NAME FROM T ORDER BY ID"),
              (testsupport::TextRows{{"7", "Çağrı"}, {"8", "<null>"}}));
}

TEST_F(DbStatementTest, NamesInQuotesAndCommentsAreNotParameters) {
    // Four of the five colons are not parameters: ":a" sits in a string, ":b" in a quoted name,
    // ":c" in a block comment and ":d" in a line comment. The line break ends that last comment,
    // so the WHERE with ":real" counts as code.
    st_.setSql(
        "SELECT ':a' AS Q, 1 AS \":b\" /* :c */ FROM RDB$DATABASE -- :d\n"
        "WHERE 1 = :real");
    st_.prepare();
    ASSERT_EQ(st_.paramCount(), 1);
    // The name keeps the case it was written in and is not folded to upper case.
    EXPECT_EQ(st_.paramName(0), "real");
    st_.setParam(0, Value(int32_t{1}));
    st_.execute();
    std::vector<Value> row;
    ASSERT_TRUE(st_.fetch(row));
    EXPECT_EQ(row[0], Value(":a"));
}

TEST_F(DbStatementTest, WithRecognitionOffNamesReachTheServerAsWritten) {
    const std::string block =
        "EXECUTE BLOCK RETURNS (X INTEGER) AS DECLARE Y INTEGER = 5; "
        "BEGIN X = :Y; SUSPEND; END";
    // With recognition off, ":Y" goes to the engine unchanged, which reads it as the block's
    // variable and returns its value 5 as X.
    st_.setParamCheck(false);
    st_.setSql(block);
    st_.execute();
    EXPECT_EQ(st_.paramCount(), 0);
    std::vector<Value> row;
    ASSERT_TRUE(st_.fetch(row));
    EXPECT_EQ(row[0], Value(int32_t{5}));
    st_.close();

    // Switched on, the body after AS is still read as written: ":Y" is the
    // block's own variable, not a parameter.
    DbStatement on("On");
    on.setDatabase(&db());
    on.setTransaction(&transaction());
    on.setSql(block);
    on.execute();
    EXPECT_EQ(on.paramCount(), 0);
    ASSERT_TRUE(on.fetch(row));
    EXPECT_EQ(row[0], Value(int32_t{5}));
    on.close();
}

TEST_F(DbStatementTest, ProcedureBodyWithRecognitionOff) {
    st_.setParamCheck(false);
    // Here ":A" is the procedure's own input. Taken as a statement parameter it would break the
    // body; left alone, P(21) returns 21 * 2 = 42.
    st_.setSql(
        "CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = :A * 2; SUSPEND; END");
    st_.execute();
    commit();
    EXPECT_EQ(valueText(scalar("SELECT B FROM P(21)")), "42");
}

TEST_F(DbStatementTest, ParametersOfEveryValueKind) {
    exec(
        "CREATE TABLE T (I INTEGER, BI BIGINT, D DOUBLE PRECISION, N NUMERIC(12,2), "
        "C NUMERIC(18,4), DT DATE, TM TIME, TS TIMESTAMP, B BOOLEAN, V VARCHAR(10), "
        "X INTEGER)");
    commit();
    st_.setSql("INSERT INTO T VALUES (:I, :BI, :D, :N, :C, :DT, :TM, :TS, :B, :V, :X)");
    st_.prepare();
    ASSERT_EQ(st_.paramCount(), 11);
    st_.setParam(0, Value(int32_t{-5}));
    // 2 to the power 40 is 1099511627776, too large for 32 bits, so a narrowed value would show.
    st_.setParam(1, Value(int64_t{1} << 40));
    st_.setParam(2, Value(2.5));
    // A Decimal is a whole number and a count of decimal places: -123456 with 2 places is
    // -1234.56.
    st_.setParam(3, Value(common::Decimal{-123456, 2}));
    // Currency counts ten-thousandths, so 12345678 is 1234.5678.
    st_.setParam(4, Value(common::Currency{12345678}));
    // A Date counts days from 1899-12-30, with the time of day as the fraction. The TIME value
    // below, 0.75 of a day, therefore reads back as 18:00 on day zero.
    st_.setParam(5, Value(common::Date{45351.0}));  // 2024-02-29
    st_.setParam(6, Value(common::Date{0.75}));     // 18:00
    // The last member is in ten-thousandths of a second, so 1234 reads back as .1234.
    st_.setParam(7, Value(common::TimeStamp{2023, 1, 15, 8, 30, 5, 1234}));
    st_.setParam(8, Value(true));
    st_.setParam(9, Value("42"));
    st_.setParam(10, Value("17"));  // text into an integer: the server converts
    st_.execute();
    EXPECT_EQ(queryStrings("SELECT * FROM T"),
              (testsupport::TextRows{{"-5", "1099511627776", "2.5", "-1234.56", "1234.5678",
                                      "2024-02-29", "1899-12-30 18:00:00",
                                      "2023-01-15 08:30:05.1234", "true", "42", "17"}}));
}

TEST_F(DbStatementTest, DateBeforeEighteenNinetyNine) {
    exec("CREATE TABLE T (TS TIMESTAMP)");
    commit();
    st_.setSql("INSERT INTO T VALUES (:TS)");
    st_.prepare();
    // For a negative value the whole part picks the day and the size of the fraction gives the
    // time, counted forward. So -1.5 is day -1, 1899-12-29, plus half a day; plain subtraction
    // would land on noon of 1899-12-28.
    st_.setParam(0, Value(common::Date{-1.5}));  // 1899-12-29 12:00
    st_.execute();
    EXPECT_EQ(valueText(scalar("SELECT TS FROM T")), "1899-12-29 12:00:00");
    // The server's own conversion to text proves the stored value. Reading the timestamp back
    // alone could hide an error made the same way in both directions.
    EXPECT_EQ(valueText(scalar("SELECT CAST(TS AS VARCHAR(30)) FROM T")),
              "1899-12-29 12:00:00.0000");
}

TEST_F(DbStatementTest, BlobParametersFromBytes) {
    exec("CREATE TABLE T (ID INTEGER, BIN BLOB SUB_TYPE BINARY, TXT BLOB SUB_TYPE TEXT)");
    commit();
    std::string bytes;
    // Since 7 is odd, i * 7 % 256 passes through all 256 byte values, zero included. At 100000
    // bytes the blob is larger than the 65535 bytes one Firebird segment can hold, so it has to be
    // written in pieces.
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 256);
    const std::string text = cp("Gümüşhane'de ılık bir öğle: İĞÜŞÖÇ");
    st_.setSql("INSERT INTO T VALUES (:ID, :BIN, :TXT)");
    st_.prepare();
    st_.setParam(0, Value(int32_t{1}));
    st_.setParamBytes(1, bytes);
    // Bytes go as they are: the connection's code page 1254.
    st_.setParamBytes(2, testsupport::win1254(text));
    st_.execute();
    const auto rows = query("SELECT BIN, TXT FROM T");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Value(common::Bytes{bytes}));
    EXPECT_EQ(rows[0][1], Value(text));
}

TEST_F(DbStatementTest, EmptyBlobFromBytes) {
    exec("CREATE TABLE T (BIN BLOB SUB_TYPE BINARY)");
    commit();
    st_.setSql("INSERT INTO T VALUES (:BIN)");
    st_.prepare();
    st_.setParamBytes(0, "");
    st_.execute();
    // No bytes means an empty blob, not NULL, and the two must stay apart when read back.
    EXPECT_EQ(scalar("SELECT BIN FROM T"), Value(common::Bytes{}));
}

TEST_F(DbStatementTest, TextParametersFromBytes) {
    exec("CREATE TABLE T (V VARCHAR(20), C CHAR(4), O VARCHAR(4) CHARACTER SET OCTETS)");
    commit();
    st_.setSql("INSERT INTO T VALUES (:V, :C, :O)");
    st_.prepare();
    st_.setParamBytes(0, testsupport::win1254("şğı"));
    st_.setParamBytes(1, "ab");
    // The length is given because the first byte is zero; without it the string would end before
    // it began.
    st_.setParamBytes(2, std::string("\x00\xFF\x01", 3));
    st_.execute();
    const auto rows = query("SELECT V, C, O FROM T");
    EXPECT_EQ(rows[0][0], Value(cp("şğı")));
    // CHAR(4) pads "ab" with two spaces, and they are kept on reading.
    EXPECT_EQ(rows[0][1], Value("ab  "));
    // A column of character set OCTETS comes back as bytes, not as text.
    EXPECT_EQ(rows[0][2], Value(common::Bytes{std::string("\x00\xFF\x01", 3)}));
}

TEST_F(DbStatementTest, ParameterWithoutAValueIsRefusedAndClearedOnesAreNull) {
    exec("CREATE TABLE T (A INTEGER, B INTEGER)");
    commit();
    // A parameter nothing filled would change rows with NULL: the statement
    // is refused before it runs, naming the parameter (a "?" by its place).
    const struct {
        const char* sql;
        const char* message;
    } unfilled[] = {
        {"INSERT INTO T VALUES (:A, :B)", "Parametre değeri verilmedi: :B"},
        {"INSERT INTO T VALUES (?, ?)", "Parametre değeri verilmedi: ? (2. parametre)"},
    };
    for (const auto& c : unfilled) {
        st_.setSql(c.sql);
        st_.prepare();
        // Only index 0 is filled, so the parameter at index 1 is the one the message must name. An
        // unnamed one is given by its place counted from 1, hence "2.".
        st_.setParam(0, Value(int32_t{1}));
        try {
            st_.execute();
            ADD_FAILURE() << c.sql << " ran with a parameter left without a value";
        } catch (const DatabaseError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Neither refused statement reached the table.
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM T"), (testsupport::TextRows{{"0"}}));
    // The statement still holds the second text and the value 1 set before the refusal, so filling
    // the missing parameter is enough to insert (1, 2).
    st_.setParam(1, Value(int32_t{2}));
    st_.execute();
    // clearParams gives every parameter the value NULL.
    st_.clearParams();
    st_.execute();
    EXPECT_EQ(queryStrings("SELECT A, B FROM T ORDER BY A NULLS LAST"),
              (testsupport::TextRows{{"1", "2"}, {"<null>", "<null>"}}));
}

TEST_F(DbStatementTest, TransactionStatementsAreRefusedAndTheTransactionStays) {
    // Run as statements they would end the transaction inside the client
    // library and leave a freed handle behind (a crash at the next use).
    exec("CREATE TABLE T (A INTEGER)");
    commit();
    exec("INSERT INTO T VALUES (1)");
    // Lower case, the optional WORK, the retaining form and the start of a transaction must be
    // recognised as well as the plain words.
    for (const char* sql : {"COMMIT", "COMMIT WORK", "ROLLBACK", "rollback work", "COMMIT RETAIN",
                            "SET TRANSACTION READ ONLY"}) {
        st_.setSql(sql);
        EXPECT_THROW(st_.execute(), DatabaseError) << sql;
        EXPECT_TRUE(transaction().inTransaction()) << sql;
    }
    // The work before them is still there to commit.
    commit();
    // The row inserted before the refused statements is still there, so none of them rolled it
    // back.
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM T"), (testsupport::TextRows{{"1"}}));
    // Sent in one call, COMMIT ends the transaction: its handle is forgotten,
    // never used again.
    exec("INSERT INTO T VALUES (2)");
    st_.setSql("COMMIT");
    st_.executeImmediate();
    EXPECT_FALSE(transaction().inTransaction());
    // The count needs a new transaction. Finding 2 rows shows that the immediate COMMIT really
    // committed the second insert.
    transaction().start();
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM T"), (testsupport::TextRows{{"2"}}));
}

TEST_F(DbStatementTest, ParameterIndexOutOfRangeRaises) {
    st_.setSql("SELECT 1 FROM RDB$DATABASE WHERE 1 = :A");
    st_.prepare();
    // The text has one parameter, so 1 is the first index beyond the end; the next check takes the
    // other side with -1.
    EXPECT_THROW(st_.setParam(1, Value(int32_t{1})), DatabaseError);
    EXPECT_THROW(st_.paramName(-1), DatabaseError);
}

TEST_F(DbStatementTest, ExecuteProcedureOutputIsFetchedOnce) {
    exec("CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = A + 1; END");
    commit();
    st_.setSql("EXECUTE PROCEDURE P(:A)");
    st_.prepare();
    // A procedure call returns values without being a select. Its single output row is handed out
    // by one fetch, and the next returns false.
    EXPECT_FALSE(st_.isSelect());
    st_.setParam(0, Value(int32_t{41}));
    st_.execute();
    std::vector<Value> row;
    ASSERT_TRUE(st_.fetch(row));
    EXPECT_EQ(row[0], Value(int32_t{42}));
    EXPECT_FALSE(st_.fetch(row));
}

TEST_F(DbStatementTest, ServerErrorTextIsComposedWithTheOwnerPath) {
    // Owner name, text and expected message come from one shared header and belong together: the
    // whole message is compared, including the owner's name.
    DbStatement q(test::kUnknownTableOwner);
    q.setDatabase(&db());
    q.setTransaction(&transaction());
    q.setSql(test::kUnknownTableSql);
    try {
        q.execute();
        FAIL() << "select from a missing table succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(std::string(e.what()), test::kUnknownTableMessage);
    }
    // An error from the server does not end the transaction.
    EXPECT_TRUE(transaction().inTransaction());
}

TEST_F(DbStatementTest, ConstraintErrorTextHasEveryStatusLine) {
    exec("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)");
    commit();
    exec("INSERT INTO T VALUES (1)");
    st_.setSql("INSERT INTO T VALUES (1)");
    try {
        st_.execute();
        FAIL() << "a duplicate key was accepted";
    } catch (const DatabaseError& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("Form1.FScript.DMLQuery:\n", 0), 0u) << m;
        EXPECT_NE(m.find("violation of PRIMARY or UNIQUE KEY constraint"), std::string::npos) << m;
        // The composed text ends with a full stop and a line break, so code that shows or joins
        // messages has to expect the trailing break.
        EXPECT_EQ(m.back(), '\n');
        EXPECT_EQ(m[m.size() - 2], '.');
    }
}

TEST_F(DbStatementTest, WithoutAnActiveTransactionPrepareRaises) {
    transaction().commit();
    st_.setSql("SELECT 1 FROM RDB$DATABASE");
    try {
        // The statement never starts a transaction itself; it raises, with its own name in front
        // of the message.
        st_.prepare();
        FAIL() << "prepared without a transaction";
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Form1.FScript.DMLQuery: Transaction is not active");
    }
}

TEST_F(DbStatementTest, TheDefaultTransactionOfTheConnectionIsUsed) {
    DbStatement s("S");
    s.setDatabase(&db());
    s.setSql("SELECT 3 FROM RDB$DATABASE");
    // No transaction was set on this statement, so it falls back on the default one of its
    // connection, which the fixture has already started.
    s.execute();
    std::vector<Value> row;
    ASSERT_TRUE(s.fetch(row));
    EXPECT_EQ(row[0], Value(int32_t{3}));
}

TEST_F(DbStatementTest, APreparedStatementSurvivesAReconnect) {
    st_.setSql("SELECT 4 FROM RDB$DATABASE");
    st_.prepare();
    // Closing the connection invalidates the prepared statement but keeps its text. Once the
    // connection and a transaction are back, execute prepares it again from that text.
    db().close();
    EXPECT_FALSE(st_.prepared());
    db().open();
    transaction().start();
    st_.execute();
    std::vector<Value> row;
    ASSERT_TRUE(st_.fetch(row));
    EXPECT_EQ(row[0], Value(int32_t{4}));
}

TEST_F(DbStatementTest, EmptyTextRaises) {
    st_.setSql(" \n\t");
    EXPECT_THROW(st_.prepare(), DatabaseError);
}

TEST_F(DbStatementTest, FetchWithoutACursorRaises) {
    st_.setSql("SELECT 1 FROM RDB$DATABASE");
    st_.prepare();
    std::vector<Value> row;
    // Preparing opens no cursor. Fetching now is an error, unlike fetching past the last row,
    // which returns false.
    EXPECT_THROW(st_.fetch(row), DatabaseError);
}

TEST_F(DbStatementTest, PlanNamesHowTheEngineReadsEachTable) {
    // The name has letters outside ASCII, so the plans also show that such names come back from
    // the server intact. The unnamed primary key gets the engine's own index name, RDB$PRIMARY1,
    // which the expected plans contain.
    exec("CREATE TABLE \"ŞEHİR\" (NR INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))");
    commit();
    struct Case {
        const char* sql;
        const char* plan;
        const char* explainedPart;
    } cases[] = {
        {"SELECT AD FROM \"ŞEHİR\"", "PLAN (ŞEHİR NATURAL)", "Table \"ŞEHİR\" Full Scan"},
        {"SELECT AD FROM \"ŞEHİR\" WHERE NR = 3", "PLAN (ŞEHİR INDEX (RDB$PRIMARY1))",
         "Unique Scan"},
        {"UPDATE \"ŞEHİR\" SET AD = 'x' WHERE NR > 3", "PLAN (ŞEHİR INDEX (RDB$PRIMARY1))",
         "Range Scan"},
        // A data definition has no plan.
        {"CREATE TABLE T2 (A INTEGER)", "", ""},
    };
    for (const Case& c : cases) {
        st_.setSql(c.sql);
        // plan is called straight after setSql, with no prepare or execute before it. False asks
        // for the short PLAN form, true for the explained one.
        EXPECT_EQ(st_.plan(false), c.plan) << c.sql;
        const std::string explained = st_.plan(true);
        // The data definition has an empty part to look for, which find matches in a string of any
        // length, so that case is decided by the empty short plan above.
        EXPECT_NE(explained.find(c.explainedPart), std::string::npos) << c.sql << "\n" << explained;
        EXPECT_FALSE(st_.open()) << "planning runs nothing: " << c.sql;
    }
    // Nothing ran: the table is still empty and T2 does not exist.
    EXPECT_EQ(valueText(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T2'")),
              "0");
}

TEST_F(DbStatementTest, PlanOfAStatementTheServerRefusesRaisesItsError) {
    st_.setSql("SELECT * FROM NO_SUCH_TABLE");
    // The server has to accept the text before it can give a plan, so an unknown table raises here
    // as it would on prepare.
    EXPECT_THROW(st_.plan(false), DatabaseError);
}

}  // namespace
}  // namespace sqlc::db

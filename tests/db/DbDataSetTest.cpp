// DbDataSet: open, fields, rows fetched on demand, non-select statements,
// and the empty-query error.
#include <gtest/gtest.h>

#include "db/DbDataSet.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::db {
namespace {

using common::Value;
using testsupport::valueText;

// Runs DbDataSet against a real Firebird database that the base fixture opens. SetUp ties the
// dataset under test to the fixture's connection and transaction and counts its close
// notifications, so a test can tell a real close from a repeated one. A test sets the text, opens,
// and then pulls rows itself, since opening a select runs it without reading a row. Side effects
// of non-select text are checked by separate queries, after a commit or rollback where transaction
// boundaries matter.
class DbDataSetTest : public FirebirdDbTest {
  protected:
    void SetUp() override {
        FirebirdDbTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here before the connection and transaction are used.
        if (HasFatalFailure()) return;
        q_.setDatabase(&db());
        q_.setTransaction(&transaction());
        q_.onClose = [this] { ++closed_; };
    }
    // The table is committed first because Firebird makes a new table usable only after its
    // transaction commits. The block then inserts on the server in one call: n = 3 gives (1,
    // 'r1'), (2, 'r2'), (3, 'r3').
    void makeNumbers(int n) {
        exec("CREATE TABLE N (I INTEGER, S VARCHAR(10))");
        commit();
        exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(n) +
             ") DO BEGIN INSERT INTO N VALUES (:I, 'r' || :I); I = I + 1; END END");
        commit();
    }
    // This name turns up in the error texts the tests compare, so changing it means changing those
    // too.
    DbDataSet q_{"Form1.FQuery"};
    int closed_ = 0;
};

TEST_F(DbDataSetTest, BlankTextRaisesTheEmptyQueryError) {
    q_.setSelectSql(" \r\n\t ");
    try {
        q_.open();
        FAIL() << "a blank query opened";
    } catch (const DatabaseError& e) {
        // The odd spacing around the comma and after "because" is part of the expected text.
        EXPECT_STREQ(e.what(), "Can't Prepare Form1.FQuery , because  query is empty");
    }
    EXPECT_FALSE(q_.active());
}

TEST_F(DbDataSetTest, SelectHasOneFieldPerColumn) {
    q_.setSelectSql(
        "SELECT 1 AS A, CAST('x' AS VARCHAR(5)) AS \"b c\", CURRENT_DATE AS D FROM RDB$DATABASE");
    q_.open();
    EXPECT_TRUE(q_.active());
    ASSERT_EQ(q_.fields().size(), 3u);
    EXPECT_EQ(q_.fields()[0].name, "A");
    // A quoted alias keeps its lower case and its space.
    EXPECT_EQ(q_.fields()[1].name, "b c");
    EXPECT_EQ(q_.fields()[1].type, FieldType::VarChar);
    EXPECT_EQ(q_.fields()[1].length, 5);
    EXPECT_EQ(q_.fields()[2].type, FieldType::Date);
    EXPECT_TRUE(q_.fields()[0].visible);
}

TEST_F(DbDataSetTest, RowsAreFetchedOnDemand) {
    makeNumbers(1000);
    q_.setSelectSql("SELECT I, S FROM N ORDER BY I");
    q_.open();
    EXPECT_EQ(q_.rowCount(), 0u);
    EXPECT_FALSE(q_.allFetched());
    EXPECT_EQ(q_.fetchMore(100), 100u);
    EXPECT_EQ(q_.rowCount(), 100u);
    EXPECT_FALSE(q_.allFetched());
    // Row indexes start at 0, so row 99 holds number 100; the ORDER BY makes that certain.
    EXPECT_EQ(q_.row(99), (std::vector<Value>{Value(int32_t{100}), Value("r100")}));
    q_.fetchAll();
    EXPECT_EQ(q_.rowCount(), 1000u);
    EXPECT_TRUE(q_.allFetched());
    EXPECT_EQ(q_.row(999)[0], Value(int32_t{1000}));
    // Asking past the end gives 0 and raises nothing.
    EXPECT_EQ(q_.fetchMore(10), 0u);
}

TEST_F(DbDataSetTest, FetchMoreStopsAtTheEnd) {
    makeNumbers(5);
    q_.setSelectSql("SELECT I FROM N");
    q_.open();
    // The return value is the number of rows really read, 5 of the 100 asked for, and running
    // short marks the set as fully fetched.
    EXPECT_EQ(q_.fetchMore(100), 5u);
    EXPECT_TRUE(q_.allFetched());
}

TEST_F(DbDataSetTest, NonSelectRunsOnceAndIsOpenWithoutFieldsAndRows) {
    exec("CREATE TABLE T (A INTEGER)");
    commit();
    q_.setSelectSql("INSERT INTO T VALUES (1)");
    q_.open();
    EXPECT_TRUE(q_.active());
    EXPECT_TRUE(q_.fields().empty());
    EXPECT_EQ(q_.rowCount(), 0u);
    EXPECT_TRUE(q_.allFetched());
    EXPECT_EQ(q_.fetchMore(10), 0u);
    // A count of 1 shows that open ran the insert and that fetchMore did not run it again.
    EXPECT_EQ(valueText(scalar("SELECT COUNT(*) FROM T")), "1");
}

TEST_F(DbDataSetTest, DataDefinitionRunsThroughOpen) {
    q_.setSelectSql("CREATE TABLE FROM_DATASET (A INTEGER)");
    q_.open();
    EXPECT_TRUE(q_.fields().empty());
    // The new table must be committed before the insert can use it; the retaining form leaves the
    // transaction active for that insert.
    transaction().commitRetaining();
    exec("INSERT INTO FROM_DATASET VALUES (1)");
}

TEST_F(DbDataSetTest, OpenCommitsNothing) {
    exec("CREATE TABLE T (A INTEGER)");
    commit();
    q_.setSelectSql("INSERT INTO T VALUES (1)");
    q_.open();
    transaction().rollback();
    // Rollback ended the transaction, so a new one is needed to count. The 0 shows that open had
    // left the insert uncommitted.
    transaction().start();
    EXPECT_EQ(valueText(scalar("SELECT COUNT(*) FROM T")), "0");
}

TEST_F(DbDataSetTest, CloseReleasesTheRowsAndCallsOnClose) {
    makeNumbers(3);
    q_.setSelectSql("SELECT I FROM N");
    q_.open();
    q_.fetchAll();
    q_.close();
    EXPECT_FALSE(q_.active());
    EXPECT_EQ(q_.rowCount(), 0u);
    EXPECT_TRUE(q_.fields().empty());
    EXPECT_FALSE(q_.statement().open());
    EXPECT_EQ(closed_, 1);
    q_.close();  // closing a closed dataset does not call onClose again
    EXPECT_EQ(closed_, 1);
}

TEST_F(DbDataSetTest, SettingTheTextClosesTheDataset) {
    q_.setSelectSql("SELECT 1 FROM RDB$DATABASE");
    q_.open();
    q_.setSelectSql("SELECT 2 FROM RDB$DATABASE");
    EXPECT_FALSE(q_.active());
    // Changing the text of an open dataset counts as a close, so onClose has run once.
    EXPECT_EQ(closed_, 1);
    q_.open();
    q_.fetchAll();
    EXPECT_EQ(q_.row(0)[0], Value(int32_t{2}));
}

TEST_F(DbDataSetTest, TheSameSelectTwiceGivesTheSameFields) {
    q_.setSelectSql("SELECT 1 AS A, 2 AS B FROM RDB$DATABASE");
    q_.open();
    q_.close();
    q_.open();
    // Fields are built anew on each open; if close left the old ones behind, there would be 4
    // here.
    EXPECT_EQ(q_.fields().size(), 2u);
}

TEST_F(DbDataSetTest, ServerErrorsNameTheInnerStatement) {
    q_.setSelectSql("SELEC 1 FROM RDB$DATABASE");
    try {
        q_.open();
        FAIL() << "a bad statement opened";
    } catch (const DatabaseError& e) {
        // rfind from position 0 can match only at the start, which makes this a prefix test. The
        // prefix is the dataset's name with ".SelectQuery" added.
        EXPECT_EQ(std::string(e.what()).rfind("Form1.FQuery.SelectQuery:\n", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("Token unknown"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(q_.active());
    EXPECT_TRUE(q_.fields().empty());
    // A failed open leaves the transaction running, so earlier work in it is not lost.
    EXPECT_TRUE(transaction().inTransaction());
}

TEST_F(DbDataSetTest, OpenStartsTheTransactionWhenItIsNotActive) {
    transaction().commit();
    q_.setSelectSql("SELECT 1 FROM RDB$DATABASE");
    // No transaction is active after the commit above, so open has to start one.
    // DbStatement::prepare raises in the same state.
    q_.open();
    EXPECT_TRUE(transaction().inTransaction());
    EXPECT_TRUE(q_.active());
}

TEST_F(DbDataSetTest, OpenOnAnOpenDatasetDoesNothing) {
    makeNumbers(3);
    q_.setSelectSql("SELECT I FROM N");
    q_.open();
    q_.fetchMore(2);
    q_.open();
    // Running the select again would have dropped the count to 0; the two rows already read stay.
    EXPECT_EQ(q_.rowCount(), 2u);
}

}  // namespace
}  // namespace sqlc::db

// DbTransaction: start, commit, commit retaining and rollback, and which of
// them close the cursors open in the transaction.
#include <gtest/gtest.h>

#include "db/DbDataSet.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::db {
namespace {

using testsupport::configureConnection;
using testsupport::configureTransaction;
using testsupport::runQuery;
using testsupport::valueText;

// Checks how transactions start and end, and what that does to datasets open in them. SetUp
// commits a table of three rows, so each test begins from a known count that a rollback cannot
// undo, and ties a dataset that counts its closings to the fixture's transaction. Tests then
// change rows, end the transaction one way or another, and look from two sides: at the dataset's
// state, and at the row count, either in a new transaction or through a second connection that
// sees committed work only. Other tests build their own transactions to try parameters, conflicts
// and misuse.
class DbTransactionTest : public FirebirdDbTest {
  protected:
    void SetUp() override {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure()) return;
        exec("CREATE TABLE T (A INTEGER)");
        // The table must be committed before the inserts can use it.
        commit();
        exec("INSERT INTO T VALUES (1)");
        exec("INSERT INTO T VALUES (2)");
        exec("INSERT INTO T VALUES (3)");
        commit();
        q_.setDatabase(&db());
        q_.setTransaction(&transaction());
        q_.onClose = [this] { ++closed_; };
        q_.setSelectSql("SELECT A FROM T ORDER BY A");
    }

    // Rows of T as seen by a second connection (committed work only).
    std::string countSeenByOthers() {
        DbConnection other("Other");
        DbTransaction t("OtherTransaction");
        configureConnection(other, path());
        configureTransaction(t, other);
        other.open();
        // Each call connects anew and starts a fresh transaction, so the count reflects what is
        // committed at that moment and not an older snapshot.
        t.start();
        return valueText(runQuery(other, t, "SELECT COUNT(*) FROM T")[0][0]);
    }

    DbDataSet q_{"Form1.FQuery"};
    int closed_ = 0;
};

TEST_F(DbTransactionTest, CommitRetainingKeepsTheTransactionAndTheCursorOpen) {
    q_.open();
    // One row of three is read before the commit, so the other two can come only from a cursor
    // that survived it.
    q_.fetchMore(1);
    transaction().commitRetaining();
    EXPECT_TRUE(transaction().inTransaction());
    EXPECT_TRUE(q_.active());
    EXPECT_TRUE(q_.statement().open());
    q_.fetchAll();
    EXPECT_EQ(q_.rowCount(), 3u);
    EXPECT_EQ(closed_, 0);
}

TEST_F(DbTransactionTest, CommitRetainingMakesTheWorkPermanent) {
    exec("INSERT INTO T VALUES (4)");
    // The insert is not committed yet, so the other connection still counts the three rows from
    // SetUp.
    EXPECT_EQ(countSeenByOthers(), "3");
    transaction().commitRetaining();
    EXPECT_EQ(countSeenByOthers(), "4");
}

TEST_F(DbTransactionTest, HardCommitEndsTheTransactionAndClosesTheCursor) {
    q_.open();
    q_.fetchMore(1);
    exec("INSERT INTO T VALUES (4)");
    transaction().commit();
    EXPECT_FALSE(transaction().inTransaction());
    EXPECT_FALSE(q_.active());
    EXPECT_FALSE(q_.statement().open());
    EXPECT_EQ(q_.rowCount(), 0u);
    // The commit itself closes the dataset and reports it once; no test code calls close here.
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(countSeenByOthers(), "4");
}

TEST_F(DbTransactionTest, RollbackUndoesTheWorkAndClosesTheCursor) {
    exec("INSERT INTO T VALUES (4)");
    q_.open();
    q_.fetchAll();
    // The dataset sees its own transaction's uncommitted row, giving 4; after the rollback the
    // count is 3 again.
    EXPECT_EQ(q_.rowCount(), 4u);
    transaction().rollback();
    EXPECT_FALSE(transaction().inTransaction());
    EXPECT_FALSE(q_.active());
    EXPECT_EQ(closed_, 1);
    transaction().start();
    EXPECT_EQ(valueText(scalar("SELECT COUNT(*) FROM T")), "3");
}

TEST_F(DbTransactionTest, SetActiveStartsAndRollsBack) {
    exec("INSERT INTO T VALUES (4)");
    transaction().setActive(true);  // already active: nothing
    EXPECT_TRUE(transaction().inTransaction());
    // Switching off means rollback, not commit: the row 4 inserted above is gone, and the final
    // count is 3.
    transaction().setActive(false);
    EXPECT_FALSE(transaction().inTransaction());
    transaction().setActive(false);  // already inactive: nothing
    transaction().setActive(true);
    EXPECT_TRUE(transaction().inTransaction());
    EXPECT_EQ(valueText(scalar("SELECT COUNT(*) FROM T")), "3");
}

TEST_F(DbTransactionTest, EndingATransactionThatIsNotActiveRaises) {
    transaction().commit();
    // Unlike setActive(false), which is quiet on an inactive transaction, the three explicit calls
    // raise.
    EXPECT_THROW(transaction().commit(), DatabaseError);
    EXPECT_THROW(transaction().rollback(), DatabaseError);
    EXPECT_THROW(transaction().commitRetaining(), DatabaseError);
}

TEST_F(DbTransactionTest, StartingAnActiveTransactionRaises) {
    EXPECT_THROW(transaction().start(), DatabaseError);
}

TEST_F(DbTransactionTest, StartWithoutAConnectionRaises) {
    DbTransaction t("T");
    EXPECT_THROW(t.start(), DatabaseError);
    DbConnection c("C");
    // Having a connection assigned is not enough; this one was never opened, so start still
    // raises.
    t.setDefaultDatabase(&c);
    EXPECT_THROW(t.start(), DatabaseError);
}

TEST_F(DbTransactionTest, UnknownParameterWordRaises) {
    DbTransaction t("Form1.PasswordTransaction");
    t.setDefaultDatabase(&db());
    t.params() = {"write", "no_such_word"};
    // The words are checked at start and not when they are assigned, and a refused start leaves
    // the transaction inactive.
    EXPECT_THROW(t.start(), DatabaseError);
    EXPECT_FALSE(t.inTransaction());
}

TEST_F(DbTransactionTest, ReadOnlyTransactionRefusesWrites) {
    DbTransaction t("ReadOnly");
    t.setDefaultDatabase(&db());
    t.params() = {"read", "concurrency", "nowait"};
    t.start();
    EXPECT_EQ(valueText(runQuery(db(), t, "SELECT COUNT(*) FROM T")[0][0]), "3");
    EXPECT_THROW(runQuery(db(), t, "INSERT INTO T VALUES (9)"), DatabaseError);
    // The refused insert does not end the transaction, so it still has to be rolled back here.
    t.rollback();
}

TEST_F(DbTransactionTest, NowaitConflictIsAnErrorAtOnce) {
    // The uncommitted update holds the row against the second transaction.
    exec("UPDATE T SET A = 10 WHERE A = 1");
    DbTransaction t("Second");
    t.setDefaultDatabase(&db());
    // With "nowait" the conflict raises at once. Waiting would hang the test, because the first
    // transaction can be ended only by this same thread.
    t.params() = {"write", "nowait", "rec_version", "read_committed"};
    t.start();
    EXPECT_THROW(runQuery(db(), t, "UPDATE T SET A = 11 WHERE A = 1"), DatabaseError);
    t.rollback();
}

TEST_F(DbTransactionTest, CursorsOfAnotherTransactionStayOpen) {
    DbTransaction t("Second");
    t.setDefaultDatabase(&db());
    t.params() = {"read", "read_committed", "rec_version"};
    t.start();
    DbDataSet other("Other");
    other.setDatabase(&db());
    other.setTransaction(&t);
    other.setSelectSql("SELECT A FROM T");
    other.open();
    q_.open();
    // Both transactions share one connection, and only datasets that belong to the ended one are
    // closed. The other dataset can still fetch all its rows until its own transaction commits.
    transaction().commit();
    EXPECT_FALSE(q_.active());
    EXPECT_TRUE(other.active());
    other.fetchAll();
    EXPECT_EQ(other.rowCount(), 3u);
    t.commit();
    EXPECT_FALSE(other.active());
}

TEST_F(DbTransactionTest, ChangingTheDatabaseOfAnActiveTransactionRaises) {
    DbConnection c("C");
    // The fixture's transaction is already running here, and its connection cannot be exchanged
    // until it ends.
    EXPECT_THROW(transaction().setDefaultDatabase(&c), DatabaseError);
}

}  // namespace
}  // namespace sqlc::db

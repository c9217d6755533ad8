// The grid's model under Qt's own model checker: QAbstractItemModelTester
// watches app::ResultModel, in fatal mode, through everything the window does
// to it — a select's columns and first rows, more rows on request, the rest
// in batches from the worker thread, the query closed by a statement without
// rows and by a reconnect, and other columns from the next select. Any
// broken rule (a row count that disagrees with the insert signals, an index
// past the end, a header without data) ends the test process.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>

#include "WindowCommandFixture.h"

using namespace sqlc;
using testsupport::u;

namespace {

// 10,000 rows: more than the first batch and the first request show, fewer
// than the window reads at once when all rows are wanted.
const QString kManyRows =
    "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
    "WHERE I < 100) SELECT A.I * 100 + B.I AS K, 'satır ' || A.I AS T FROM N A, N B ORDER BY 1";

class ResultModelTester : public testsupport::WindowCommandFixture {};

TEST_F(ResultModelTester, ReportsNothingWhileTheWindowWorksOnTheModel) {
    const QAbstractItemModelTester tester(&model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);

    runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    ASSERT_EQ(model().columnCount(), 4);
    fetchShownRows();
    ASSERT_EQ(model().rowCount(), 2);

    // Other columns; the first batch, one more on request, then the rest in
    // the worker's batches (Ctrl+End).
    runSql(kManyRows);
    ASSERT_EQ(model().columnCount(), 2);
    const int first = model().rowCount();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(model().canFetchMore({}));
    model().fetchMore({});
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_GT(model().rowCount(), first);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(model().rowCount(), 10000);
    EXPECT_FALSE(model().canFetchMore({}));
    EXPECT_EQ(cell(9999, 1), u("satır 100"));

    // A statement without rows closes the query: no columns, no rows.
    runSql(u("UPDATE KISI SET AD = 'Çiğdem' WHERE ID = 2"));
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    EXPECT_EQ(model().columnCount(), 0);
    EXPECT_EQ(model().rowCount(), 0);

    // A select left half read, then a reconnect to another file closes it.
    runSql(kManyRows);
    ASSERT_TRUE(model().canFetchMore({}));
    const std::string other = pathIn("diger.fdb");
    testsupport::createDatabaseFile(other);
    edit("FilenameEdit1")->setText(QString::fromStdString(other));
    runSql("SELECT 1 AS BIR FROM RDB$DATABASE");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    ASSERT_EQ(model().columnCount(), 1);
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "BIR");
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_FALSE(model().canFetchMore({}));
}

}  // namespace

// The windowless result grid of the command core over a real query: the
// columns the SQL command creates, the grid's default look, display texts,
// native values, and fetching the rest of the result when grid mode ends.
#include <gtest/gtest.h>

#include "core/DataSetGridSource.h"
#include "db/DbDataSet.h"
#include "support/FirebirdTestDb.h"

namespace {

using sqlc::common::Value;
using sqlc::core::DataSetGridSource;
using sqlc::exports::GridAlignment;
using sqlc::exports::GridEditorKind;
using sqlc::testsupport::cp;

// Runs each test against a real Firebird database, with the query and the grid wired together as
// members. Tests normally go through show(), which puts close, column removal, detach, open,
// attach and column creation in the order the grid needs.
class DataSetGridSourceTest : public FirebirdDbTest {
protected:
    // The base class goes first because db() and transaction() are handed to the query here.
    void SetUp() override {
        FirebirdDbTest::SetUp();
        query_.setDatabase(&db());
        query_.setTransaction(&transaction());
    }
    void TearDown() override {
        // The query is closed while the base fixture's database is still there, before its own
        // teardown runs.
        query_.close();
        FirebirdDbTest::TearDown();
    }
    // What the SQL command does with the view around opening the query.
    void show(const std::string& sql) {
        // Closing and clearing first lets one test show several statements in turn without columns
        // of the earlier one staying behind. Columns come last, since createAllColumns() adds
        // nothing while the grid is detached.
        query_.close();
        query_.setSelectSql(sql);
        grid_.removeAllColumns();
        grid_.detach();
        query_.open();
        grid_.attach();
        grid_.createAllColumns();
    }

    // Declared before grid_, which takes it in its constructor; members are destroyed in reverse,
    // so the grid goes first.
    sqlc::db::DbDataSet query_{"Form1.FQuery"};
    DataSetGridSource grid_{query_, sqlc::core::DisplayFormat()};
};

TEST_F(DataSetGridSourceTest, ColumnsHaveTheGridsDefaultLook) {
    exec("CREATE TABLE T (N INTEGER, AD VARCHAR(10), G DATE, M NUMERIC(10,2), B BOOLEAN, "
         "S TIME, R BLOB SUB_TYPE 0)");
    // Firebird makes a new table usable by later statements once its DDL is committed.
    commit();
    show("SELECT * FROM T");
    const auto cells = grid_.headerCells();
    // Fatal on a mismatch, because the loop below indexes seven cells.
    ASSERT_EQ(cells.size(), 7u);
    struct Expected {
        const char* caption;
        GridAlignment alignment;
        GridEditorKind kind;
    };
    // In the table's column order, which SELECT * keeps. The alignment is that of the cell
    // contents; headers stay left-aligned even over right-aligned numbers.
    const Expected expected[] = {
        {"N", GridAlignment::Right, GridEditorKind::Spin},
        {"AD", GridAlignment::Left, GridEditorKind::Text},
        {"G", GridAlignment::Left, GridEditorKind::Date},
        {"M", GridAlignment::Right, GridEditorKind::Spin},
        {"B", GridAlignment::Center, GridEditorKind::Other},
        {"S", GridAlignment::Left, GridEditorKind::Time},
        {"R", GridAlignment::Left, GridEditorKind::Other},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(cells[i].column, i);
        EXPECT_EQ(cells[i].width, 100);
        EXPECT_EQ(grid_.caption(i), expected[i].caption);
        EXPECT_EQ(grid_.headerAlignment(i), GridAlignment::Left);
        EXPECT_EQ(grid_.editorAlignment(i), expected[i].alignment);
        EXPECT_EQ(grid_.editorKind(i), expected[i].kind);
    }
    EXPECT_EQ(grid_.columns()[0].name, "gridViewN1");
    const auto header = grid_.headerLook(0);
    EXPECT_EQ(header.backColor, 0xF0F0F0);
    EXPECT_EQ(header.textColor, 0);
    EXPECT_EQ(header.font.name, "Tahoma");
    EXPECT_EQ(header.font.size, 8);
    EXPECT_EQ(header.font.charset, 162);
    EXPECT_EQ(grid_.contentLook(0, 0).backColor, 0xFFFFFF);
    EXPECT_EQ(grid_.contentLook(0, 0).textColor, 0);
    EXPECT_TRUE(grid_.headerShown());
    EXPECT_EQ(grid_.gridLines(), sqlc::exports::GridLines::Both);
}

TEST_F(DataSetGridSourceTest, TextsNativeValuesAndTheRestOfTheResult) {
    exec("CREATE TABLE K (ID INTEGER, AD VARCHAR(20), G DATE, M NUMERIC(10,2))");
    commit();
    exec(cp("INSERT INTO K VALUES (0, 'Ayşe', '1980-05-17', 1234.5)"));
    // Adds IDs 1 to 4999 with the other columns null; with row 0 above that makes 5000 rows.
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I < 5000) DO BEGIN "
         "INSERT INTO K (ID) VALUES (:I); I = I + 1; END END");
    commit();
    // Ordering by ID makes each row index equal its ID, so row 4999 holds ID 4999.
    show("SELECT ID, AD, G, M FROM K ORDER BY ID");
    ASSERT_TRUE(grid_.isDataSetBound());
    EXPECT_TRUE(grid_.gridMode());
    // In grid mode only the rows fetched so far are shown.
    query_.fetchMore(10);
    EXPECT_EQ(grid_.rowCount(), 10);
    EXPECT_EQ(grid_.displayText(0, 1), cp("Ayşe"));
    EXPECT_EQ(grid_.displayText(0, 2), "17.05.1980");
    // Display text carries grouping and two decimals, while value() below gives the plain number
    // 1234.5.
    EXPECT_EQ(grid_.displayText(0, 3), "1,234.50");
    EXPECT_EQ(grid_.value(0, 0), Value(int32_t{0}));
    EXPECT_EQ(grid_.value(0, 1), Value(cp("Ayşe")));
    EXPECT_EQ(grid_.value(0, 2).kind(), Value::Kind::Date);
    EXPECT_EQ(grid_.value(0, 3), Value(1234.5));
    // Leaving grid mode fetches the rest.
    grid_.setGridMode(false);
    EXPECT_FALSE(grid_.gridMode());
    // Fatal on a mismatch, as the checks below read the last row.
    ASSERT_EQ(grid_.rowCount(), 5000);
    EXPECT_EQ(grid_.value(4999, 0), Value(int32_t{4999}));
    EXPECT_TRUE(grid_.value(4999, 2).isNull());
    // A null shows as empty text, not as a placeholder.
    EXPECT_EQ(grid_.displayText(4999, 2), "");
}

TEST_F(DataSetGridSourceTest, NoRowsWhileDetachedOrClosedNoColumnsForAStatement) {
    exec("CREATE TABLE K (ID INTEGER)");
    commit();
    exec("INSERT INTO K VALUES (1)");
    commit();
    query_.setSelectSql("SELECT ID FROM K");
    query_.open();
    grid_.createAllColumns();  // not attached: nothing
    EXPECT_TRUE(grid_.headerCells().empty());
    grid_.attach();
    grid_.createAllColumns();
    EXPECT_EQ(grid_.headerCells().size(), 1u);
    // Grid mode counts fetched rows only, so it is left here to bring in the single row.
    grid_.setGridMode(false);
    EXPECT_EQ(grid_.rowCount(), 1);
    grid_.detach();
    // The query is still open here; detaching alone empties the grid.
    EXPECT_EQ(grid_.rowCount(), 0);
    grid_.attach();
    // The reverse case: the grid stays attached and the query closes.
    query_.close();
    EXPECT_EQ(grid_.rowCount(), 0);
    // An UPDATE returns no result set, so even the full show() sequence yields neither columns nor
    // rows.
    show("UPDATE K SET ID = 2");
    EXPECT_TRUE(grid_.headerCells().empty());
    EXPECT_EQ(grid_.rowCount(), 0);
}

}  // namespace

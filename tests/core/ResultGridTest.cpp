// The result grid without a widget: columns only while attached, rows of the
// open query, display texts and native values, and an export through it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ExportCommand.h"
#include "core/ResultGrid.h"
#include "core/SqlCommand.h"
#include "export/writers/StandardProviders.h"
#include "support/CommandFixture.h"

using namespace sqlc;
using testsupport::cp;

namespace {

// Runs statements against a test database and reads the columns, texts and native values back from
// the grid, with no window involved. grid_ is built on the session's own select query, so opening
// that query directly or through a command feeds the same grid. runOnGrid goes through RunCommand,
// which connects by itself; tests that bypass it set the database name and open the connection
// first. A second run in one test starts from the state the first one left.
class ResultGridTest : public testsupport::CommandFixture {
  protected:
    void runOnGrid(const std::string& sql) {
        core::CommandInputs inputs;
        inputs.typedPath = path();
        inputs.sqlText = sql;
        core::RunCommand(session_, grid_, presenter_)
            .execSqlScript(core::CommandSource::SqlButton, inputs);
    }
    // session_ belongs to the base class, so it exists before this initializer runs and is
    // destroyed after grid_.
    core::ResultGrid grid_{session_.selectQuery(), core::DisplayFormat()};
};

TEST_F(ResultGridTest, ColumnsAreCreatedOnlyWhileAttached) {
    session_.connection().setDatabaseName(path());
    session_.connection().open();
    session_.selectQuery().setSelectSql("SELECT ID FROM KISI");
    session_.selectQuery().open();
    // The query is already open with one field, so only the missing attach can keep the columns
    // away.
    grid_.createAllColumns();
    EXPECT_TRUE(grid_.columns().empty());
    grid_.attach();
    grid_.createAllColumns();
    EXPECT_EQ(grid_.columns().size(), 1u);
}

TEST_F(ResultGridTest, SelectGivesColumnsRowsTextsAndNativeValues) {
    runOnGrid("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    ASSERT_EQ(grid_.columns().size(), 4u);
    grid_.setGridMode(false);  // fetch everything, as an export does
    ASSERT_EQ(grid_.rowCount(), 2);
    const auto cells = grid_.headerCells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[2].column, 2);
    EXPECT_EQ(cells[2].width, core::ResultGrid::kDefaultColumnWidth);
    EXPECT_EQ(grid_.caption(3), "MAAS");
    EXPECT_EQ(grid_.displayText(0, 1), cp("Gül Şahin"));
    EXPECT_EQ(grid_.displayText(0, 2), "17.05.1980");
    // The MAAS cell is read as text with a thousands separator and two decimals, and below as the
    // plain number 1234.5: formatting must not change the native value.
    EXPECT_EQ(grid_.displayText(0, 3), "1,234.50");
    EXPECT_EQ(grid_.value(0, 0), common::Value(int32_t{1}));
    EXPECT_EQ(grid_.value(0, 3), common::Value(1234.5));
    EXPECT_EQ(grid_.editorKind(3), exports::GridEditorKind::Spin);
    EXPECT_EQ(grid_.editorKind(2), exports::GridEditorKind::Date);
    EXPECT_EQ(grid_.editorAlignment(0), exports::GridAlignment::Right);
    EXPECT_EQ(grid_.headerLook(0).font.name, "Tahoma");

    // A failing statement: the grid is detached and has no columns or rows.
    runOnGrid("SELECT NOPE FROM KISI");
    // The first run left four columns and two rows, so empty results here show that the failure
    // cleared them.
    EXPECT_TRUE(grid_.columns().empty());
    EXPECT_EQ(grid_.rowCount(), 0);
    EXPECT_TRUE(grid_.headerCells().empty());
}

TEST_F(ResultGridTest, SqlCommandTellsWhetherTheStatementRan) {
    session_.connection().setDatabaseName(path());
    session_.connection().open();
    core::SqlCommand command(session_, grid_, presenter_);
    EXPECT_EQ(command.run("SELECT ID FROM KISI"), core::Outcome::done);
    EXPECT_EQ(command.run("SELECT NOPE FROM KISI"), core::Outcome::statementFailed);
    EXPECT_EQ(presenter_.messages.size(), 2u);
}

TEST_F(ResultGridTest, TextExportOfTheGridHoldsEveryRow) {
    runOnGrid("SELECT ID, AD FROM KISI ORDER BY ID");
    const std::string file = pathIn("liste.txt");
    core::exportGridToFile(writers::standardExportEnvironment(), exports::ExportKind::Text, file,
                           &grid_);
    const std::string text = testsupport::readFile(file);
    // The names are looked up as WIN1254 bytes, so a file written in UTF-8 would not match.
    EXPECT_NE(text.find(testsupport::win1254("Gül Şahin")), std::string::npos);
    EXPECT_NE(text.find(testsupport::win1254("İsmail Çağlar")), std::string::npos);
}

}  // namespace

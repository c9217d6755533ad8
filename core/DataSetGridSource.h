// The result grid without a window: the query's result shown in the columns
// the SQL command creates, with the grid's default look, presented to the
// export. It is the result view the SQL command drives and the grid the
// export entry points read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/DisplayFormat.h"
#include "core/GridColumn.h"
#include "core/ResultView.h"
#include "core/SystemColors.h"
#include "db/DbDataSet.h"
#include "export/GridViewSource.h"

namespace sqlc::core {

class DataSetGridSource : public ResultView, public exports::GridViewSource {
public:
    // The width in pixels of a column that nobody has resized.
    static constexpr int kDefaultColumnWidth = 100;
    // Windows character set number of the grid's Turkish font.
    static constexpr int32_t kTurkishCharset = 162;

    // isNameTaken tells whether a column name is already used elsewhere (the
    // window's other components); none by default.
    DataSetGridSource(db::DbDataSet& query, DisplayFormat format,
                      SystemColors colors = SystemColors::standardLight(),
                      std::function<bool(const std::string&)> isNameTaken = {});
    DataSetGridSource(const DataSetGridSource&) = delete;
    DataSetGridSource& operator=(const DataSetGridSource&) = delete;

    // ResultView
    void removeAllColumns() override;
    void detach() override;
    void attach() override;
    void createAllColumns() override;

    bool attached() const { return attached_; }
    const std::vector<GridColumn>& columns() const { return columns_; }

    // GridViewSource: visible columns in field order, each kDefaultColumnWidth
    // wide; headers aligned left; Tahoma 8 in the Turkish character set;
    // headers in button face and button text, cells in window and window text.
    std::vector<exports::GridHeaderCell> headerCells() const override;
    std::string caption(int column) const override;
    exports::GridAlignment headerAlignment(int column) const override;
    exports::GridAlignment editorAlignment(int column) const override;
    exports::GridEditorKind editorKind(int column) const override;
    exports::GridCellLook headerLook(int column) const override;
    bool headerShown() const override { return true; }
    exports::GridLines gridLines() const override { return exports::GridLines::Both; }
    // The rows fetched so far; none while detached, without columns or after
    // the query was closed.
    int rowCount() const override;
    std::string displayText(int row, int column) const override;
    common::Value value(int row, int column) const override;
    exports::GridCellLook contentLook(int row, int column) const override;

    // Rows are fetched on demand; leaving grid mode fetches the rest.
    bool isDataSetBound() const override { return true; }
    bool gridMode() const override { return gridMode_; }
    void setGridMode(bool on) override;

private:
    bool showsRows() const;
    exports::GridFont gridFont() const;

    db::DbDataSet& query_;
    DisplayFormat format_;
    SystemColors colors_;
    std::function<bool(const std::string&)> isNameTaken_;
    std::vector<GridColumn> columns_;
    bool attached_ = false;
    bool gridMode_ = true;
};

}  // namespace sqlc::core

// The result grid without a widget: the columns the SQL command creates over
// the shared query, the display texts and values of its cells, and the grid's
// default look, presented to the export as a GridViewSource. The window's
// table model wraps it; the command-line program uses it as it is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DisplayFormat.h"
#include "core/GridColumn.h"
#include "core/ResultView.h"
#include "db/DbDataSet.h"
#include "export/GridViewSource.h"

namespace sqlc::core {

class ResultGrid : public ResultView, public exports::GridViewSource {
  public:
    // The grid's default column width in pixels.
    static constexpr int kDefaultColumnWidth = 100;
    // Rows fetched at a time for an export.
    static constexpr std::size_t kStreamBatch = 4096;

    // isNameTaken: whether a component already has a name (for column names).
    ResultGrid(db::DbDataSet& query, DisplayFormat format,
               std::function<bool(const std::string&)> isNameTaken = nullptr);

    // ResultView
    void removeAllColumns() override;
    void detach() override;
    void attach() override;
    void createAllColumns() override;

    bool attached() const { return attached_; }
    const std::vector<GridColumn>& columns() const { return columns_; }
    db::DbDataSet& query() { return query_; }
    const db::DbDataSet& query() const { return query_; }
    const DisplayFormat& format() const { return format_; }
    // Rows are shown while the grid is attached to an open query and has columns.
    bool showsRows() const { return attached_ && query_.active() && !columns_.empty(); }
    // The value as the query holds it.
    common::Value storedValue(int row, int column) const;
    // Shows the rows in another order than they were fetched: row i shows
    // the fetched row order[i] (rows past the order's end keep their place),
    // here and in everything read through the grid (copy, export). New
    // columns clear it.
    void setRowOrder(std::vector<int> order) { order_ = std::move(order); }
    const std::vector<int>& rowOrder() const { return order_; }
    // The fetched row that row `row` shows.
    int fetchedRow(int row) const {
        return static_cast<std::size_t>(row) < order_.size() ? order_[row] : row;
    }

    // GridViewSource, with the grid's defaults for what only a widget knows:
    // every visible column in field order at the default width, left-aligned
    // headers, header and content looks of the standard light palette.
    std::vector<exports::GridHeaderCell> headerCells() const override;
    std::string caption(int column) const override;
    exports::GridAlignment headerAlignment(int column) const override;
    exports::GridAlignment editorAlignment(int column) const override;
    // Numeric columns report a spin editor, so that their values go natively.
    exports::GridEditorKind editorKind(int column) const override;
    exports::GridCellLook headerLook(int column) const override;
    bool headerShown() const override { return true; }
    exports::GridLines gridLines() const override { return exports::GridLines::Both; }
    // The rows fetched so far (with streaming: those already read included).
    int rowCount() const override;
    std::string displayText(int row, int column) const override;
    // What the export writes in native format (nativeExportValue), else the
    // stored value.
    common::Value value(int row, int column) const override;
    exports::GridCellLook contentLook(int row, int column) const override;
    bool isDataSetBound() const override { return true; }
    bool gridMode() const override { return gridMode_; }
    // Off fetches the rest of the result, or, after setRowLimit, up to one
    // row past the limit.
    void setGridMode(bool on) override;
    void setRowLimit(std::optional<int> rows) override { rowLimit_ = rows; }

    // Streaming for an export whose writer writes rows in order: the rows
    // are fetched batch by batch and each batch is forgotten once written,
    // so the memory held does not grow with the result. beforeBatch runs
    // before each further batch the export fetches, streamed or not (it may
    // throw to stop the export).
    void allowStreaming(std::function<void()> beforeBatch);
    bool canStreamRows() const override { return streaming_; }
    bool readMoreRows() override;

  private:
    db::DbDataSet& query_;
    DisplayFormat format_;
    std::function<bool(const std::string&)> isNameTaken_;
    std::vector<GridColumn> columns_;
    bool attached_ = false;
    bool gridMode_ = true;
    std::optional<int> rowLimit_;
    bool streaming_ = false;
    std::function<void()> beforeBatch_;
    std::size_t forgotten_ = 0;  // rows read and forgotten while streaming
    std::vector<int> order_;     // the sorted order of the rows, empty when unsorted
};

exports::GridAlignment exportAlignment(Alignment alignment);
exports::GridEditorKind exportEditorKind(const GridColumn& column);

}  // namespace sqlc::core

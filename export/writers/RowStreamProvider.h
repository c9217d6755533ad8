// Base of the writers that put each row out as soon as the next one begins
// (the Office Open XML workbook, CSV): the table is a window of one row, the
// row being filled. Earlier rows are written and forgotten, except for the
// style index of their cells, kept as runs per column so that cellStyle()
// can still answer for them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Value.h"
#include "export/ExportProviderBase.h"

namespace sqlc::exports {
class StyleCache;
}

namespace sqlc::writers {

class RowStreamProvider : public exports::ExportProviderBase {
  public:
    // maxColumns, maxRows: the file format's limits (rows header included).
    RowStreamProvider(const std::string& fileName, const exports::ExportEnvironment& environment,
                      int maxColumns, int maxRows);
    ~RowStreamProvider() override;

    // Writes the row being filled, then finishRows().
    void save() override;
    std::optional<exports::ExportCellStyle> cellStyle(int col, int row) override;
    int addStyle(exports::ExportCellStyle& style) override;
    void putFloat(int col, int row, double value) override;
    void putInteger(int col, int row, int32_t value) override;
    void putText(int col, int row, const std::string& text) override;
    void putWideText(int col, int row, const std::u16string& text) override;
    // A cell of a row already written keeps its style.
    void applyStyleIndex(int col, int row, int styleIndex) override;
    void applyStyle(int col, int row, exports::ExportCellStyle& style) override;
    // Styles the top-left cell; areas are not merged (no producer of this
    // program merges cells).
    void applyStyleToArea(int col, int row, int rowSpan, int colSpan, int styleIndex) override;
    void mergeCells(int, int, int, int) override {}
    void putValue(int col, int row, const common::Value& value) override;
    void setColWidth(int col, int width) override;
    void setBaseStyle(const exports::ExportCellStyle& style) override;
    // ExportDataError when the table is larger than the format's limits.
    void setTableSize(int colCount, int rowCount, bool gridLines) override;
    std::optional<int> maxRows() const override { return maxRows_; }
    bool writesRowsInOrder() const override { return true; }

  protected:
    struct Cell {
        int style = 0;
        common::Value value;  // Null: nothing was put, or a NULL
    };

    // Called once by setTableSize, before any row.
    virtual void beginTable(int /*colCount*/, bool /*gridLines*/) {}
    // A column's width in pixels, before any row.
    virtual void columnWidth(int /*col*/, int /*width*/) {}
    // One row, every column of the table; rows that got no cell are skipped.
    virtual void writeRow(int row, const std::vector<Cell>& cells) = 0;
    // After the last row: completes the file and puts it in place.
    virtual void finishRows() = 0;

    const exports::ExportCellStyle& style(int index) const;

  private:
    // The cell of the row being filled; null outside the table or in a row
    // already written. Moving on to a later row writes the current one.
    Cell* cellAt(int col, int row);
    void flushRow();
    int validStyleIndex(int styleIndex) const;

    // A column's style from firstRow on, until the next run.
    struct StyleRun {
        int firstRow;
        int style;
    };

    int maxColumns_;
    int maxRows_;
    std::shared_ptr<exports::StyleCache> styles_;
    int baseStyle_ = 0;
    int colCount_ = -1;
    int rowCount_ = -1;
    int row_ = 0;             // the row being filled
    bool rowTouched_ = false;  // it got a value or a style
    std::vector<Cell> cells_;
    std::vector<std::vector<StyleRun>> runs_;  // per column, rows before row_
};

}  // namespace sqlc::writers

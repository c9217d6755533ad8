// The one-row table of the writers that stream their rows.
#include "export/writers/RowStreamProvider.h"

#include <algorithm>

#include "export/ExportDataError.h"
#include "export/ExportEnvironment.h"
#include "export/ExportMessages.h"
#include "export/StyleCache.h"

namespace sqlc::writers {
namespace {
// Buffers a single table row and hands it to writeRow() once a cell of a later row is asked for.
// Puts and applied styles go through cellAt(), which decides whether the window moves, so rows
// have to be filled from top to bottom. setTableSize() must run before cells are touched, and
// save() comes last because it writes the row still in the window. Finished rows leave only style
// runs per column, from which cellStyle() answers. Style indexes refer to the cache obtained for
// the output file's name.
constexpr const char* kInvalidCellDimension = "Invalid cell dimension";
}  // namespace

RowStreamProvider::RowStreamProvider(const std::string& fileName,
                                     const exports::ExportEnvironment& environment,
                                     int maxColumns, int maxRows)
    : ExportProviderBase(fileName, environment),
      maxColumns_(maxColumns),
      maxRows_(maxRows),
      styles_(environment.styleCaches().forFile(diskFileName(), environment.defaultStyle())) {}

RowStreamProvider::~RowStreamProvider() = default;

const exports::ExportCellStyle& RowStreamProvider::style(int index) const {
    return styles_->item(index);
}

// A negative index selects the base style. With three styles in the cache, 0 to 2 pass and 3
// throws.
int RowStreamProvider::validStyleIndex(int styleIndex) const {
    if (styleIndex < 0) return baseStyle_;
    if (styleIndex >= styles_->count()) {
        throw exports::ExportDataError(
            exports::messages::withIndex(exports::messages::kInvalidStyleIndex, styleIndex));
    }
    return styleIndex;
}

void RowStreamProvider::setTableSize(int colCount, int rowCount, bool gridLines) {
    // Both checks come before any member changes, so a rejected size leaves the previous state
    // intact. Zero columns or rows are accepted.
    if (colCount < 0 || rowCount < 0)
        throw exports::ExportDataError(std::string(exports::messages::kInvalidTableSize));
    if (colCount > maxColumns_ || rowCount > maxRows_) {
        throw exports::ExportDataError(exports::messages::tableTooLargeForWorkbook(
            rowCount, colCount, maxRows_, maxColumns_));
    }
    colCount_ = colCount;
    rowCount_ = rowCount;
    // The window takes the base style in force now. A later setBaseStyle() reaches only rows begun
    // after the next flush.
    cells_.assign(static_cast<size_t>(colCount), Cell{baseStyle_, {}});
    runs_.assign(static_cast<size_t>(colCount), {});
    beginTable(colCount, gridLines);
}

// The cell belongs to the window and is cleared by the next flush, so the pointer must not be
// kept. With row 4 in the window, a request for row 7 writes row 4 and moves on; rows 5 and 6
// never reach writeRow(), and later requests for them give null.
RowStreamProvider::Cell* RowStreamProvider::cellAt(int col, int row) {
    if (colCount_ < 0) throw exports::ExportDataError(kInvalidCellDimension);
    if (col < 0 || col >= colCount_ || row < row_ || row >= rowCount_) return nullptr;
    if (row > row_) {
        flushRow();
        row_ = row;
    }
    // The lookup alone marks the row, so a row that got only a Null value is still written.
    rowTouched_ = true;
    return &cells_[static_cast<size_t>(col)];
}

void RowStreamProvider::flushRow() {
    if (!rowTouched_) return;
    writeRow(row_, cells_);
    for (size_t c = 0; c < cells_.size(); ++c) {
        std::vector<StyleRun>& runs = runs_[c];
        // A run is added only where the style changes: styles 2, 2 and 5 in rows 0, 1 and 4 leave
        // the runs (0, 2) and (4, 5).
        if (runs.empty() || runs.back().style != cells_[c].style)
            runs.push_back({row_, cells_[c].style});
        cells_[c] = Cell{baseStyle_, {}};
    }
    rowTouched_ = false;
}

void RowStreamProvider::save() {
    // Without a table size there is no row to write, but the file is still completed.
    if (colCount_ >= 0) flushRow();
    finishRows();
}

int RowStreamProvider::addStyle(exports::ExportCellStyle& style) { return styles_->add(style); }

void RowStreamProvider::setBaseStyle(const exports::ExportCellStyle& style) {
    // The cache's add() takes a modifiable reference, hence the copy of the const argument.
    exports::ExportCellStyle copy = style;
    baseStyle_ = styles_->add(copy);
}

std::optional<exports::ExportCellStyle> RowStreamProvider::cellStyle(int col, int row) {
    if (colCount_ < 0) throw exports::ExportDataError(kInvalidCellDimension);
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return std::nullopt;
    int index = baseStyle_;
    // The current row has no runs yet, so its style comes from the window. Later rows keep the
    // base style.
    if (row == row_) {
        index = cells_[static_cast<size_t>(col)].style;
    } else if (row < row_) {
        // The run that starts at or before the row; rows without cells have
        // the style of the run before them.
        const std::vector<StyleRun>& runs = runs_[static_cast<size_t>(col)];
        // Runs are sorted because rows are flushed in ascending order. With runs (0, 2) and (4,
        // 5), row 3 finds the second run and steps back to style 2; row 4 finds the end and gets
        // 5.
        auto after = std::upper_bound(runs.begin(), runs.end(), row,
                                      [](int r, const StyleRun& run) { return r < run.firstRow; });
        if (after != runs.begin()) index = std::prev(after)->style;
    }
    if (index >= styles_->count()) return std::nullopt;
    return styles_->item(index);
}

void RowStreamProvider::applyStyleIndex(int col, int row, int styleIndex) {
    if (colCount_ < 0) throw exports::ExportDataError(kInvalidCellDimension);
    if (row < row_) return;  // written already
    // The index is checked before cellAt() can flush, so a bad one throws without moving the
    // window.
    const int index = validStyleIndex(styleIndex);
    if (Cell* cell = cellAt(col, row)) cell->style = index;
}

void RowStreamProvider::applyStyle(int col, int row, exports::ExportCellStyle& style) {
    applyStyleIndex(col, row, addStyle(style));
}

void RowStreamProvider::applyStyleToArea(int col, int row, int /*rowSpan*/, int /*colSpan*/,
                                         int styleIndex) {
    applyStyleIndex(col, row, styleIndex);
}

void RowStreamProvider::putValue(int col, int row, const common::Value& value) {
    if (Cell* cell = cellAt(col, row)) cell->value = value;
}

void RowStreamProvider::putFloat(int col, int row, double value) {
    putValue(col, row, common::Value(value));
}

void RowStreamProvider::putInteger(int col, int row, int32_t value) {
    putValue(col, row, common::Value(value));
}

void RowStreamProvider::putText(int col, int row, const std::string& text) {
    // Returning before cellAt() means an empty text neither marks a row nor writes the current
    // one.
    if (text.empty()) return;
    putValue(col, row, common::Value(text));
}

void RowStreamProvider::putWideText(int col, int row, const std::u16string& text) {
    if (text.empty()) return;
    putValue(col, row, common::Value(text));
}

void RowStreamProvider::setColWidth(int col, int width) {
    if (colCount_ < 0) throw exports::ExportDataError(kInvalidCellDimension);
    // A column outside the table is ignored before its width is looked at; a negative width throws
    // only for an existing column.
    if (col < 0 || col >= colCount_) return;
    if (width < 0)
        throw exports::ExportDataError(std::string(exports::messages::kIllegalColumnWidth));
    columnWidth(col, width);
}

}  // namespace sqlc::writers

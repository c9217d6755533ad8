// The export map: column header cells laid on a horizontal pixel axis, whose
// right edges become the column boundaries of the cell table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sqlc::exports {

struct ExportMapItem {
    int columnIndex = 0;  // the grid column's position in the view's list of columns
    int cellColumn = 0;   // first cell column the item covers
    std::string text;     // the column caption, 8-bit
    int cellSpan = 0;     // number of cell columns the item covers
};

using ExportMapLine = std::vector<ExportMapItem>;

class ExportMap {
  public:
    // Makes p (pixels; negative counts as 0) a column boundary, splitting the
    // column it falls into or appending a column beyond the last.
    void addBoundary(int p);
    // The number of the boundary at or right of p; 0 for p <= 0; the column
    // count - 1 beyond the total width.
    int columnAt(int p) const;
    struct CellRange {
        int cellColumn;
        int cellSpan;
    };
    CellRange toCells(int x, int width) const;
    // A pixel position summed in 64 bits, held to the range of int.
    static int toPosition(int64_t p);
    // Appends an item at pixel position x with that width to the line, creating
    // the lines up to it when needed.
    const ExportMapItem& addItem(int line, int x, int width, int columnIndex, std::string text);

    const std::vector<int>& columnWidths() const { return widths_; }
    int columnCount() const { return static_cast<int>(widths_.size()); }
    const std::vector<ExportMapLine>& lines() const { return lines_; }

  private:
    std::vector<int> widths_;
    std::vector<ExportMapLine> lines_;
};

}  // namespace sqlc::exports

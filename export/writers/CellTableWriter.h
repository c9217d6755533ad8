// The cell table with output: nested tables, the empty-cell style pass and the
// two output steps the concrete writers fill in.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "export/AtomicFile.h"
#include "export/writers/CellTableProvider.h"
#include "export/writers/NestedCellCache.h"

namespace sqlc::writers {

class CellTableWriter : public CellTableProvider, public NestedCellCache {
  public:
    using CellTableProvider::CellTableProvider;

    // Runs the empty-cell pass; the writers add their table output.
    virtual void writeTable(exports::AtomicFile* out);
    // Nothing here; the HTML and XML writers write their styles.
    virtual void writeStyleSheet(exports::AtomicFile* out);

    // Every cell without a value or with empty 8-bit text gets a copy of its
    // style with font size 1, so that empty cells collapse.
    void shrinkEmptyCells();

    // Places a nested table into the cell, replacing an earlier one; nullptr removes it.
    void setNestedCache(int col, int row, std::shared_ptr<NestedCellCache> cache);
    // The nested table of a cell, or nullptr.
    NestedCellCache* nestedCache(int col, int row) const;

    // Resizing drops the nested tables with the cells.
    void setTableSize(int colCount, int rowCount, bool gridLines) override;

    // Writes this table into an enclosing writer's file.
    void writeNested(exports::AtomicFile* out) override { writeTable(out); }

  private:
    std::map<std::pair<int, int>, std::shared_ptr<NestedCellCache>> nested_;
};

}  // namespace sqlc::writers

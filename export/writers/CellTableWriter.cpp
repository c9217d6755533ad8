// Empty-cell pass and nested tables of the text-based writers.
#include "export/writers/CellTableWriter.h"

namespace sqlc::writers {

// Base output step of the text-based writers: it only makes the empty-cell pass, and derived
// writers add the real output. Nested tables lie in a map keyed by column and row, while a flag on
// the cell tells that one exists. setNestedCache changes both together, so a writer that finds the
// flag set can use nestedCache's result.
void CellTableWriter::writeTable(exports::AtomicFile* /*out*/) { shrinkEmptyCells(); }

void CellTableWriter::writeStyleSheet(exports::AtomicFile* /*out*/) {}

void CellTableWriter::shrinkEmptyCells() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < colCount(); ++c) {
            const CacheItem& cell = itemAt(c, r);
            if ((cell.dataKind == kDataNone || cell.dataKind == kDataText) && !cell.hasData()) {
                exports::ExportCellStyle style = styleOf(cell);
                style.fontSize = 1;
                applyStyle(c, r, style);
            }
        }
    }
}

void CellTableWriter::setNestedCache(int col, int row, std::shared_ptr<NestedCellCache> cache) {
    // An outside position throws here, before the flag or the map has changed.
    checkCell(col, row);
    itemAt(col, row).hasCache = cache != nullptr;
    if (cache) {
        nested_[{col, row}] = std::move(cache);
    } else {
        nested_.erase({col, row});
    }
}

NestedCellCache* CellTableWriter::nestedCache(int col, int row) const {
    auto it = nested_.find({col, row});
    return it == nested_.end() ? nullptr : it->second.get();
}

void CellTableWriter::setTableSize(int colCount, int rowCount, bool gridLines) {
    CellTableProvider::setTableSize(colCount, rowCount, gridLines);
    nested_.clear();
}

}  // namespace sqlc::writers

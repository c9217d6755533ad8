// The query's result as a grid with the default look, for the export.
#include "core/DataSetGridSource.h"

#include "core/GridSourceMapping.h"

namespace sqlc::core {

// Presents a query's fetched rows to the export as a grid without a window. createAllColumns
// builds the columns from the query's fields, but only while attached, so attach must come first.
// The cell calls take an index into columns_ and follow that column's fieldIndex into the query's
// row. Rows count only while the source is attached, the query is active and there are columns.
// The query is held by reference and must outlive this object.
DataSetGridSource::DataSetGridSource(db::DbDataSet& query, DisplayFormat format, SystemColors colors,
                                     std::function<bool(const std::string&)> isNameTaken)
    : query_(query),
      format_(std::move(format)),
      colors_(colors),
      isNameTaken_(std::move(isNameTaken)) {}

void DataSetGridSource::removeAllColumns() { columns_.clear(); }

void DataSetGridSource::detach() { attached_ = false; }

void DataSetGridSource::attach() { attached_ = true; }

void DataSetGridSource::createAllColumns() {
    // A detached call leaves columns_ as it was; only removeAllColumns empties it.
    if (!attached_) return;
    columns_ = buildGridColumns(query_.fields(), "gridView", isNameTaken_);
}

bool DataSetGridSource::showsRows() const {
    return attached_ && query_.active() && !columns_.empty();
}

std::vector<exports::GridHeaderCell> DataSetGridSource::headerCells() const {
    std::vector<exports::GridHeaderCell> cells;
    for (size_t i = 0; i < columns_.size(); ++i) {
        // The cell carries the index in columns_, not its place among the visible ones: with the
        // second of three columns hidden the cells hold 0 and 2, which caption and displayText
        // take as they are.
        if (columns_[i].visible) cells.push_back({static_cast<int>(i), kDefaultColumnWidth});
    }
    return cells;
}

std::string DataSetGridSource::caption(int column) const { return columns_[column].field.name; }

exports::GridAlignment DataSetGridSource::headerAlignment(int) const {
    return exports::GridAlignment::Left;
}

exports::GridAlignment DataSetGridSource::editorAlignment(int column) const {
    return gridAlignmentFor(columns_[column].alignment);
}

exports::GridEditorKind DataSetGridSource::editorKind(int column) const {
    return gridEditorKindFor(columns_[column]);
}

exports::GridFont DataSetGridSource::gridFont() const {
    exports::GridFont font;
    font.name = "Tahoma";
    font.size = 8;
    font.charset = kTurkishCharset;
    return font;
}

exports::GridCellLook DataSetGridSource::headerLook(int) const {
    exports::GridCellLook look;
    look.backColor = colors_.buttonFace;
    look.textColor = colors_.buttonText;
    look.font = gridFont();
    return look;
}

int DataSetGridSource::rowCount() const {
    return showsRows() ? static_cast<int>(query_.rowCount()) : 0;
}

std::string DataSetGridSource::displayText(int row, int column) const {
    const GridColumn& c = columns_[column];
    // Neither index is checked here: row must be below rowCount() and column below the size of
    // columns_.
    return format_.text(c, query_.row(static_cast<size_t>(row))[static_cast<size_t>(c.fieldIndex)]);
}

common::Value DataSetGridSource::value(int row, int column) const {
    const GridColumn& c = columns_[column];
    return gridCellValue(c, query_.row(static_cast<size_t>(row))[static_cast<size_t>(c.fieldIndex)]);
}

exports::GridCellLook DataSetGridSource::contentLook(int, int) const {
    exports::GridCellLook look;
    look.backColor = colors_.window;
    look.textColor = colors_.windowText;
    look.font = gridFont();
    return look;
}

void DataSetGridSource::setGridMode(bool on) {
    // The rest is fetched before the flag changes, so gridMode_ keeps its old value when fetchAll
    // throws.
    if (!on && showsRows()) query_.fetchAll();
    gridMode_ = on;
}

}  // namespace sqlc::core

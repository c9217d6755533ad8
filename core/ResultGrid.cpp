// Columns, cells and default look of the result grid.
#include "core/ResultGrid.h"

#include <algorithm>
#include <limits>

namespace sqlc::core {

namespace {
// Windows character set number of the grid's Turkish font.
constexpr int32_t kTurkishCharset = 162;

// Headers and cells share this font, so a change here alters both.
exports::GridFont gridFont() {
    exports::GridFont font;
    font.name = "Tahoma";
    font.size = 8;
    font.charset = kTurkishCharset;
    return font;
}
}  // namespace

exports::GridAlignment exportAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return exports::GridAlignment::Right;
        case Alignment::Center:
            return exports::GridAlignment::Center;
        default:
            return exports::GridAlignment::Left;
    }
}

exports::GridEditorKind exportEditorKind(const GridColumn& column) {
    switch (column.editor) {
        case EditorKind::Date:
            return exports::GridEditorKind::Date;
        case EditorKind::Time:
            return exports::GridEditorKind::Time;
        case EditorKind::Currency:
            return exports::GridEditorKind::Currency;
        case EditorKind::CheckBox:
            return exports::GridEditorKind::CheckBox;
        case EditorKind::Mask:
            return isNumericField(column.field) ? exports::GridEditorKind::Spin
                                                : exports::GridEditorKind::Text;
        default:
            return exports::GridEditorKind::Other;
    }
}

// The query is held by reference and must outlive the grid; the format and the name check are
// taken over.
ResultGrid::ResultGrid(db::DbDataSet& query, DisplayFormat format,
                       std::function<bool(const std::string&)> isNameTaken)
    : query_(query), format_(std::move(format)), isNameTaken_(std::move(isNameTaken)) {}

// Resetting forgotten_ restarts row numbering at 0 for the next result. The query and the attached
// state are left alone.
void ResultGrid::removeAllColumns() {
    columns_.clear();
    order_.clear();
    forgotten_ = 0;
}

void ResultGrid::detach() { attached_ = false; }

void ResultGrid::attach() { attached_ = true; }

// While detached this does nothing and leaves existing columns in place. attach() only sets the
// flag, so the columns have to be created by a call after it.
void ResultGrid::createAllColumns() {
    if (!attached_) return;
    columns_ = buildGridColumns(query_.fields(), "gridView", isNameTaken_);
}

// Translates the row into a position in the query's buffer, which no longer holds the forgotten
// rows: with 500 forgotten, fetched row 512 is read at 12. The row must not be among the forgotten
// ones, since the unsigned subtraction would wrap.
common::Value ResultGrid::storedValue(int row, int column) const {
    return query_.value(static_cast<std::size_t>(fetchedRow(row)) - forgotten_,
                        static_cast<std::size_t>(columns_[column].fieldIndex));
}

std::vector<exports::GridHeaderCell> ResultGrid::headerCells() const {
    std::vector<exports::GridHeaderCell> cells;
    // Each cell carries the position in columns_, not a running number: with column 1 of three
    // hidden, the cells name 0 and 2. The other methods expect this same index.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].visible) cells.push_back({static_cast<int>(i), kDefaultColumnWidth});
    return cells;
}

std::string ResultGrid::caption(int column) const { return columns_[column].field.name; }

exports::GridAlignment ResultGrid::headerAlignment(int) const {
    return exports::GridAlignment::Left;
}

exports::GridAlignment ResultGrid::editorAlignment(int column) const {
    return exportAlignment(columns_[column].alignment);
}

exports::GridEditorKind ResultGrid::editorKind(int column) const {
    return exportEditorKind(columns_[column]);
}

exports::GridCellLook ResultGrid::headerLook(int) const {
    exports::GridCellLook look;
    look.backColor = 0xF0F0F0;  // button face
    look.textColor = 0;
    look.font = gridFont();
    return look;
}

// The same look for every cell, which is why GridSnapshot can take row 0 as the look of a whole
// column.
exports::GridCellLook ResultGrid::contentLook(int, int) const {
    exports::GridCellLook look;
    look.backColor = 0xFFFFFF;  // window
    look.textColor = 0;
    look.font = gridFont();
    return look;
}

// Forgotten rows stay in the count, so row numbers keep rising while the result is streamed in
// batches.
int ResultGrid::rowCount() const {
    return showsRows() ? static_cast<int>(forgotten_ + query_.rowCount()) : 0;
}

std::string ResultGrid::displayText(int row, int column) const {
    return format_.text(columns_[column], storedValue(row, column));
}

common::Value ResultGrid::value(int row, int column) const {
    common::Value stored = storedValue(row, column);
    if (auto native = nativeExportValue(columns_[column], stored)) return *native;
    return stored;
}

void ResultGrid::setGridMode(bool on) {
    if (!on && showsRows()) {
        // Up to one row past the limit, when there is one.
        const std::size_t wanted = rowLimit_
                                       ? static_cast<std::size_t>(std::max(*rowLimit_, 0)) + 1
                                       : std::numeric_limits<std::size_t>::max();
        // With limit 100 and 40 rows held, wanted is 101 and the next batch asks for 61 rows or
        // kStreamBatch, whichever is smaller. A negative limit counts as 0, so one row is still
        // wanted.
        while (query_.active() && !query_.allFetched() && query_.rowCount() < wanted) {
            if (beforeBatch_) beforeBatch_();
            query_.fetchMore(std::min(wanted - query_.rowCount(), kStreamBatch));
        }
    }
    // The limit holds for one call only, even when the mode is switched on.
    rowLimit_.reset();
    gridMode_ = on;
}

// The callback runs before each batch, in setGridMode as well as in readMoreRows, and may be
// empty.
void ResultGrid::allowStreaming(std::function<void()> beforeBatch) {
    streaming_ = true;
    beforeBatch_ = std::move(beforeBatch);
}

// Replaces the held rows with the next batch, so the caller must be done with the earlier ones.
// False means that streaming is off, no rows are shown, or nothing more came.
bool ResultGrid::readMoreRows() {
    if (!streaming_ || !showsRows() || query_.allFetched()) return false;
    if (beforeBatch_) beforeBatch_();
    // Must come before forgetRows, while the query still counts the rows about to go: 1000
    // forgotten and 500 held make 1500, the number of the next batch's first row.
    forgotten_ += query_.rowCount();
    query_.forgetRows();
    return query_.fetchMore(kStreamBatch) > 0;
}

}  // namespace sqlc::core

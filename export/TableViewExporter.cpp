// Map, rows and cell styles of a table view export.
#include "export/TableViewExporter.h"

#include <utility>

namespace sqlc::exports {
namespace {

// `otherwise` is the answer for Other: headers pass the default style's alignment, content cells
// pass Left.
ExportAlignment toAlignment(GridAlignment a, ExportAlignment otherwise) {
    switch (a) {
        case GridAlignment::Left:
            return ExportAlignment::Left;
        case GridAlignment::Right:
            return ExportAlignment::Right;
        case GridAlignment::Center:
            return ExportAlignment::Center;
        case GridAlignment::Other:
            break;
    }
    return otherwise;
}

// Replaces the colours and every font field; borders and alignment stay as the caller set them.
void applyLook(ExportCellStyle& style, const GridCellLook& look) {
    style.backColor = look.backColor;
    style.fontColor = look.textColor;
    setFontName(style, look.font.name);
    style.fontStyle = look.font.style;
    style.fontSize = look.font.size;
    style.fontCharset = look.font.charset;
}

// Must compare every field applyLook() copies: a field left out here would let memoContentStyle()
// return a style built from an older look.
bool sameLook(const GridCellLook& a, const GridCellLook& b) {
    return a.backColor == b.backColor && a.textColor == b.textColor &&
           a.font.style == b.font.style && a.font.size == b.font.size &&
           a.font.charset == b.font.charset && a.font.name == b.font.name;
}

// A kind not listed here goes out as its display text.
bool hasNativeValue(GridEditorKind kind) {
    switch (kind) {
        case GridEditorKind::Date:
        case GridEditorKind::Currency:
        case GridEditorKind::Spin:
        case GridEditorKind::Calc:
        case GridEditorKind::Time:
        case GridEditorKind::CheckBox:
            return true;
        default:
            return false;
    }
}

// A date before 1900-01-01 (serial 2), where a spreadsheet's calendar starts.
bool beforeSpreadsheetDates(const common::Value& value) {
    // A serial of 1.5 is before the limit, 2.0 is not. Time stamps are judged by their year alone,
    // and other kinds of value never count as too early.
    switch (value.kind()) {
        case common::Value::Kind::Date:
            return value.get<common::Date>().days < 2.0;
        case common::Value::Kind::TimeStamp:
            return value.get<common::TimeStamp>().year < 1900;
        default:
            return false;
    }
}

}  // namespace

// Boundaries are right edges, so the width is added first; items start at left edges, so it is
// added afterwards. Widths 50 and 80 give boundaries 50 and 130 and items at 0 and 50.
void TableViewExporter::buildMap() {
    const std::vector<GridHeaderCell> headers = view().headerCells();
    visibleColumns_ = static_cast<int>(headers.size());
    // Running positions are summed in 64 bits and held to the int range: the
    // widths come from the grid, and their sum must not overflow.
    int64_t s = 0;
    for (const GridHeaderCell& h : headers) {
        s += h.width;
        map_.addBoundary(ExportMap::toPosition(s));
    }
    int64_t x = 0;
    for (const GridHeaderCell& h : headers) {
        map_.addItem(0, ExportMap::toPosition(x), h.width, h.column, view().caption(h.column));
        x += h.width;
    }
}

bool TableViewExporter::hasVisibleColumns() const { return visibleColumns_ > 0; }

// The index is not checked; doExport() passes 0 to tableColumnCount() - 1.
int TableViewExporter::tableColumnWidth(int column) const {
    return map_.columnWidths()[static_cast<size_t>(column)];
}

// Sizes the table when rows are not streamed, so it has to agree with what exportRows() writes: a
// header and 10 view rows make 11.
int TableViewExporter::countRows() const {
    return (view().headerShown() ? 1 : 0) + view().rowCount();
}

int TableViewExporter::exportRows() {
    contentMemo_.clear();  // the default style may have changed since an earlier export
    int r = 0;
    if (view().headerShown()) exportLine(-1, r++);
    if (streamRows) {
        // The rows arrive batch by batch; the limit is met as they come.
        const std::optional<int> limit = dataRowLimit();
        // readMoreRows() is asked only once i has reached rowCount(), which is read anew each time
        // because it grows with the batches; i keeps counting across them.
        for (int i = 0; i < view().rowCount() || view().readMoreRows(); ++i) {
            // Row i exists at this point, so with a limit of 3, rows 0 to 2 are written and i = 3
            // throws, before doExport() reaches save().
            if (limit && i >= *limit) refuseTooManyRows();
            exportLine(i, r++);
        }
    } else {
        const int rows = view().rowCount();
        for (int i = 0; i < rows; ++i) exportLine(i, r++);
    }

    // With no row written there is no last row to close with a bottom line.
    if (r - 1 < 0 || map_.lines().empty()) return r;
    const size_t items = map_.lines()[0].size();
    for (size_t k = 0; k < items; ++k) {
        const int col = static_cast<int>(k);
        std::optional<ExportCellStyle> style = provider().cellStyle(col, r - 1);
        if (!style) continue;
        // The cells of a row take their horizontal lines from one common setting, so the first one
        // with a bottom line ends the search.
        if (style->borders[kBorderBottom].width != 0) break;
        // Cells refer to styles by index, so the line goes into a changed copy that gets an index
        // of its own.
        ExportCellStyle copy = *style;
        copy.borders[kBorderBottom].width = 1;
        const int index = provider().addStyle(copy);
        provider().applyStyleIndex(col, r - 1, index);
    }
    return r;
}

void TableViewExporter::exportLine(int viewRow, int tableRow) {
    if (map_.lines().empty()) return;
    const bool header = viewRow < 0;
    size_t slot = 0;
    for (const ExportMapItem& item : map_.lines()[0]) {
        const int span = header ? item.cellSpan : 1;
        // The slot numbers the map items alike in every row, so a content cell is compared with
        // the one above it. `style` is a copy; changes to it do not reach the memo.
        ExportCellStyle style = header ? headerCellStyle(item.columnIndex)
                                       : memoContentStyle(slot, viewRow, item.columnIndex);
        ++slot;
        const int index = provider().addStyle(style);
        provider().applyStyleToArea(item.cellColumn, tableRow, 1, span, index);
        if (header) {
            provider().putText(item.cellColumn, tableRow, item.text);
        } else if (useNativeFormat) {
            provider().putValue(item.cellColumn, tableRow, nativeValue(viewRow, item.columnIndex));
        } else {
            provider().putText(item.cellColumn, tableRow,
                               view().displayText(viewRow, item.columnIndex));
        }
    }
}

common::Value TableViewExporter::nativeValue(int row, int column) const {
    const GridEditorKind kind = view().editorKind(column);
    const bool shownAsText =
        datesAsShown && (kind == GridEditorKind::Date || kind == GridEditorKind::Time);
    if (hasNativeValue(kind) && !shownAsText) {
        common::Value value = view().value(row, column);
        // Only Date columns are tested; a Time column keeps its stored value whatever its date
        // part. An early date falls through to the display text.
        if (kind != GridEditorKind::Date || !beforeSpreadsheetDates(value)) return value;
    }
    return common::Value(view().displayText(row, column));
}

// Borders stay those of the default style; the view's grid lines do not affect headers.
ExportCellStyle TableViewExporter::headerCellStyle(int column) const {
    ExportCellStyle style = environment().defaultStyle();
    style.alignment = toAlignment(view().headerAlignment(column), style.alignment);
    applyLook(style, view().headerLook(column));
    return style;
}

ExportCellStyle TableViewExporter::contentCellStyle(int row, int column) const {
    const GridLines lines = view().gridLines();
    const GridAlignment alignment = view().editorAlignment(column);
    return buildContentStyle(lines, alignment, view().contentLook(row, column));
}

// The result depends only on the arguments and the default style. Any further input must also be
// compared in memoContentStyle().
ExportCellStyle TableViewExporter::buildContentStyle(GridLines lines, GridAlignment alignment,
                                                     const GridCellLook& look) const {
    ExportCellStyle style = environment().defaultStyle();
    // Widths of 0 are written too, replacing the default style's borders: Vertical gives 0 for top
    // and bottom, 1 for left and right.
    const int horizontal = lines == GridLines::Both || lines == GridLines::Horizontal ? 1 : 0;
    const int vertical = lines == GridLines::Both || lines == GridLines::Vertical ? 1 : 0;
    style.borders[kBorderTop].width = horizontal;
    style.borders[kBorderBottom].width = horizontal;
    style.borders[kBorderLeft].width = vertical;
    style.borders[kBorderRight].width = vertical;
    style.alignment = toAlignment(alignment, ExportAlignment::Left);
    applyLook(style, look);
    return style;
}

// The reference points into contentMemo_, and a later call with a higher slot may move its
// elements, so callers copy the style at once.
const ExportCellStyle& TableViewExporter::memoContentStyle(size_t slot, int row, int column) {
    const GridLines lines = view().gridLines();
    const GridAlignment alignment = view().editorAlignment(column);
    GridCellLook look = view().contentLook(row, column);
    if (slot >= contentMemo_.size()) contentMemo_.resize(slot + 1);
    ContentStyleMemo& memo = contentMemo_[slot];
    // `valid` forces the first build, since a fresh memo's defaults could equal what the view
    // reports.
    if (!memo.valid || memo.lines != lines || memo.alignment != alignment ||
        !sameLook(memo.look, look)) {
        memo.style = buildContentStyle(lines, alignment, look);
        memo.lines = lines;
        memo.alignment = alignment;
        // The look is moved only now, after buildContentStyle() has read it.
        memo.look = std::move(look);
        memo.valid = true;
    }
    return memo.style;
}

}  // namespace sqlc::exports

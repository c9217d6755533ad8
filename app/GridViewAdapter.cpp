// Reads the grid's columns, looks and cells for the export.
#include "app/GridViewAdapter.h"

#include <QHeaderView>

#include "app/QtText.h"
#include "export/ExportCellStyle.h"

namespace sqlc::app {

namespace {

// Windows character set number of the window's Turkish font.
constexpr int32_t kTurkishCharset = 162;

// The style is a sum of bits: bold 1, italic 2, underline 4, strikeout 8, so bold and underlined
// gives 5. A font set in pixels reports a point size of -1, and 8 is used instead.
exports::GridFont toGridFont(const QFont& font) {
    exports::GridFont f;
    f.name = toUtf8(font.family());
    f.style = static_cast<uint8_t>((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) |
                                   (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0));
    f.size = font.pointSize() > 0 ? font.pointSize() : 8;
    f.charset = kTurkishCharset;
    return f;
}

}  // namespace

// Walks the header by on-screen position but reports logical numbers, which stay with a column
// when the user moves it. With the third column dragged to the front the cells come as 2, 0, 1.
// Hidden columns are left out.
std::vector<exports::GridHeaderCell> GridViewAdapter::headerCells() const {
    std::vector<exports::GridHeaderCell> cells;
    const QHeaderView* header = view_.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical)) continue;
        cells.push_back({logical, header->sectionSize(logical)});
    }
    return cells;
}

std::string GridViewAdapter::caption(int column) const { return model_.grid().caption(column); }

exports::GridAlignment GridViewAdapter::headerAlignment(int column) const {
    return model_.grid().headerAlignment(column);
}

exports::GridAlignment GridViewAdapter::editorAlignment(int column) const {
    return model_.grid().editorAlignment(column);
}

exports::GridEditorKind GridViewAdapter::editorKind(int column) const {
    return model_.grid().editorKind(column);
}

// The looks' colours are the standard light ones, whatever the desktop's
// palette (see exports::SystemColors); fonts are the grid's.
exports::GridCellLook GridViewAdapter::headerLook(int) const {
    // The column is not looked at: all headers share one look.
    const exports::SystemColors colors;
    exports::GridCellLook look;
    look.backColor = colors.buttonFace;
    look.textColor = colors.buttonText;
    look.font = toGridFont(view_.horizontalHeader()->font());
    return look;
}

// Asks whether the header itself was hidden, not whether it is visible now; isVisible() would also
// be false while the window around it is not shown.
bool GridViewAdapter::headerShown() const { return !view_.horizontalHeader()->isHidden(); }

exports::GridLines GridViewAdapter::gridLines() const {
    // The view has one switch for its lines in both directions, so the answer is Both or None.
    return view_.showGrid() ? exports::GridLines::Both : exports::GridLines::None;
}

int GridViewAdapter::rowCount() const { return model_.rowCount(); }

std::string GridViewAdapter::displayText(int row, int column) const {
    return model_.displayText(row, column);
}

common::Value GridViewAdapter::value(int row, int column) const {
    return model_.grid().value(row, column);
}

// Row and column are ignored, so selection or colours of single cells do not show in the look. The
// font is the view's own, which can differ from the header's font used in headerLook.
exports::GridCellLook GridViewAdapter::contentLook(int, int) const {
    const exports::SystemColors colors;
    exports::GridCellLook look;
    look.backColor = colors.window;
    look.textColor = colors.windowText;
    look.font = toGridFont(view_.font());
    return look;
}

}  // namespace sqlc::app

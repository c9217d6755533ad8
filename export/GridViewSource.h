// What the table view export reads from a grid, without any widget: the
// visible columns in on-screen order, their looks, the rows and their cells.
// The window adapts its table view to it; a command-line front end adapts a
// plain result. Texts are UTF-8, colours 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Value.h"

namespace sqlc::exports {

// The members below that this program's own grids never produce (Other,
// Vertical, Horizontal, Calc) stay: the export serves any grid source, and
// the fuzz grid picks these enumerations by number from its stored inputs.

// Alignment of a header or of a column's editor. Other stands for any value
// the grid may have besides these three (content cells then align left).
enum class GridAlignment { Left, Right, Center, Other };

// Which grid lines the view draws.
enum class GridLines { Both, None, Vertical, Horizontal };

// The kind of a column's editor. With native values on, columns edited as
// Date, Currency, Spin, Calc, Time or CheckBox hand over their stored value
// (a date before 1900-01-01, which a spreadsheet cannot show, its display
// text); all others their display text.
enum class GridEditorKind { Text, Date, Currency, Spin, Calc, Time, CheckBox, Other };

// A font as the grid paints with it.
struct GridFont {
    std::string name = "Tahoma";  // face name, at most 32 bytes are kept
    uint8_t style = 0;            // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    int32_t size = 8;             // points
    int32_t charset = 0;          // Windows character set number (162 Turkish)
};

// How a header or a data cell is painted.
struct GridCellLook {
    int32_t backColor = 0xFFFFFF;  // background, 0x00BBGGRR, already resolved to RGB
    int32_t textColor = 0;         // text colour, 0x00BBGGRR
    GridFont font;
};

// One visible column header in on-screen order.
struct GridHeaderCell {
    int column = 0;  // the column's position in the view's list of columns
    int width = 0;   // on-screen width in pixels
};

class GridViewSource {
  public:
    virtual ~GridViewSource() = default;

    // The grid has an active level and that level shows a view. A grid that
    // always shows its one view keeps the defaults.
    virtual bool hasActiveLevel() const { return true; }
    virtual bool hasView() const { return true; }

    // Visible column headers in visual order (left to right) with pixel widths.
    // Hidden columns are not listed; moved columns appear where they are shown.
    virtual std::vector<GridHeaderCell> headerCells() const = 0;

    // Per column, addressed by GridHeaderCell::column:
    virtual std::string caption(int column) const = 0;
    virtual GridAlignment headerAlignment(int column) const = 0;
    virtual GridAlignment editorAlignment(int column) const = 0;
    virtual GridEditorKind editorKind(int column) const = 0;
    virtual GridCellLook headerLook(int column) const = 0;

    // Whether the header row is shown, and which grid lines are drawn.
    virtual bool headerShown() const = 0;
    virtual GridLines gridLines() const = 0;

    // Rows in display order (after the view's filter and sort).
    virtual int rowCount() const = 0;
    // Per cell, row in display order, column as above:
    virtual std::string displayText(int row, int column) const = 0;  // the text shown
    virtual common::Value value(int row, int column) const = 0;      // the stored value
    virtual GridCellLook contentLook(int row, int column) const = 0;

    // The data controller is bound to a data set that may load only a window of
    // its records ("grid mode"). When isDataSetBound() is true the export reads
    // gridMode(), calls setGridMode(false) before reading when that mode is off
    // or all rows are to be saved, and restores the remembered mode afterwards,
    // also on failure. setGridMode(false) must load every record (fetch the
    // rest of the result) before it returns, so that rowCount() covers them.
    virtual bool isDataSetBound() const { return false; }
    virtual bool gridMode() const { return false; }
    virtual void setGridMode(bool /*on*/) {}
    // Set by the export before setGridMode(false) when the file holds at most
    // `rows` data rows: loading may stop once more than that many are held,
    // since such a table is refused anyway. None: load every record.
    virtual void setRowLimit(std::optional<int> /*rows*/) {}

    // A source that can read its rows as the export goes instead of holding
    // them all (a result written as it is fetched): canStreamRows() true.
    // When the export's writer writes rows in order, the source's grid mode
    // is left alone and the export reads the rows in order, each once;
    // whenever it has read rowCount() rows it calls readMoreRows(), which
    // may forget the rows read so far and reads the next ones. Row numbers
    // keep counting from the first row; false when no row is left.
    virtual bool canStreamRows() const { return false; }
    virtual bool readMoreRows() { return false; }

    // Expands every group row, recursively; a view without group rows keeps
    // the default, which does nothing.
    virtual void expandAllGroups() {}
};

}  // namespace sqlc::exports

// Copies the view's column layout once; reads the rows as the export asks.
#include "core/GridSnapshot.h"

#include <algorithm>

namespace sqlc::core {

// Copies the headed columns' captions, alignments and looks at construction, then reads rows and
// cells live from the referenced result grid, which must outlive it, as must the run control. Cell
// reads pass through reachRow, where progress goes out and a cancel can interrupt. A row limit has
// to be set before setGridMode, because that call uses it up.
GridSnapshot::GridSnapshot(const exports::GridViewSource& view, const ResultGrid& rows,
                           RunControl& control, std::function<void(std::size_t)> fetchRest)
    : gridMode_(view.gridMode()), rows_(rows), control_(control), fetchRest_(std::move(fetchRest)) {
    headers_ = view.headerCells();
    headerShown_ = view.headerShown();
    gridLines_ = view.gridLines();
    int columnCount = 0;
    // Sized by the highest column index, not the number of headers: headers for columns 0 and 3
    // give four entries, with 1 and 2 left at their defaults.
    for (const auto& h : headers_) columnCount = std::max(columnCount, h.column + 1);
    columns_.resize(static_cast<size_t>(columnCount));
    for (const auto& h : headers_) {
        exports::StoredColumn& c = columns_[static_cast<size_t>(h.column)];
        c.caption = view.caption(h.column);
        c.headerAlignment = view.headerAlignment(h.column);
        c.editorAlignment = view.editorAlignment(h.column);
        c.editorKind = view.editorKind(h.column);
        c.headerLook = view.headerLook(h.column);
        c.contentLook = view.contentLook(0, h.column);
    }
}

int GridSnapshot::rowCount() const { return rows_.rowCount(); }

void GridSnapshot::reachRow(int row) const {
    if (row == lastRow_) return;
    lastRow_ = row;
    control_.checkCancelled();
    control_.setProgress(row, rows_.rowCount());
}

std::string GridSnapshot::displayText(int row, int column) const {
    reachRow(row);
    return rows_.displayText(row, column);
}

common::Value GridSnapshot::value(int row, int column) const {
    reachRow(row);
    return rows_.value(row, column);
}

void GridSnapshot::setGridMode(bool on) {
    if (!on && fetchRest_) {
        if (!rowLimit_) {
            // With limit 100 and 40 rows held, 61 more are asked for. The test also keeps the
            // difference above 0, which fetchRest_ would take as "every row".
            fetchRest_(0);
        } else if (rows_.rowCount() <= *rowLimit_) {
            // One row past the limit tells that the result is too large.
            fetchRest_(static_cast<std::size_t>(*rowLimit_) + 1 - rows_.rowCount());
        }
    }
    rowLimit_.reset();
    gridMode_ = on;
}

}  // namespace sqlc::core

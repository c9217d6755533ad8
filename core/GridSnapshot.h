// The grid as an export reads it away from the window's thread: the layout of
// the visible columns copied from the view when the export starts (widgets
// are read on their own thread only), the rows and cells from the result
// grid. Between rows it reports the progress and notices a cancel; fetching
// the rest of the result is left to the caller's function.
#pragma once

#include <functional>
#include <vector>

#include "core/ResultGrid.h"
#include "core/RunControl.h"
#include "export/GridViewSource.h"

namespace sqlc::core {

class GridSnapshot : public exports::GridViewSource {
  public:
    // Copies the layout of `view`; rows come from `rows`. fetchRest fetches
    // every remaining row of the result into `rows`.
    GridSnapshot(const exports::GridViewSource& view, const ResultGrid& rows, RunControl& control,
                 std::function<void()> fetchRest);

    std::vector<exports::GridHeaderCell> headerCells() const override { return headers_; }
    std::string caption(int column) const override { return columns_.at(column).caption; }
    exports::GridAlignment headerAlignment(int column) const override {
        return columns_.at(column).headerAlignment;
    }
    exports::GridAlignment editorAlignment(int column) const override {
        return columns_.at(column).editorAlignment;
    }
    exports::GridEditorKind editorKind(int column) const override {
        return columns_.at(column).editorKind;
    }
    exports::GridCellLook headerLook(int column) const override {
        return columns_.at(column).headerLook;
    }
    bool headerShown() const override { return headerShown_; }
    exports::GridLines gridLines() const override { return gridLines_; }

    // The rows fetched so far; reading a row's cells reports that row as
    // done and raises CommandCancelled once a cancel was asked for.
    int rowCount() const override;
    std::string displayText(int row, int column) const override;
    common::Value value(int row, int column) const override;
    exports::GridCellLook contentLook(int, int column) const override {
        return columns_.at(column).contentLook;
    }

    bool isDataSetBound() const override { return true; }
    bool gridMode() const override { return gridMode_; }
    void setGridMode(bool on) override;

  private:
    struct Column {
        std::string caption;
        exports::GridAlignment headerAlignment = exports::GridAlignment::Left;
        exports::GridAlignment editorAlignment = exports::GridAlignment::Left;
        exports::GridEditorKind editorKind = exports::GridEditorKind::Text;
        exports::GridCellLook headerLook;
        exports::GridCellLook contentLook;
    };
    void reachRow(int row) const;

    std::vector<exports::GridHeaderCell> headers_;
    std::vector<Column> columns_;  // indexed like the view's columns
    bool headerShown_ = true;
    exports::GridLines gridLines_ = exports::GridLines::Both;
    bool gridMode_ = true;
    const ResultGrid& rows_;
    RunControl& control_;
    std::function<void()> fetchRest_;
    mutable int lastRow_ = -1;
};

}  // namespace sqlc::core

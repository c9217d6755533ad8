// The grid as an export reads it away from the window's thread: the layout of
// the visible columns copied from the view when the export starts (widgets
// are read on their own thread only), the rows and cells from the result
// grid. Between rows it reports the progress and notices a cancel; fetching
// the rest of the result is left to the caller's function.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/ResultGrid.h"
#include "core/RunControl.h"
#include "export/StoredGridLayout.h"

namespace sqlc::core {

class GridSnapshot : public exports::StoredGridLayout {
  public:
    // Copies the layout of `view`; rows come from `rows`. fetchRest(n)
    // fetches up to n further rows of the result into `rows`, every
    // remaining row when n is 0.
    GridSnapshot(const exports::GridViewSource& view, const ResultGrid& rows, RunControl& control,
                 std::function<void(std::size_t)> fetchRest);

    // The rows fetched so far; reading a row's cells reports that row as
    // done and raises CommandCancelled once a cancel was asked for.
    int rowCount() const override;
    std::string displayText(int row, int column) const override;
    common::Value value(int row, int column) const override;

    bool isDataSetBound() const override { return true; }
    bool gridMode() const override { return gridMode_; }
    void setGridMode(bool on) override;
    void setRowLimit(std::optional<int> rows) override { rowLimit_ = rows; }

  private:
    void reachRow(int row) const;

    bool gridMode_ = true;
    const ResultGrid& rows_;
    RunControl& control_;
    std::function<void(std::size_t)> fetchRest_;
    std::optional<int> rowLimit_;
    mutable int lastRow_ = -1;
};

}  // namespace sqlc::core

// Presents the result grid (its table view and model) to the export as a
// GridViewSource: visible columns in on-screen order with their pixel widths
// and looks (the standard light colours and the grid's fonts); captions, alignments, editor kinds,
// display texts and native values come from the core's result grid. It reads
// widgets, so it is read on the window's thread only.
#pragma once

#include <QTableView>

#include "app/ResultModel.h"
#include "export/GridViewSource.h"

namespace sqlc::app {

class GridViewAdapter : public exports::GridViewSource {
  public:
    GridViewAdapter(QTableView& view, ResultModel& model) : view_(view), model_(model) {}

    std::vector<exports::GridHeaderCell> headerCells() const override;
    std::string caption(int column) const override;
    exports::GridAlignment headerAlignment(int column) const override;
    exports::GridAlignment editorAlignment(int column) const override;
    exports::GridEditorKind editorKind(int column) const override;
    exports::GridCellLook headerLook(int column) const override;
    bool headerShown() const override;
    exports::GridLines gridLines() const override;
    int rowCount() const override;
    std::string displayText(int row, int column) const override;
    common::Value value(int row, int column) const override;
    exports::GridCellLook contentLook(int row, int column) const override;

    // Rows come in as the grid scrolls. The export reads a snapshot of this
    // view on the worker (core::GridSnapshot), which fetches the rest.
    bool isDataSetBound() const override { return true; }
    bool gridMode() const override { return true; }

  private:
    QTableView& view_;
    ResultModel& model_;
};

}  // namespace sqlc::app

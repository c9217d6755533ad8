// A grid whose column layout is held as data, fixed when the grid is made:
// the header cells in on-screen order and, per column, its caption,
// alignments, editor kind and looks. The rows stay the deriving class's.
#pragma once

#include <string>
#include <vector>

#include "export/GridViewSource.h"

namespace sqlc::exports {

struct StoredColumn {
    std::string caption;
    GridAlignment headerAlignment = GridAlignment::Left;
    GridAlignment editorAlignment = GridAlignment::Left;
    GridEditorKind editorKind = GridEditorKind::Text;
    GridCellLook headerLook;
    GridCellLook contentLook;  // the same for every row
};

class StoredGridLayout : public GridViewSource {
  public:
    std::vector<GridHeaderCell> headerCells() const override { return headers_; }
    std::string caption(int column) const override { return columns_.at(column).caption; }
    GridAlignment headerAlignment(int column) const override {
        return columns_.at(column).headerAlignment;
    }
    GridAlignment editorAlignment(int column) const override {
        return columns_.at(column).editorAlignment;
    }
    GridEditorKind editorKind(int column) const override { return columns_.at(column).editorKind; }
    GridCellLook headerLook(int column) const override { return columns_.at(column).headerLook; }
    GridCellLook contentLook(int, int column) const override {
        return columns_.at(column).contentLook;
    }
    bool headerShown() const override { return headerShown_; }
    GridLines gridLines() const override { return gridLines_; }

    const std::vector<StoredColumn>& columns() const { return columns_; }

  protected:
    std::vector<GridHeaderCell> headers_;
    std::vector<StoredColumn> columns_;  // indexed like GridHeaderCell::column
    bool headerShown_ = true;
    GridLines gridLines_ = GridLines::Both;
};

}  // namespace sqlc::exports

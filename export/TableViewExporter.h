// Exporter of a table view: lays the visible column headers on the export map
// and writes the header row and one table row per view row along it.
#pragma once

#include <vector>

#include "export/ExportCellStyle.h"
#include "export/ExportMap.h"
#include "export/GridExporter.h"

namespace sqlc::exports {

class TableViewExporter : public GridExporter {
  public:
    using GridExporter::GridExporter;

    const ExportMap& map() const { return map_; }

    ExportCellStyle headerCellStyle(int column) const;
    ExportCellStyle contentCellStyle(int row, int column) const;

  protected:
    void buildMap() override;
    bool hasVisibleColumns() const override;
    int tableColumnCount() const override { return map_.columnCount(); }
    int tableColumnWidth(int column) const override;
    int countRows() const override;
    int exportRows() override;

  private:
    // viewRow < 0: the header line.
    void exportLine(int viewRow, int tableRow);
    common::Value nativeValue(int row, int column) const;
    // The content style of a cell from what the view says about it.
    ExportCellStyle buildContentStyle(GridLines lines, GridAlignment alignment,
                                      const GridCellLook& look) const;
    // contentCellStyle for the map item at slot, rebuilt only when the view's
    // lines, alignment or look differ from those of the slot's previous cell.
    const ExportCellStyle& memoContentStyle(size_t slot, int row, int column);

    struct ContentStyleMemo {
        bool valid = false;
        GridLines lines = GridLines::None;
        GridAlignment alignment = GridAlignment::Other;
        GridCellLook look;
        ExportCellStyle style;
    };

    ExportMap map_;
    int visibleColumns_ = 0;
    std::vector<ContentStyleMemo> contentMemo_;
};

}  // namespace sqlc::exports

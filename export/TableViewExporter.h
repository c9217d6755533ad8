// Exporter of a table view: lays the visible column headers on the export map
// and writes the header row and one table row per view row along it.
#pragma once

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
    void exportRows() override;

  private:
    // viewRow < 0: the header line.
    void exportLine(int viewRow, int tableRow);
    common::Value nativeValue(int row, int column) const;

    ExportMap map_;
    int visibleColumns_ = 0;
};

}  // namespace sqlc::exports

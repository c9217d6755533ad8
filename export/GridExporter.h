// One export run of a grid view into a provider: creates the provider, hands
// it the delimiters, and drives the view-specific steps in a fixed order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/ExportEnvironment.h"
#include "export/ExportProvider.h"
#include "export/GridViewSource.h"

namespace sqlc::exports {

class GridExporter {
  public:
    // Creates the provider of that kind for the file name (UTF-8) from the
    // environment, which outlives the exporter. A provider that cannot create
    // its output file raises GridExportError "Can't create the export output
    // file"; other failures pass unchanged.
    GridExporter(const ExportEnvironment& environment, const std::string& fileName, int kind,
                 GridViewSource& view);
    virtual ~GridExporter() = default;

    bool expand = true;
    bool saveAll = true;
    bool useNativeFormat = false;
    // Native values on: date and time columns hand over their display texts
    // instead (the numbers stay values).
    bool datesAsShown = false;
    // Separator, begin string, end string.
    std::vector<std::string> delimiters;
    // The rows are read as the export goes (GridViewSource::canStreamRows);
    // set when both the view and the provider allow it.
    bool streamRows = false;

    // Delimiters, group expansion, map, base style, table, vertical lines, save.
    // A view with more data rows than the provider's file holds is refused
    // with the provider's message (ExportDataError) before its table is made.
    void doExport();

    // The most data rows the provider's file holds below the view's header
    // row; none when it has no limit.
    std::optional<int> dataRowLimit() const;
    // Whether the view and the provider allow rows to be read as they are written.
    bool canStreamRows() const;

    ExportProvider& provider() { return *provider_; }
    GridViewSource& view() const { return view_; }
    const ExportEnvironment& environment() const { return environment_; }
    const std::string& fileName() const { return fileName_; }
    int kind() const { return kind_; }

  protected:
    virtual void buildMap() = 0;
    virtual bool hasVisibleColumns() const = 0;
    virtual int tableColumnCount() const = 0;
    virtual int tableColumnWidth(int column) const = 0;
    virtual int countRows() const = 0;
    // Writes the header and data rows; the number of table rows written.
    virtual int exportRows() = 0;
    // The refusal of a view with more data rows than dataRowLimit().
    [[noreturn]] void refuseTooManyRows() const;

  private:
    const ExportEnvironment& environment_;
    GridViewSource& view_;
    std::unique_ptr<ExportProvider> provider_;
    int kind_;
    std::string fileName_;
};

}  // namespace sqlc::exports

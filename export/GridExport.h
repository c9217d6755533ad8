// Entry points of the grid export: write the rows of a grid view to an HTML,
// XML, Excel or text file.
//
// File names are std::string in UTF-8 (a QString's toUtf8(), a command-line
// argument as given); bytes that are not valid UTF-8 are read in the legacy
// code page 1254. The file is created under the UTF-8 form of the name. Before writing,
// the name's extension is replaced by "." + fileExt (when fileExt is not
// empty). grid == nullptr stands for a missing grid: nothing happens.
// Failures are exceptions: GridExportError (grid side), ExportDataError
// (framework and writers), std::system_error (file system). A failed export
// leaves an existing target untouched and no partial file behind.
//
// The environment holds the providers (writers::registerStandardProviders),
// the default style, the decimal separator and the screen factor.
#pragma once

#include <optional>
#include <string>

#include "export/ExportEnvironment.h"
#include "export/ExportRegistry.h"
#include "export/GridViewSource.h"

namespace sqlc::exports {

// The kinds of export file, numbered as the registry's provider kinds:
// Excel is the Excel 97 workbook (.xls), Xlsx the Office Open XML workbook.
enum class ExportKind : int {
    Excel = kExportExcel,
    Html = kExportHtml,
    Xml = kExportXml,
    Text = kExportText,
    Xlsx = kExportXlsx,
    Csv = kExportCsv,
};

// How an export runs; the defaults are what the program's buttons use.
struct ExportOptions {
    bool expand = true;            // open every group row first
    bool saveAll = true;           // every row, not only those the grid has loaded
    bool useNativeFormat = false;  // workbook: numbers, dates and booleans as such
    bool datesAsShown = false;     // with native values: dates and times as the grid shows them
    // The text writer's separator, begin and end strings (8-bit texts).
    std::string separator;
    std::string beginString;
    std::string endString;
    // Replaces the name's extension; unset: the kind's own ("xls", "html",
    // "xml", "txt", "xlsx", "csv"); empty: the name stays as given.
    std::optional<std::string> fileExt;
};

// The extension an export of that kind gives its file by default.
std::string defaultExtension(ExportKind kind);

// The name an export of this kind writes to (UTF-8): fileName with the
// extension of its last component replaced by fileExt, or by the kind's own.
std::string exportTargetName(const std::string& fileName, ExportKind kind,
                             const std::optional<std::string>& fileExt = std::nullopt);

// Writes the grid's rows to the file as the kind says. A grid with more
// rows than the kind's file holds is refused (ExportDataError) as soon as
// that is known: the grid fetches no more rows than one past the limit.
void exportGrid(const ExportEnvironment& environment, ExportKind kind, const std::string& fileName,
                GridViewSource* grid, const ExportOptions& options = {});

// The entry points by kind, with the arguments in their usual order.

void saveGridAsHtml(const ExportEnvironment& environment, const std::string& fileName,
                    GridViewSource* grid, bool expand, bool saveAll,
                    const std::string& fileExt = "html");
void saveGridAsXml(const ExportEnvironment& environment, const std::string& fileName,
                   GridViewSource* grid, bool expand, bool saveAll,
                   const std::string& fileExt = "xml");
void saveGridAsExcel(const ExportEnvironment& environment, const std::string& fileName,
                     GridViewSource* grid, bool expand, bool saveAll, bool useNativeFormat,
                     const std::string& fileExt = "xls");
// separator, beginString and endString: 8-bit texts handed to the text writer.
void saveGridAsText(const ExportEnvironment& environment, const std::string& fileName,
                    GridViewSource* grid, bool expand, bool saveAll, const std::string& separator,
                    const std::string& beginString, const std::string& endString,
                    const std::string& fileExt = "txt");

}  // namespace sqlc::exports

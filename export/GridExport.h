// Entry points of the grid export: write the rows of a grid view to an HTML,
// XML, Excel or text file.
//
// File names are std::string in UTF-8 (a QString's toUtf8(), a command-line
// argument as given); bytes that are not valid UTF-8 are read as code page
// 1254. The file is created under the UTF-8 form of the name. Before writing,
// the name's extension is replaced by "." + fileExt (when fileExt is not
// empty). grid == nullptr stands for a missing grid: nothing happens.
// Failures are exceptions: GridExportError (grid side), ExportDataError
// (framework and writers), std::system_error (file system). A failed export
// leaves an existing target untouched and no partial file behind.
//
// The providers must have been registered once at start-up
// (writers::registerStandardProviders()).
#pragma once

#include <string>

#include "export/GridViewSource.h"

namespace sqlc::exports {

void saveGridAsHtml(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                    const std::string& fileExt = "html");
void saveGridAsXml(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                   const std::string& fileExt = "xml");
void saveGridAsExcel(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                     bool useNativeFormat, const std::string& fileExt = "xls");
// separator, beginString and endString: 8-bit texts handed to the text writer.
void saveGridAsText(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                    const std::string& separator, const std::string& beginString,
                    const std::string& endString, const std::string& fileExt = "txt");

// The common routine behind the four entry points; kind as in ExportRegistry.h.
void saveGridWithProvider(const std::string& fileName, int kind, GridViewSource* grid, bool expand,
                          bool saveAll, bool useNativeFormat, const std::string& separator,
                          const std::string& beginString, const std::string& endString,
                          const std::string& fileExt);

}  // namespace sqlc::exports

// The four export entry points over one routine that sizes the run, switches
// the data set's grid mode for it and always restores it.
#include "export/GridExport.h"

#include "export/ExportFileName.h"
#include "export/ExportMessages.h"
#include "export/ExportRegistry.h"
#include "export/GridExportError.h"
#include "export/TableViewExporter.h"

namespace sqlc::exports {

void saveGridWithProvider(const std::string& fileName, int kind, GridViewSource* grid, bool expand,
                          bool saveAll, bool useNativeFormat, const std::string& separator,
                          const std::string& beginString, const std::string& endString,
                          const std::string& fileExt) {
    if (grid == nullptr) return;
    const std::string target = fileNameToUtf8(replaceExtension(fileName, fileExt));
    if (!grid->hasActiveLevel()) throw GridExportError(std::string(messages::kNoActiveLevel));
    if (!grid->hasView()) throw GridExportError(std::string(messages::kNoGridView));

    TableViewExporter exporter(target, kind, *grid);
    exporter.saveAll = saveAll;
    exporter.expand = expand;
    exporter.useNativeFormat = useNativeFormat;
    exporter.delimiters = {separator, beginString, endString};

    if (!grid->isDataSetBound()) {
        exporter.doExport();
        return;
    }
    const bool gridMode = grid->gridMode();
    if (!gridMode || saveAll) grid->setGridMode(false);
    try {
        exporter.doExport();
    } catch (...) {
        grid->setGridMode(gridMode);
        throw;
    }
    grid->setGridMode(gridMode);
}

void saveGridAsHtml(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                    const std::string& fileExt) {
    saveGridWithProvider(fileName, kExportHtml, grid, expand, saveAll, false, "", "", "", fileExt);
}

void saveGridAsXml(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                   const std::string& fileExt) {
    saveGridWithProvider(fileName, kExportXml, grid, expand, saveAll, false, "", "", "", fileExt);
}

void saveGridAsExcel(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                     bool useNativeFormat, const std::string& fileExt) {
    saveGridWithProvider(fileName, kExportExcel, grid, expand, saveAll, useNativeFormat, "", "", "",
                         fileExt);
}

void saveGridAsText(const std::string& fileName, GridViewSource* grid, bool expand, bool saveAll,
                    const std::string& separator, const std::string& beginString,
                    const std::string& endString, const std::string& fileExt) {
    saveGridWithProvider(fileName, kExportText, grid, expand, saveAll, false, separator,
                         beginString, endString, fileExt);
}

}  // namespace sqlc::exports

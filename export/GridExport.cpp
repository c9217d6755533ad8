// The export of a grid by kind and options: one routine that sizes the run,
// switches the data set's grid mode for it and always restores it.
#include "export/GridExport.h"

#include "export/ExportFileName.h"
#include "export/ExportMessages.h"
#include "export/ExportRegistry.h"
#include "export/GridExportError.h"
#include "export/TableViewExporter.h"

namespace sqlc::exports {

// Runs a grid export from start to finish: it works out the target name, checks the grid, copies
// the options into a TableViewExporter and lets that do the writing. The per-format entry points
// only fill an ExportOptions and pass it to exportGrid, so the handling of grid mode lives in one
// place. The grid is changed for the run only when its rows are not streamed.
std::string defaultExtension(ExportKind kind) {
    switch (kind) {
        case ExportKind::Excel:
            return "xls";
        case ExportKind::Html:
            return "html";
        case ExportKind::Xml:
            return "xml";
        case ExportKind::Text:
            return "txt";
        case ExportKind::Xlsx:
            return "xlsx";
        case ExportKind::Csv:
            return "csv";
    }
    // Reached only for a value outside the enumerators; the empty result then makes
    // replaceExtension keep the name as it is.
    return {};
}

std::string exportTargetName(const std::string& fileName, ExportKind kind,
                             const std::optional<std::string>& fileExt) {
    // An extension that is set but empty still counts as set, so value_or passes it on and the
    // name stays unchanged; only an unset one falls back to the kind's own.
    return fileNameToUtf8(replaceExtension(fileName, fileExt.value_or(defaultExtension(kind))));
}

void exportGrid(const ExportEnvironment& environment, ExportKind kind, const std::string& fileName,
                GridViewSource* grid, const ExportOptions& options) {
    if (grid == nullptr) return;
    const std::string target = exportTargetName(fileName, kind, options.fileExt);
    // Both checks come before the exporter is built, so a grid without a level or view is refused
    // before any export work begins.
    if (!grid->hasActiveLevel()) throw GridExportError(std::string(messages::kNoActiveLevel));
    if (!grid->hasView()) throw GridExportError(std::string(messages::kNoGridView));

    TableViewExporter exporter(environment, target, static_cast<int>(kind), *grid);
    exporter.saveAll = options.saveAll;
    exporter.expand = options.expand;
    exporter.useNativeFormat = options.useNativeFormat;
    exporter.datesAsShown = options.datesAsShown;
    exporter.delimiters = {options.separator, options.beginString, options.endString};
    // Streaming needs both the request for every row and an exporter able to do it; an export of
    // only the loaded rows never streams.
    exporter.streamRows = options.saveAll && exporter.canStreamRows();

    // These two cases leave grid mode and the row limit alone, so there is nothing to restore
    // afterwards.
    if (!grid->isDataSetBound() || exporter.streamRows) {
        exporter.doExport();
        return;
    }
    const bool gridMode = grid->gridMode();
    // Grid mode is left on only when it was on and just the loaded rows are wanted. In the other
    // cases the limit is set before the mode is switched, so that it is already in place for the
    // switch.
    if (!gridMode || options.saveAll) {
        grid->setRowLimit(exporter.dataRowLimit());
        grid->setGridMode(false);
    }
    try {
        exporter.doExport();
    } catch (...) {
        // The mode is put back before rethrowing, so the caller gets the original exception and a
        // grid in the mode it had; the line after the block does the same for success.
        grid->setGridMode(gridMode);
        throw;
    }
    grid->setGridMode(gridMode);
}

namespace {
// Always sets fileExt, so through these entry points the kind's default extension is never
// consulted: "" keeps the file name as given.
ExportOptions options(bool expand, bool saveAll, const std::string& fileExt) {
    ExportOptions o;
    o.expand = expand;
    o.saveAll = saveAll;
    o.fileExt = fileExt;
    return o;
}
}  // namespace

void saveGridAsHtml(const ExportEnvironment& environment, const std::string& fileName,
                    GridViewSource* grid, bool expand, bool saveAll, const std::string& fileExt) {
    exportGrid(environment, ExportKind::Html, fileName, grid, options(expand, saveAll, fileExt));
}

void saveGridAsXml(const ExportEnvironment& environment, const std::string& fileName,
                   GridViewSource* grid, bool expand, bool saveAll, const std::string& fileExt) {
    exportGrid(environment, ExportKind::Xml, fileName, grid, options(expand, saveAll, fileExt));
}

void saveGridAsExcel(const ExportEnvironment& environment, const std::string& fileName,
                     GridViewSource* grid, bool expand, bool saveAll, bool useNativeFormat,
                     const std::string& fileExt) {
    ExportOptions o = options(expand, saveAll, fileExt);
    o.useNativeFormat = useNativeFormat;
    exportGrid(environment, ExportKind::Excel, fileName, grid, o);
}

void saveGridAsText(const ExportEnvironment& environment, const std::string& fileName,
                    GridViewSource* grid, bool expand, bool saveAll, const std::string& separator,
                    const std::string& beginString, const std::string& endString,
                    const std::string& fileExt) {
    ExportOptions o = options(expand, saveAll, fileExt);
    o.separator = separator;
    o.beginString = beginString;
    o.endString = endString;
    exportGrid(environment, ExportKind::Text, fileName, grid, o);
}

}  // namespace sqlc::exports

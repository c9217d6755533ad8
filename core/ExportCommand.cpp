// The per-button table of the export command and the export it runs.
#include "core/ExportCommand.h"

#include <array>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "export/GridExport.h"

namespace sqlc::core {

namespace {
const std::array<ExportTarget, 4>& targets() {
    static const std::array<ExportTarget, 4> table{{
        {ExportButton::Html, exports::ExportKind::Html, "html",
         common::utf8ToCp1254("HTML Dosyaları"), "*.html"},
        {ExportButton::Xml, exports::ExportKind::Xml, "xml", common::utf8ToCp1254("XML Dosyaları"),
         "*.xml"},
        {ExportButton::Excel, exports::ExportKind::Excel, "xls",
         common::utf8ToCp1254("Excel Dosyaları"), "*.xls"},
        {ExportButton::Text, exports::ExportKind::Text, "txt",
         common::utf8ToCp1254("Text Dosyaları"), "*.txt"},
    }};
    return table;
}
}  // namespace

const ExportTarget& exportTargetFor(ExportButton button) {
    return targets()[static_cast<size_t>(button)];
}

std::optional<ExportButton> exportButtonForExtension(const std::string& extension) {
    std::string ext = extension;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    for (const ExportTarget& t : targets())
        if (common::equalsIgnoreCase(ext, t.defaultExtension)) return t.button;
    return std::nullopt;
}

void exportGridToFile(const exports::ExportEnvironment& environment, ExportButton button,
                      const std::string& fileName, exports::GridViewSource* grid) {
    const ExportTarget& target = exportTargetFor(button);
    exports::ExportOptions options;
    // The workbook gets numbers, dates and booleans as such; the text file
    // gets empty delimiters (columns padded with spaces).
    options.useNativeFormat = target.kind == exports::ExportKind::Excel;
    options.fileExt = target.defaultExtension;
    exports::exportGrid(environment, target.kind, fileName, grid, options);
}

std::optional<std::string> chooseExportFile(ExportButton button, SaveFileDialog& dialog) {
    const ExportTarget& target = exportTargetFor(button);
    dialog.setDefaultExtension(target.defaultExtension);
    dialog.setFilter(target.filterDescription, target.filterPattern);
    if (!dialog.execute()) return std::nullopt;
    return dialog.fileName();
}

Outcome exportGrid(const exports::ExportEnvironment& environment, ExportButton button,
                   SaveFileDialog& dialog, exports::GridViewSource* grid) {
    const auto fileName = chooseExportFile(button, dialog);
    if (!fileName) return Outcome::cancelled;
    exportGridToFile(environment, button, *fileName, grid);
    return Outcome::done;
}

}  // namespace sqlc::core

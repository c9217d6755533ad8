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
        {ExportButton::Html, exports::ExportKind::Html, common::utf8ToCp1254("HTML Dosyaları")},
        {ExportButton::Xml, exports::ExportKind::Xml, common::utf8ToCp1254("XML Dosyaları")},
        {ExportButton::Excel, exports::ExportKind::Excel, common::utf8ToCp1254("Excel Dosyaları")},
        {ExportButton::Text, exports::ExportKind::Text, common::utf8ToCp1254("Text Dosyaları")},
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
        if (common::equalsIgnoreCase(ext, t.defaultExtension())) return t.button;
    return std::nullopt;
}

void exportGridToFile(const exports::ExportEnvironment& environment, ExportButton button,
                      const std::string& fileName, exports::GridViewSource* grid) {
    const ExportTarget& target = exportTargetFor(button);
    exports::ExportOptions options;
    // The workbook gets numbers, dates and booleans as such; the text file
    // gets empty delimiters (columns padded with spaces).
    options.useNativeFormat = target.kind == exports::ExportKind::Excel;
    exports::exportGrid(environment, target.kind, fileName, grid, options);
}

std::optional<std::string> chooseExportFile(ExportButton button, SaveFileDialog& dialog) {
    const ExportTarget& target = exportTargetFor(button);
    dialog.setDefaultExtension(target.defaultExtension());
    dialog.setFilter(target.filterDescription, target.filterPattern());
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

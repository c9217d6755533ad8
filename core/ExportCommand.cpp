// The per-button table of the export command and the calls of the entry points.
#include "core/ExportCommand.h"

#include <array>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "export/GridExport.h"

namespace sqlc::core {

namespace {
const std::array<ExportTarget, 4>& targets() {
    static const std::array<ExportTarget, 4> table{{
        {ExportButton::Html, "html", common::utf8ToCp1254("HTML Dosyaları"), "*.html"},
        {ExportButton::Xml, "xml", common::utf8ToCp1254("XML Dosyaları"), "*.xml"},
        {ExportButton::Excel, "xls", common::utf8ToCp1254("Excel Dosyaları"), "*.xls"},
        {ExportButton::Text, "txt", common::utf8ToCp1254("Text Dosyaları"), "*.txt"},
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

void exportGridToFile(ExportButton button, const std::string& fileName,
                      exports::GridViewSource* grid) {
    const std::string& ext = exportTargetFor(button).defaultExtension;
    switch (button) {
        case ExportButton::Html:
            exports::saveGridAsHtml(fileName, grid, true, true, ext);
            break;
        case ExportButton::Xml:
            exports::saveGridAsXml(fileName, grid, true, true, ext);
            break;
        case ExportButton::Excel:
            exports::saveGridAsExcel(fileName, grid, true, true, true, ext);
            break;
        case ExportButton::Text:
            exports::saveGridAsText(fileName, grid, true, true, "", "", "", ext);
            break;
    }
}

std::optional<std::string> chooseExportFile(ExportButton button, SaveFileDialog& dialog) {
    const ExportTarget& target = exportTargetFor(button);
    dialog.setDefaultExtension(target.defaultExtension);
    dialog.setFilter(target.filterDescription, target.filterPattern);
    if (!dialog.execute()) return std::nullopt;
    return dialog.fileName();
}

Outcome exportGrid(ExportButton button, SaveFileDialog& dialog, exports::GridViewSource* grid) {
    const auto fileName = chooseExportFile(button, dialog);
    if (!fileName) return Outcome::cancelled;
    exportGridToFile(button, *fileName, grid);
    return Outcome::done;
}

}  // namespace sqlc::core

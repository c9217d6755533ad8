// The per-button table of the export command and the export it runs.
#include "core/ExportCommand.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "core/Messages.h"
#include "export/AtomicFile.h"
#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/GridExportError.h"
#include "export/ExportFileName.h"
#include "export/GridExport.h"

namespace sqlc::core {

namespace {
using exports::ExportKind;

const std::array<ExportTarget, 4>& targets() {
    static const std::array<ExportTarget, 4> table{{
        {ExportButton::Html, {{ExportKind::Html, "HTML Dosyaları"}}},
        {ExportButton::Xml, {{ExportKind::Xml, "XML Dosyaları"}}},
        {ExportButton::Excel,
         {{ExportKind::Excel, "Excel 97-2003"},
          {ExportKind::Xlsx, "Excel Çalışma Kitabı"}}},
        {ExportButton::Text,
         {{ExportKind::Text, "Text Dosyaları"}, {ExportKind::Csv, "CSV"}}},
    }};
    return table;
}
}  // namespace

const ExportTarget& exportTargetFor(ExportButton button) {
    return targets()[static_cast<size_t>(button)];
}

std::optional<ExportKind> exportKindForExtension(const std::string& extension) {
    std::string ext = extension;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    for (const ExportTarget& t : targets())
        for (const ExportChoice& c : t.choices)
            if (common::equalsIgnoreCase(ext, c.extension())) return c.kind;
    return std::nullopt;
}

void exportGridToFile(const exports::ExportEnvironment& environment, ExportKind kind,
                      const std::string& fileName, exports::GridViewSource* grid) {
    exports::ExportOptions options;
    // The workbooks get numbers, dates and booleans as such; CSV numbers
    // and booleans as values, dates as shown; the text file gets empty
    // delimiters (columns padded with spaces).
    options.useNativeFormat =
        kind == ExportKind::Excel || kind == ExportKind::Xlsx || kind == ExportKind::Csv;
    options.datesAsShown = kind == ExportKind::Csv;
    const std::string target = exports::exportTargetName(fileName, kind);
    // The export's file failures in the user's words, with the system's
    // reason in the session's language.
    try {
        exports::exportGrid(environment, kind, fileName, grid, options);
    } catch (const exports::FileCreateError& e) {
        // A target refused for what it is carries its own whole text.
        if (e.refusal()) throw;
        throw ExportFileError(messages::fileNotCreated(target, messages::systemReason(e.code().value())));
    } catch (const exports::GridExportError& e) {
        if (e.what() != exports::messages::kCantCreateOutput) throw;
        throw ExportFileError(messages::fileNotCreated(target, {}));
    } catch (const exports::ExportDataError& e) {
        if (e.what() != exports::messages::kWorkbookWriteError) throw;
        throw ExportFileError(messages::fileNotWritten(target, {}));
    } catch (const std::system_error& e) {
        if (e.code().category() != std::generic_category()) throw;
        throw ExportFileError(messages::fileNotWritten(target, messages::systemReason(e.code().value())));
    }
}

std::optional<ExportFile> chooseExportFile(ExportButton button, SaveFileDialog& dialog) {
    const ExportTarget& target = exportTargetFor(button);
    std::vector<FileFilter> filters;
    for (const ExportChoice& c : target.choices)
        filters.push_back({c.filterDescription, c.filterPattern()});
    dialog.setDefaultExtension(target.defaultChoice().extension());
    dialog.setFilters(filters);
    for (;;) {
        if (!dialog.execute()) return std::nullopt;
        ExportFile file{dialog.fileName(), target.defaultChoice().kind};
        const int selected = dialog.selectedFilter();
        if (selected >= 0 && static_cast<size_t>(selected) < target.choices.size())
            file.kind = target.choices[static_cast<size_t>(selected)].kind;
        const std::string extension = exports::extensionOf(file.fileName);
        for (const ExportChoice& c : target.choices)
            if (common::equalsIgnoreCase(extension, c.extension())) file.kind = c.kind;
        // The name written may differ from the one typed (the extension is
        // the type's): that file is the one the user is asked about. "No"
        // shows the dialog again.
        std::error_code error;
        const std::string written = exports::exportTargetName(file.fileName, file.kind);
        if (!std::filesystem::exists(std::filesystem::path(written), error) ||
            dialog.confirmReplace(written))
            return file;
    }
}

Outcome exportGrid(const exports::ExportEnvironment& environment, ExportButton button,
                   SaveFileDialog& dialog, exports::GridViewSource* grid) {
    const auto file = chooseExportFile(button, dialog);
    if (!file) return Outcome::cancelled;
    exportGridToFile(environment, file->kind, file->fileName, grid);
    return Outcome::done;
}

}  // namespace sqlc::core

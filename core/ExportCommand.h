// The export command of the four buttons under the grid: ask for a file name
// with the button's extension and filter, then write the grid with the
// button's entry point. A finished export is silent; failures pass on to the
// caller's default error display.
#pragma once

#include <optional>
#include <string>

#include "core/Outcome.h"
#include "core/SaveFileDialog.h"
#include "export/GridExport.h"
#include "export/GridViewSource.h"

namespace sqlc::core {

enum class ExportButton { Html, Xml, Excel, Text };

struct ExportTarget {
    ExportButton button;
    exports::ExportKind kind;
    std::string filterDescription;  // code page 1254, "HTML Dosyaları"

    // The kind's own extension ("html") and the dialog's pattern ("*.html").
    std::string defaultExtension() const { return exports::defaultExtension(kind); }
    std::string filterPattern() const { return "*." + defaultExtension(); }
};

const ExportTarget& exportTargetFor(ExportButton button);

// The button whose extension this is (compared without regard to case), for
// front ends that choose the format by the file name.
std::optional<ExportButton> exportButtonForExtension(const std::string& extension);

// Writes the grid to fileName (UTF-8) with the button's entry point and
// arguments: expand and save all on, native values for the workbook, empty
// separator, begin and end strings for text, the button's extension replacing
// the name's own. The environment is the program's (writers, colours,
// separators).
void exportGridToFile(const exports::ExportEnvironment& environment, ExportButton button,
                      const std::string& fileName, exports::GridViewSource* grid);

// Sets up the dialog with the button's extension and filter and shows it:
// the chosen name, or nullopt when the user cancelled it.
std::optional<std::string> chooseExportFile(ExportButton button, SaveFileDialog& dialog);

// Sets up the dialog for the button, shows it and, unless it is cancelled,
// writes the grid under the chosen name: done, or cancelled (nothing shown)
// when the user closed the dialog without a name.
Outcome exportGrid(const exports::ExportEnvironment& environment, ExportButton button,
                   SaveFileDialog& dialog, exports::GridViewSource* grid);

}  // namespace sqlc::core

// The export command of the four buttons under the grid: ask for a file name
// with the button's file types, then write the grid as the chosen type. A
// finished export is silent; failures pass on to the caller's default error
// display.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Outcome.h"
#include "core/SaveFileDialog.h"
#include "export/GridExport.h"
#include "export/GridViewSource.h"

namespace sqlc::core {

enum class ExportButton { Html, Xml, Excel, Text };

// One file type a button's dialog offers.
struct ExportChoice {
    exports::ExportKind kind;
    std::string filterDescription;  // "HTML Dosyaları"

    // The kind's own extension ("html") and the dialog's pattern ("*.html").
    std::string extension() const { return exports::defaultExtension(kind); }
    std::string filterPattern() const { return "*." + extension(); }
};

struct ExportTarget {
    ExportButton button;
    // The file types in the dialog's order; the first is the default.
    std::vector<ExportChoice> choices;

    const ExportChoice& defaultChoice() const { return choices.front(); }
};

const ExportTarget& exportTargetFor(ExportButton button);

// The kind whose extension this is (compared without regard to case, with or
// without the dot), among every button's file types, for front ends that
// choose the format by the file name.
std::optional<exports::ExportKind> exportKindForExtension(const std::string& extension);

// A file of the export could not be created or written; the text names the
// file and gives the system's reason, in Turkish.
class ExportFileError : public std::runtime_error {
  public:
    explicit ExportFileError(const std::string& text) : std::runtime_error(text) {}
};

// Writes the grid to fileName (UTF-8) as the kind says, the way the buttons
// do: expand and save all on, native values for the workbooks and CSV (CSV
// with dates and times as the grid shows them), empty separator, begin and
// end strings for text, the kind's extension replacing the name's own. The
// environment is the program's (writers, colours, separators). A file that
// cannot be created or written raises ExportFileError.
void exportGridToFile(const exports::ExportEnvironment& environment, exports::ExportKind kind,
                      const std::string& fileName, exports::GridViewSource* grid);

// A file name and the type to write it as.
struct ExportFile {
    std::string fileName;  // UTF-8
    exports::ExportKind kind;
};

// Sets up the dialog with the button's file types and shows it: the chosen
// name and type, or nullopt when the user cancelled it. A name whose
// extension is one of the button's types is written as that type, any other
// as the type of the filter chosen. When the file to be written exists, the
// dialog asks before it is replaced; "no" shows the dialog again.
std::optional<ExportFile> chooseExportFile(ExportButton button, SaveFileDialog& dialog);

// Sets up the dialog for the button, shows it and, unless it is cancelled,
// writes the grid under the chosen name: done, or cancelled (nothing shown)
// when the user closed the dialog without a name.
Outcome exportGrid(const exports::ExportEnvironment& environment, ExportButton button,
                   SaveFileDialog& dialog, exports::GridViewSource* grid);

}  // namespace sqlc::core

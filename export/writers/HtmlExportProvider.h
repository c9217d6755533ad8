// Writer of the cell table as one HTML page: a CSS class per cell style and a
// table whose cells carry class, alignment, spans and text.
#pragma once

#include <string>

#include "export/ExportRegistry.h"
#include "export/writers/CellTableWriter.h"

namespace sqlc::writers {

class HtmlExportProvider : public CellTableWriter {
  public:
    using CellTableWriter::CellTableWriter;

    static int kind() { return exports::kExportHtml; }
    static std::string description() { return "Export to Web page (*.html)"; }
    static const exports::ProviderClass& providerClass();

    void save() override;
    void writeStyleSheet(exports::AtomicFile* out) override;
    void writeTable(exports::AtomicFile* out) override;

    // The CSS rule text of a style (what stands between "{" and "}").
    static std::string ruleText(const exports::ExportCellStyle& style);

  private:
    void cellHtml(int col, int row, exports::AtomicFile* out, std::string& gathered);
};

}  // namespace sqlc::writers

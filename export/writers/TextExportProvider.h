// Writer of the cell table as plain text: one line per row, cells padded to
// column widths counted in characters, or separated by a separator string.
#pragma once

#include <string>

#include "export/ExportProvider.h"
#include "export/ExportRegistry.h"
#include "export/writers/CellTableWriter.h"

namespace sqlc::writers {

class TextExportProvider : public CellTableWriter, public exports::ExportDelimiters {
  public:
    using CellTableWriter::CellTableWriter;

    static int kind() { return exports::kExportText; }
    static std::string description() { return "Export to text format (*.txt)"; }
    static const exports::ProviderClass& providerClass();

    // First call: separator; second: begin string; third: end string.
    void addDelimiter(const std::string& text) override;
    exports::ExportDelimiters* delimiters() override { return this; }
    void save() override;
    void writeTable(exports::AtomicFile* out) override;

    const std::string& separator() const { return separator_; }
    const std::string& beginString() const { return beginString_; }
    const std::string& endString() const { return endString_; }
    int delimiterCount() const { return delimiterCount_; }

  private:
    std::string separator_;
    std::string beginString_;
    std::string endString_;
    int delimiterCount_ = 0;
    bool topLevel_ = false;  // the byte-order mark goes before the outermost table only
};

}  // namespace sqlc::writers

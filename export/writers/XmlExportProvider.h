// Writer of the cell table as an XML document with a fixed XSL style sheet in
// a second file, which shows the document as a table much like the HTML page.
#pragma once

#include <string>

#include "export/ExportRegistry.h"
#include "export/writers/CellTableWriter.h"

namespace sqlc::writers {

class XmlExportProvider : public CellTableWriter {
  public:
    using CellTableWriter::CellTableWriter;

    static int kind() { return exports::kExportXml; }
    static std::string description() { return "Export to XML document (*.xml)"; }
    static const exports::ProviderClass& providerClass();

    // Writes the document and the style sheet; both files appear only when
    // both are complete.
    void save() override;
    // Without a stream the first call prepares the table (the dot pass).
    void writeTable(exports::AtomicFile* out) override;
    void writeStyleSheet(exports::AtomicFile* out) override;

    // "_" until save() sets it.
    const std::u16string& styleSheetFileName() const { return styleSheetFileName_; }

    // The fixed style sheet text.
    static std::string styleSheetText();

  private:
    std::string xmlCellText(const CacheItem& item) const;
    // Whether the cell is written as a dot (empty, or a text that is one dot),
    // without building its text for the common case.
    bool showsDot(const CacheItem& item) const;
    void dotPass();
    void writeCell(int col, int row, exports::AtomicFile* out, std::string& gathered);

    std::u16string styleSheetFileName_ = u"_";
    bool preparationPending_ = true;
};

}  // namespace sqlc::writers

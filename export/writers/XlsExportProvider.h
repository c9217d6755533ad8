// Export provider of kind 1: writes the cell table as an Excel 97 workbook
// (a BIFF8 "Workbook" stream with one worksheet inside a compound document).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/ExportEnvironment.h"
#include "export/ExportProviderBase.h"
#include "export/ExportRegistry.h"
#include "export/writers/BiffRecords.h"
#include "export/writers/XlsCellStore.h"
#include "export/writers/XlsPalette.h"
#include "export/writers/XlsRecordList.h"
#include "export/writers/XlsSharedStringTable.h"

namespace sqlc::exports {
class AtomicFile;
class StyleCache;
}  // namespace sqlc::exports

namespace sqlc::writers {

class BiffStreamWriter;

class XlsExportProvider : public exports::ExportProviderBase {
  public:
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxRows = 65536;
    // Cells without a style of their own before save, and the XF of COLINFO and ROW.
    static constexpr uint16_t kBlankXf = 16;
    static constexpr uint16_t kDefaultCellXf = 15;
    static constexpr int kFixedXfCount = 17;
    static constexpr int kFirstFontIndex = 6;

    // Creates the workbook's temporary file in the target's folder at once
    // (exports::FileCreateError when it cannot); the target itself is
    // replaced only when save() completes.
    // The environment must outlive the provider.
    XlsExportProvider(const std::string& fileName, const exports::ExportEnvironment& environment);
    ~XlsExportProvider() override;

    static int kind() { return exports::kExportExcel; }
    static std::string description() { return "Export to MS Excel (*.xls)"; }
    static const exports::ProviderClass& providerClass();

    const std::u16string& sheetName() const { return sheetName_; }

    void save() override;
    std::optional<exports::ExportCellStyle> cellStyle(int col, int row) override;
    int addStyle(exports::ExportCellStyle& style) override;
    void putFloat(int col, int row, double value) override;
    void putInteger(int col, int row, int32_t value) override;
    void putText(int col, int row, const std::string& text) override;
    void putWideText(int col, int row, const std::u16string& text) override;
    void applyStyleIndex(int col, int row, int styleIndex) override;
    void applyStyle(int col, int row, exports::ExportCellStyle& style) override;
    void applyStyleToArea(int col, int row, int rowSpan, int colSpan, int styleIndex) override;
    void mergeCells(int col, int row, int rowSpan, int colSpan) override;
    void putValue(int col, int row, const common::Value& value) override;
    void setColWidth(int col, int width) override;
    void setBaseStyle(const exports::ExportCellStyle& style) override;
    void setTableSize(int colCount, int rowCount, bool gridLines) override;
    std::optional<int> maxRows() const override { return kMaxRows; }
    // Names the Office Open XML workbook as the way out.
    std::string tooManyRowsMessage(int maxDataRows) const override;

    // The font and XF records for a style (fonts numbered from 6, XFs from 17).
    int buildFont(const exports::ExportCellStyle& style);
    int buildXf(int styleIndex, XlsFormatClass formatClass, bool merged);
    const XlsPalette& palette() const { return palette_; }
    const XlsCellStore& cells() const { return cells_; }

  private:
    // Raises "Invalid cell dimension" before setTableSize; false outside the table.
    bool checkCell(int col, int row) const;
    void setDateCell(int col, int row, double days);
    void setCurrencyCell(int col, int row, double value);
    void setFloatCell(int col, int row, double value);
    void putSharedString(int col, int row, std::u16string_view text);
    int validStyleIndex(int styleIndex) const;

    void assignXfs();
    uint64_t globalsSize() const;
    uint64_t sheetSize() const;
    void writeWorkbook(std::ostream& out);
    void writeGlobals(BiffStreamWriter& out, uint32_t sheetPosition) const;
    void writeSheet(BiffStreamWriter& out) const;

    std::u16string sheetName_;
    std::unique_ptr<exports::AtomicFile> file_;
    std::shared_ptr<exports::StyleCache> styles_;
    int baseStyle_ = 0;
    int colCount_ = -1;
    int rowCount_ = -1;
    bool gridLines_ = false;
    bool saved_ = false;
    XlsCellStore cells_;
    XlsRecordList fonts_{BiffRecords::kFont, true};
    XlsRecordList xfs_{BiffRecords::kXf, true};
    XlsRecordList columns_{BiffRecords::kColInfo, false};
    std::vector<BiffRange> merged_;
    XlsPalette palette_;
    XlsSharedStringTable strings_;
    std::unordered_map<uint64_t, uint16_t> xfMemo_;
};

}  // namespace sqlc::writers

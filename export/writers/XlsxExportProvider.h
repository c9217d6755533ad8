// The Office Open XML workbook writer (.xlsx) over libxlsxwriter in its
// constant-memory mode: each row goes to the library's temporary file as the
// next one begins, so memory does not grow with the rows. Numbers, dates,
// times and Booleans are native cells, texts UTF-8; cell styles become the
// library's formats (font, colours, fill, borders, alignment) with the
// number format of the value; the first row is frozen.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/ExportRegistry.h"
#include "export/writers/RowStreamProvider.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sqlc::exports {
class AtomicFile;
}

namespace sqlc::writers {

// How a number cell is shown.
enum class XlsxNumberFormat : int {
    General,
    Date,
    Time,
    TimeFraction,  // with fractions of a second
    DateTime,
    DateTimeFraction,
    Currency,
    Count
};

class XlsxExportProvider : public RowStreamProvider {
  public:
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxRows = 1048576;
    // The longest text a cell holds; longer texts are cut.
    static constexpr size_t kMaxTextLength = 32767;

    // Creates the workbook's temporary file in the target's folder at once
    // (exports::FileCreateError when it cannot); the target is replaced only
    // when save() completes. The environment must outlive the provider.
    XlsxExportProvider(const std::string& fileName, const exports::ExportEnvironment& environment);
    ~XlsxExportProvider() override;

    static int kind() { return exports::kExportXlsx; }
    static std::string description() { return "Export to Excel Workbook (*.xlsx)"; }
    static const exports::ProviderClass& providerClass();

    std::string tooManyRowsMessage(int maxDataRows) const override;

    // The number format code of each kind, as the grid shows such values.
    static const char* numberFormatCode(XlsxNumberFormat format);

  protected:
    void beginTable(int colCount, bool gridLines) override;
    void columnWidth(int col, int width) override;
    void writeRow(int row, const std::vector<Cell>& cells) override;
    void finishRows() override;

  private:
    lxw_format* format(int style, XlsxNumberFormat number);
    void writeCell(int row, int col, const Cell& cell);
    void writeText(int row, int col, std::string utf8, lxw_format* f);
    // Raises ExportDataError for a failed library call.
    void check(int error) const;

    std::unique_ptr<exports::AtomicFile> file_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    // Per style index, one format per number format, made when first used.
    std::vector<std::vector<lxw_format*>> formats_;
};

}  // namespace sqlc::writers

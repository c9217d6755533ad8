// CSV for spreadsheets: UTF-8 with a byte-order mark, RFC 4180 quoting, CR LF
// line ends, and the list and decimal separators a spreadsheet of the user's
// locale expects (";" and "," where the decimal separator is a comma, "," and
// "." otherwise), so that it opens without an import dialog. Numbers are
// written without thousands separators; texts (dates as the grid shows them)
// as they are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/ExportRegistry.h"
#include "export/writers/RowStreamProvider.h"

namespace sqlc::exports {
class AtomicFile;
}

namespace sqlc::writers {

class CsvExportProvider : public RowStreamProvider {
  public:
    // Creates the temporary file in the target's folder at once
    // (exports::FileCreateError when it cannot). The environment (its
    // decimal separator) must outlive the provider.
    CsvExportProvider(const std::string& fileName, const exports::ExportEnvironment& environment);
    ~CsvExportProvider() override;

    static int kind() { return exports::kExportCsv; }
    static std::string description() { return "Export to CSV (*.csv)"; }
    static const exports::ProviderClass& providerClass();

    // The field separator for a decimal separator.
    static char listSeparator(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

  protected:
    void writeRow(int row, const std::vector<Cell>& cells) override;
    void finishRows() override;

  private:
    void appendField(const std::string& utf8);

    std::unique_ptr<exports::AtomicFile> file_;
    char separator_;
    std::string buffer_;
};

}  // namespace sqlc::writers

// Rows as CSV lines, written as the export goes.
#include "export/writers/CsvExportProvider.h"

#include <climits>

#include "common/CodePage.h"
#include "export/AtomicFile.h"
#include "export/ExportEnvironment.h"
#include "export/writers/ValueText.h"

namespace sqlc::writers {
namespace {
// Gathers rows in a buffer that starts with the byte-order mark and hands it to the temporary file
// whenever it has reached this size. finishRows writes the rest and puts the file in place. Each
// field goes through appendField, which quotes it where its content requires that.
constexpr size_t kFileChunk = 256 * 1024;
}  // namespace

CsvExportProvider::CsvExportProvider(const std::string& fileName,
                                     const exports::ExportEnvironment& environment)
    : RowStreamProvider(fileName, environment, INT_MAX, INT_MAX),
      file_(std::make_unique<exports::AtomicFile>(diskFileName())),
      separator_(listSeparator(environment.decimalSeparator())),
      buffer_("\xEF\xBB\xBF") {}

CsvExportProvider::~CsvExportProvider() = default;

const exports::ProviderClass& CsvExportProvider::providerClass() {
    static const exports::ProviderClass cls{kind(), description(),
                                            &exports::makeProvider<CsvExportProvider>};
    return cls;
}

void CsvExportProvider::appendField(const std::string& utf8) {
    // The zero only ends the list for find_first_of. UTF-8 bytes of multi-byte characters are 0x80
    // or higher, so a bytewise search cannot hit inside one. With ";" as separator the number 1,5
    // stays unquoted.
    const char special[] = {separator_, '"', '\r', '\n', '\0'};
    if (utf8.find_first_of(special) == std::string::npos) {
        buffer_ += utf8;
        return;
    }
    buffer_ += '"';
    for (char c : utf8) {
        // A quote is doubled: a"b becomes "a""b".
        if (c == '"') buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void CsvExportProvider::writeRow(int, const std::vector<Cell>& cells) {
    using Kind = common::Value::Kind;
    const char decimal = environment().decimalSeparator();
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) buffer_ += separator_;
        const common::Value& value = cells[c].value;
        switch (value.kind()) {
            case Kind::Text16:
                appendField(common::utf16ToUtf8(value.asText16()));
                break;
            case Kind::Bytes:
                appendField(common::Charset::legacy().toUtf8(value.get<common::Bytes>().data));
                break;
            default:
                // Numbers in full without grouping, texts as they are.
                appendField(valueToText(value, decimal));
                break;
        }
    }
    buffer_ += "\r\n";
    // Tested between rows only, so the buffer can grow past the limit by one row.
    if (buffer_.size() >= kFileChunk) {
        file_->write(buffer_);
        buffer_.clear();
    }
}

void CsvExportProvider::finishRows() {
    file_->write(buffer_);
    buffer_.clear();
    // The buffer must be written before this. An exception in any step up to beforeReplace leaves
    // commit unreached.
    file_->finish();
    environment().beforeReplace();
    file_->commit();
}

}  // namespace sqlc::writers

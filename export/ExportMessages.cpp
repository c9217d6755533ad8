// Formatting of the indexed export messages.
#include "export/ExportMessages.h"

#include "common/FixedPointText.h"

namespace sqlc::exports::messages {

// Builds message texts by substituting numbers into fixed wording. An index goes in as plain
// decimal digits, while row, column and byte counts in the Turkish refusals are grouped with dots
// by a shared helper. The functions only return the text; raising the error is left to the caller.
std::string withIndex(std::string_view message, long long index) {
    std::string text(message);
    const size_t at = text.find("%d");
    // Only the first "%d" is replaced, and a message without one comes back unchanged. Index 7 in
    // kRowOutOfBounds gives "The row index 7 out of bounds".
    if (at != std::string::npos) text.replace(at, 2, std::to_string(index));
    return text;
}

namespace {
// A count with Turkish thousands separators: 65.536.
std::string count(long long n) { return common::fixedPointText(n, 0, 0, {",", "."}); }
}  // namespace

std::string tableTooLargeForWorkbook(long long rows, long long columns, long long maxRows,
                                     long long maxColumns) {
    return ("Tablo " + count(rows) + " satır ve " + count(columns) +
                                " sütundan oluşuyor; bir Excel çalışma sayfası en çok " +
                                count(maxRows) + " satır ve " + count(maxColumns) +
                                " sütun alabilir. Excel dosyası yazılmadı.");
}

std::string workbookTooLarge(unsigned long long bytes, unsigned long long maxBytes) {
    return ("Excel dosyası " + count(static_cast<long long>(bytes)) +
                                " bayt tutacaktı; bir Excel 97 dosyasının veri akışı en çok " +
                                count(static_cast<long long>(maxBytes)) +
                                " bayt alabilir. Excel dosyası yazılmadı.");
}

std::string tooManyRows(long long maxDataRows, std::string_view fileKind, std::string_view advice) {
    // The limit appears twice because the text says "more than the limit" instead of giving the
    // real row count, which the function isn't told: 65535 reads as "65.535 satırdan fazla".
    std::string text = "Sonuç " + count(maxDataRows) + " satırdan fazla; " + std::string(fileKind) +
                       " dosyası başlık satırının altında en çok " + count(maxDataRows) +
                       " satır alabilir. Dosya yazılmadı.";
    // The joining space is added only with an advice, so the text never ends in a blank.
    if (!advice.empty()) text += " " + std::string(advice);
    return text;
}

}  // namespace sqlc::exports::messages

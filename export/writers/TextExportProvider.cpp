// Plain text output: character widths per column, then one padded or
// separated line per row, each ending in CR LF. The file is in code page 1254
// when every character fits it, otherwise UTF-8 with a byte-order mark.
#include "export/writers/TextExportProvider.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/CodePage.h"

namespace sqlc::writers {

const exports::ProviderClass& TextExportProvider::providerClass() {
    static const exports::ProviderClass cls{kind(), description(),
                                            &exports::makeProvider<TextExportProvider>};
    return cls;
}

void TextExportProvider::addDelimiter(const std::string& text) {
    switch (delimiterCount_) {
        case 0:
            separator_ = text;
            break;
        case 1:
            beginString_ = text;
            break;
        case 2:
            endString_ = text;
            break;
        default:
            break;
    }
    ++delimiterCount_;
}

void TextExportProvider::save() {
    exports::AtomicFile file(diskFileName());
    topLevel_ = true;
    writeTable(&file);
    file.finish();
    environment().beforeReplace();
    file.commit();
}

// The cell's text: a view of its UTF-8 bytes, or a converted text kept in scratch.
static std::string_view textOfCell(const CellTableProvider& table, const CacheItem& item,
                                   std::string& scratch) {
    if (item.hasCache) return {};
    if (item.dataKind == kDataText) return table.dataOf(item);
    scratch = table.cellText(item);
    return scratch;
}

// Number of characters of a text; ASCII is counted without decoding. While
// `fits` holds, code page 1254 is checked for every character in the same
// pass (in that code page one character is one byte); `fits` becomes false
// at the first character the code page lacks.
static size_t measure(std::string_view text, bool& ascii, bool& fits) {
    if (!common::hasNonAscii(text)) return text.size();
    ascii = false;
    if (fits) {
        if (const auto length = common::Charset::legacy().encodedLength(text)) return *length;
        fits = false;
    }
    return common::utf8Length(text);
}

void TextExportProvider::writeTable(exports::AtomicFile* out) {
    const int cols = colCount();
    const int rows = rowCount();
    std::string scratch;
    // Column widths in characters: the longest text of each column; a merged
    // cell counts its text shared out over the columns it spans. The widths are
    // maxima, so the cells are visited row by row, in the order they are stored.
    // The same pass finds whether code page 1254 holds every character: the
    // file is in that code page then (the product's other tools read it), else
    // UTF-8 with a byte-order mark, so that no character is lost.
    const common::Charset& legacy = common::Charset::legacy();
    std::vector<size_t> widths(static_cast<size_t>(cols), 0);
    bool ascii = !common::hasNonAscii(separator_ + beginString_ + endString_);
    bool inLegacy = !legacy.firstUnencodable(separator_ + beginString_ + endString_);
    for (int r = 0; r < rows && cols > 0; ++r) {
        const CacheItem* row = &cellAt(0, r);
        for (int c = 0; c < cols; ++c) {
            const CacheItem& cell = row[c];
            const size_t n = measure(textOfCell(*this, cell, scratch), ascii, inLegacy);
            size_t& w = widths[static_cast<size_t>(c)];
            if (cell.merged && cell.colSpan != 1) {
                const size_t s = n / static_cast<size_t>(cell.colSpan);
                w = std::max(w, s);
                for (int k = 1; k < cell.colSpan && c + k < cols; ++k) {
                    size_t& next = widths[static_cast<size_t>(c + k)];
                    next = std::max(next, s);
                }
            } else {
                w = std::max(w, n);
            }
        }
    }
    const auto encoded = [&](const std::string& s) { return inLegacy ? legacy.fromUtf8(s) : s; };
    const std::string separator = encoded(separator_);
    const std::string beginString = encoded(beginString_);
    const std::string endString = encoded(endString_);
    if (out && topLevel_ && !inLegacy) out->write("\xEF\xBB\xBF");
    std::string converted;

    // Lines are handed to the file in blocks of about 64 KB, copied into one
    // buffer that is allocated once and grows only for a longer line.
    constexpr size_t kFlushSize = size_t{1} << 16;
    const bool padded = separator_.empty();
    const size_t framing = beginString.size() + endString.size() + separator.size() + 2;
    size_t capacity = kFlushSize + 4096;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    size_t used = 0;
    const auto put = [&](std::string_view s) {
        if (s.empty()) return;
        std::memcpy(buffer.get() + used, s.data(), s.size());
        used += s.size();
    };
    for (int r = 0; r < rows; ++r) {
        const CacheItem* row = cols > 0 ? &cellAt(0, r) : nullptr;
        for (int c = 0; c < cols; ++c) {
            const CacheItem& cell = row[c];
            std::string_view t = cell.dataKind == kDataText && !cell.hasCache
                                     ? dataOf(cell)
                                     : textOfCell(*this, cell, scratch);
            // Characters are counted only for the padding; in code page 1254
            // the converted text's length is its count.
            size_t chars = t.size();
            if (!ascii && common::hasNonAscii(t)) {
                if (inLegacy) {
                    converted.clear();
                    legacy.appendFromUtf8(converted, t);
                    t = converted;
                    chars = t.size();
                } else if (padded) {
                    chars = common::utf8Length(t);
                }
            }
            const size_t w = widths[static_cast<size_t>(c)];
            const size_t pad = padded && w > chars ? w - chars : 0;
            const size_t need = used + framing + t.size() + pad + 2;
            if (need > capacity) {
                const size_t grown = std::max(need, 2 * capacity);
                std::unique_ptr<char[]> larger(new char[grown]);
                std::memcpy(larger.get(), buffer.get(), used);
                buffer = std::move(larger);
                capacity = grown;
            }
            put(beginString);
            put(t);
            put(endString);
            if (padded) {
                std::memset(buffer.get() + used, ' ', pad + 2);
                used += pad + 2;
            } else if (c + 1 < cols) {
                put(separator);
            }
        }
        put("\r\n");
        if (used >= kFlushSize || r + 1 == rows) {
            if (out) out->write(std::string_view(buffer.get(), used));
            used = 0;
        }
    }
}

}  // namespace sqlc::writers

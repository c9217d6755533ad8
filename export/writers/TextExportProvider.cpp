// Plain text output: character widths per column, then one padded or
// separated line per row, each ending in CR LF.
#include "export/writers/TextExportProvider.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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
    writeTable(&file);
    file.commit();
}

// The cell's text: a view of its 8-bit bytes, or a converted text kept in scratch.
static std::string_view textOfCell(const CellTableProvider& table, const CacheItem& item,
                                   std::string& scratch) {
    if (item.dataKind == kDataPicture || item.hasCache) return {};
    if (item.dataKind == kDataText) return table.dataOf(item);
    scratch = table.cellText(item);
    return scratch;
}

// Number of characters of the cell's text; 8-bit text is counted without copying.
static size_t textSizeOfCell(const CellTableProvider& table, const CacheItem& item,
                             std::string& scratch) {
    if (item.dataKind == kDataPicture || item.hasCache) return 0;
    if (item.dataKind == kDataText) return item.data.size;
    return textOfCell(table, item, scratch).size();
}

void TextExportProvider::writeTable(exports::AtomicFile* out) {
    const int cols = colCount();
    const int rows = rowCount();
    std::string scratch;
    // Column widths in characters: the longest text of each column; a merged
    // cell counts its text shared out over the columns it spans. The widths are
    // maxima, so the cells are visited row by row, in the order they are stored.
    std::vector<size_t> widths(static_cast<size_t>(cols), 0);
    for (int r = 0; r < rows && cols > 0; ++r) {
        const CacheItem* row = &cellAt(0, r);
        for (int c = 0; c < cols; ++c) {
            const CacheItem& cell = row[c];
            const size_t n = textSizeOfCell(*this, cell, scratch);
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

    // Lines are handed to the file in blocks of about 64 KB, copied into one
    // buffer that is allocated once and grows only for a longer line.
    constexpr size_t kFlushSize = size_t{1} << 16;
    const bool padded = separator_.empty();
    const size_t framing = beginString_.size() + endString_.size() + separator_.size() + 2;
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
            const std::string_view t = cell.dataKind == kDataText && !cell.hasCache
                                           ? dataOf(cell)
                                           : textOfCell(*this, cell, scratch);
            const size_t w = widths[static_cast<size_t>(c)];
            const size_t pad = padded && w > t.size() ? w - t.size() : 0;
            const size_t need = used + framing + t.size() + pad + 2;
            if (need > capacity) {
                const size_t grown = std::max(need, 2 * capacity);
                std::unique_ptr<char[]> larger(new char[grown]);
                std::memcpy(larger.get(), buffer.get(), used);
                buffer = std::move(larger);
                capacity = grown;
            }
            put(beginString_);
            put(t);
            put(endString_);
            if (padded) {
                std::memset(buffer.get() + used, ' ', pad + 2);
                used += pad + 2;
            } else if (c + 1 < cols) {
                put(separator_);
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

// Plain text output: character widths per column, then one padded or
// separated line per row, each ending in CR LF.
#include "export/writers/TextExportProvider.h"

#include <algorithm>
#include <vector>

namespace sqlc::writers {
namespace {
std::unique_ptr<exports::ExportProvider> create(const std::string& fileName) {
    return std::make_unique<TextExportProvider>(fileName);
}
}  // namespace

const exports::ProviderClass& TextExportProvider::providerClass() {
    static const exports::ProviderClass cls{kind(), description(), &create};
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

void TextExportProvider::writeTable(exports::AtomicFile* out) {
    const int cols = colCount();
    const int rows = rowCount();
    std::string scratch;
    std::vector<size_t> widths(static_cast<size_t>(cols), 0);
    for (int c = 0; c < cols; ++c) {
        size_t w = widths[static_cast<size_t>(c)];
        for (int r = 0; r < rows; ++r) {
            const CacheItem& cell = item(c, r);
            const size_t n = textOfCell(*this, cell, scratch).size();
            if (cell.merged) {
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
        widths[static_cast<size_t>(c)] = w;
    }

    std::string lines;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::string_view t = textOfCell(*this, item(c, r), scratch);
            lines += beginString_;
            lines += t;
            lines += endString_;
            if (c + 1 < cols) lines += separator_;
            if (separator_.empty()) {
                lines += "  ";
                const size_t w = widths[static_cast<size_t>(c)];
                if (w > t.size()) lines.append(w - t.size(), ' ');
            }
        }
        lines += "\r\n";
        // Lines are handed to the file in blocks; the file buffers them anyway.
        if (lines.size() >= 1 << 16 || r + 1 == rows) {
            if (out) out->write(lines);
            lines.clear();
        }
    }
}

}  // namespace sqlc::writers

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
        case 0: separator_ = text; break;
        case 1: beginString_ = text; break;
        case 2: endString_ = text; break;
        default: break;
    }
    ++delimiterCount_;
}

void TextExportProvider::save() {
    exports::AtomicFile file(diskFileName());
    writeTable(&file);
    file.commit();
}

static std::string textOfCell(const CellTableProvider& table, const CacheItem& item) {
    if (item.dataKind == kDataPicture) return {};
    return table.cellText(item);
}

void TextExportProvider::writeTable(exports::AtomicFile* out) {
    const int cols = colCount();
    const int rows = rowCount();
    std::vector<size_t> widths(static_cast<size_t>(cols), 0);
    for (int c = 0; c < cols; ++c) {
        size_t w = widths[static_cast<size_t>(c)];
        for (int r = 0; r < rows; ++r) {
            const CacheItem& cell = item(c, r);
            const size_t n = textOfCell(*this, cell).size();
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

    std::string line;
    for (int r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < cols; ++c) {
            const std::string t = textOfCell(*this, item(c, r));
            line += beginString_;
            line += t;
            line += endString_;
            if (c + 1 < cols) line += separator_;
            if (separator_.empty()) {
                line += "  ";
                const size_t w = widths[static_cast<size_t>(c)];
                if (w > t.size()) line.append(w - t.size(), ' ');
            }
        }
        line += "\r\n";
        if (out) out->write(line);
    }
}

}  // namespace sqlc::writers

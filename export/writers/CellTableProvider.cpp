// Cell matrix operations with their bounds checks; every check runs before
// anything changes.
#include "export/writers/CellTableProvider.h"

#include <algorithm>
#include <cstring>

#include "common/CodePage.h"
#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/writers/ValueText.h"

namespace sqlc::writers {

using exports::ExportCellStyle;
using exports::ExportDataError;
namespace messages = exports::messages;

namespace {

// Lowest byte first, whatever the host's order: 258 gives 02 01 00 00. readInt32 is the inverse,
// and the two must change together.
std::string int32Bytes(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

uint32_t readInt32(std::string_view data, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
        // higher bytes. The caller must make sure that four bytes follow at.
        v |= static_cast<uint32_t>(static_cast<unsigned char>(data[at + static_cast<size_t>(i)]))
             << (8 * i);
    }
    return v;
}

}  // namespace

// Takes a copy of the default style as the base style and gets the style cache that belongs to the
// disk file name. The matrix gets its cells from setTableSize, which has to come before any call
// that addresses a cell.
CellTableProvider::CellTableProvider(const std::string& fileName,
                                     const exports::ExportEnvironment& environment)
    : ExportProviderBase(fileName, environment),
      baseStyle_(environment.defaultStyle()),
      styles_(environment.styleCaches().forFile(diskFileName(), environment.defaultStyle())) {}

CellTableProvider::~CellTableProvider() {
    cells_.clear();
    data_.clear();
}

// Call this only after a bounds check has failed: it tests the column and otherwise blames the row
// without looking at it. When both are out of range, the column is reported.
void CellTableProvider::throwOutOfBounds(int col, int row) const {
    if (col < 0 || col >= colCount_) {
        throw ExportDataError(messages::withIndex(messages::kColumnOutOfBounds, col));
    }
    throw ExportDataError(messages::withIndex(messages::kRowOutOfBounds, row));
}

// Cells lie row by row: with 5 columns, column 2 of row 3 is cell 3 * 5 + 2 = 17. There is no
// check here, so callers run checkCell first; item() is the checked way in.
CacheItem& CellTableProvider::itemAt(int col, int row) {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) +
                  static_cast<size_t>(col)];
}

const CacheItem& CellTableProvider::item(int col, int row) const {
    checkCell(col, row);
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) +
                  static_cast<size_t>(col)];
}

const ExportCellStyle& CellTableProvider::styleOf(const CacheItem& item) const {
    // The base style is looked up at the time of the call, so a later setBaseStyle also changes
    // cells that have no style of their own.
    return item.styleIndex < 0 ? baseStyle_ : styles_->item(item.styleIndex);
}

std::optional<ExportCellStyle> CellTableProvider::cellStyle(int col, int row) {
    return styleOf(item(col, row));
}

int CellTableProvider::addStyle(ExportCellStyle& style) { return styles_->add(style); }

void CellTableProvider::putData(int col, int row, CellDataKind kind, std::string_view bytes) {
    checkCell(col, row);
    CacheItem& cell = itemAt(col, row);
    cell.dataKind = kind;
    // Replacing a value does not reclaim the old bytes; they stay in the arena until setTableSize
    // clears it. Empty input stores nothing and gives a reference of size 0, so the cell has a
    // kind but no data.
    cell.data = data_.store(bytes);
}

void CellTableProvider::putFloat(int col, int row, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes =
        int32Bytes(static_cast<uint32_t>(bits)) + int32Bytes(static_cast<uint32_t>(bits >> 32));
    putData(col, row, kDataFloat, std::move(bytes));
}

void CellTableProvider::putInteger(int col, int row, int32_t value) {
    putData(col, row, kDataInteger, int32Bytes(static_cast<uint32_t>(value)));
}

void CellTableProvider::putText(int col, int row, const std::string& text) {
    putData(col, row, kDataText, text);
}

void CellTableProvider::putWideText(int col, int row, const std::u16string& text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    putData(col, row, kDataWideText, std::move(bytes));
}

void CellTableProvider::applyStyleIndex(int col, int row, int styleIndex) {
    checkCell(col, row);
    // Only the upper end is tested: a negative index is accepted and selects the base style.
    if (styleIndex >= styles_->count()) {
        throw ExportDataError(messages::withIndex(messages::kInvalidStyleIndex, styleIndex));
    }
    itemAt(col, row).styleIndex = styleIndex;
}

void CellTableProvider::applyStyle(int col, int row, ExportCellStyle& style) {
    // Checked before addStyle, so that a bad position does not leave an unused style in the cache.
    checkCell(col, row);
    itemAt(col, row).styleIndex = addStyle(style);
}

void CellTableProvider::mergeCells(int col, int row, int rowSpan, int colSpan) {
    checkCell(col, row);
    // Cuts the area at the table's edge and raises spans below 1 to 1: in a table of 5 columns, a
    // colSpan of 4 from column 3 becomes 2. Note that the parameters name rowSpan before colSpan.
    colSpan = std::max(1, std::min(colSpan, colCount_ - col));
    rowSpan = std::max(1, std::min(rowSpan, rowCount_ - row));
    for (int c = col; c < col + colSpan; ++c) {
        for (int r = row; r < row + rowSpan; ++r) itemAt(c, r).covered = true;
    }
    // Has to follow the loop, which marked this cell as covered along with the rest. The spans are
    // kept in the top-left cell only.
    CacheItem& topLeft = itemAt(col, row);
    topLeft.covered = false;
    topLeft.merged = true;
    topLeft.colSpan = colSpan;
    topLeft.rowSpan = rowSpan;
}

void CellTableProvider::applyStyleToArea(int col, int row, int rowSpan, int colSpan,
                                         int styleIndex) {
    // Only the top-left cell receives the style. This call also checks the position and the index,
    // so an error leaves the area unmerged. The class name in front makes it run this very
    // version, even for an object of a derived class.
    CellTableProvider::applyStyleIndex(col, row, styleIndex);
    if (rowSpan == 1 && colSpan == 1) {
        // A single cell: what mergeCells does for it, without checking the cell again.
        CacheItem& cell = itemAt(col, row);
        cell.covered = false;
        cell.merged = true;
        cell.colSpan = 1;
        cell.rowSpan = 1;
        return;
    }
    mergeCells(col, row, rowSpan, colSpan);
}

void CellTableProvider::putValue(int col, int row, const common::Value& value) {
    // putData checks again, but checking here reports a bad position before the value is converted
    // to text.
    checkCell(col, row);
    putText(col, row, valueToText(value, environment().decimalSeparator()));
}

void CellTableProvider::setColWidth(int col, int width) {
    if (col < 0 || col >= colCount_) {
        throw ExportDataError(messages::withIndex(messages::kColumnOutOfBounds, col));
    }
    if (width < 0) throw ExportDataError(std::string(messages::kIllegalColumnWidth));
    // 0 is allowed and is also the width that setTableSize gives to every column.
    colWidths_[static_cast<size_t>(col)] = width;
}

void CellTableProvider::setBaseStyle(const ExportCellStyle& style) { baseStyle_ = style; }

void CellTableProvider::setTableSize(int colCount, int rowCount, bool gridLines) {
    if (colCount < 1 || rowCount < 1) {
        throw ExportDataError(std::string(messages::kInvalidTableSize));
    }
    // Emptied before the resize, because resize alone would keep old cells, and with them
    // references into the arena cleared on the next line. Earlier contents, spans and column
    // widths are thus lost, while the style cache stays as it is.
    cells_.clear();
    data_.clear();
    cells_.resize(static_cast<size_t>(colCount) * static_cast<size_t>(rowCount));
    colCount_ = colCount;
    rowCount_ = rowCount;
    colWidths_.assign(static_cast<size_t>(colCount), 0);
    // Overwrites the border widths of the base style. A setBaseStyle after this call replaces them
    // again, so the order of the two calls decides whether gridLines has an effect.
    for (exports::ExportBorder& b : baseStyle_.borders) b.width = gridLines ? 1 : 0;
}

std::string CellTableProvider::cellText(const CacheItem& item) const {
    // A cell with a nested table yields no text, even if it also holds data.
    if (item.hasCache || !item.hasData()) return {};
    const std::string_view data = dataOf(item);
    switch (item.dataKind) {
        case kDataText:
            return std::string(data);
        case kDataWideText: {
            std::u16string wide;
            wide.reserve(data.size() / 2);
            // Takes two bytes at a time, low byte first as putWideText stored them, and stops
            // before an odd last byte.
            for (size_t i = 0; i + 1 < data.size(); i += 2) {
                wide += static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                              (static_cast<unsigned char>(data[i + 1]) << 8));
            }
            return common::utf16ToUtf8(wide);
        }
        case kDataFloat: {
            const uint64_t bits =
                readInt32(data, 0) | (static_cast<uint64_t>(readInt32(data, 4)) << 32);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return formatGeneral(value, environment().decimalSeparator());
        }
        case kDataInteger:
            // The cast restores the sign: FF FF FF FF reads as 4294967295 and gives "-1".
            return std::to_string(static_cast<int32_t>(readInt32(data, 0)));
        default:
            return {};
    }
}

}  // namespace sqlc::writers

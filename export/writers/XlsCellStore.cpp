// Compact cell store of the workbook writer.
#include "export/writers/XlsCellStore.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "export/writers/BiffByteWriter.h"
#include "export/writers/BiffStreamWriter.h"

namespace sqlc::writers {

// Holds a worksheet's cells in memory and turns them into workbook records. Each cell has a kind,
// a format index and a 64-bit payload: the value itself, a string index, or the offset of label
// bytes kept in separate blocks. reset() sizes the table before the setters fill it; body() then
// builds one record and write() sends them all, column by column. streamSize() foretells the
// length of that output, so its sizes must change together with the record bodies. Number formats
// come from the writer's own list, except for the fixed indexes 14 and 7.
uint16_t xlsNumberFormat(XlsFormatClass formatClass) {
    switch (formatClass) {
        case XlsFormatClass::DateTime:
            return kXlsOwnFormats[0].index;
        case XlsFormatClass::DateTimeFraction:
            return kXlsOwnFormats[1].index;
        case XlsFormatClass::Date:
            return 14;
        case XlsFormatClass::Time:
            return kXlsOwnFormats[2].index;
        case XlsFormatClass::TimeFraction:
            return kXlsOwnFormats[3].index;
        case XlsFormatClass::Currency:
            return 7;
        case XlsFormatClass::None:
            break;
    }
    return 0;
}

void XlsCellStore::reset(int colCount, int rowCount, uint16_t blankXf) {
    cols_ = std::max(colCount, 0);
    rows_ = std::max(rowCount, 0);
    Cell blank;
    blank.xf = blankXf;
    // The factors are widened before multiplying, so a large table does not overflow int.
    cells_.assign(size_t(cols_) * size_t(rows_), blank);
    // assign() keeps the capacity of an earlier, larger table; this asks for it to be given back.
    cells_.shrink_to_fit();
    blocks_.clear();
    // A "full" block makes the first storeTail() allocate one; otherwise it would compute an
    // offset from an empty list.
    used_ = kBlockSize;
}

void XlsCellStore::setNumber(int col, int row, double value) {
    Cell& c = at(col, row);
    c.kind = Kind::Number;
    // The bit pattern is stored unchanged and body() casts it back, so no precision is lost. The
    // setters leave the cell's format index alone.
    c.payload = std::bit_cast<uint64_t>(value);
}

void XlsCellStore::setBool(int col, int row, bool value) {
    Cell& c = at(col, row);
    c.kind = Kind::Bool;
    c.payload = value ? 1 : 0;
}

void XlsCellStore::setError(int col, int row, uint8_t code) {
    Cell& c = at(col, row);
    c.kind = Kind::Error;
    c.payload = code;
}

void XlsCellStore::setLabelSst(int col, int row, uint32_t index) {
    Cell& c = at(col, row);
    c.kind = Kind::LabelSst;
    c.payload = index;
}

void XlsCellStore::setLabel8(int col, int row, std::string_view text) {
    // The cut keeps the text within the local buffer. The tail is a two-byte count, a zero flag
    // and one byte per character, so "abc" takes 6 bytes.
    const std::string_view cut = text.substr(0, 255);
    uint8_t tail[3 + 255];
    BiffByteWriter::storeU16(tail, static_cast<uint32_t>(cut.size()));
    tail[2] = 0;
    std::memcpy(tail + 3, cut.data(), cut.size());
    Cell& c = at(col, row);
    c.payload = storeTail({tail, 3 + cut.size()});
    c.kind = Kind::Label;
}

void XlsCellStore::setLabel16(int col, int row, std::u16string_view text) {
    // Two bytes per unit: 127 units fill the 254 text bytes of the buffer. The flag of 1 tells
    // tail() to double the count.
    const std::u16string_view cut = text.substr(0, 127);
    uint8_t tail[3 + 254];
    BiffByteWriter::storeU16(tail, static_cast<uint32_t>(cut.size()));
    tail[2] = 1;
    for (size_t i = 0; i < cut.size(); ++i) BiffByteWriter::storeU16(tail + 3 + 2 * i, cut[i]);
    Cell& c = at(col, row);
    c.payload = storeTail({tail, 3 + 2 * cut.size()});
    c.kind = Kind::Label;
}

// A tail never crosses a block boundary; if it does not fit, the rest of the block stays unused.
// Blocks do not move when the list grows, so spans from tail() stay valid until reset(). With
// three blocks and 40 bytes used in the last, the offset is 2 * kBlockSize + 40.
uint64_t XlsCellStore::storeTail(std::span<const uint8_t> bytes) {
    if (used_ + bytes.size() > kBlockSize) {
        blocks_.push_back(std::make_unique<uint8_t[]>(kBlockSize));
        used_ = 0;
    }
    const uint64_t offset = uint64_t(blocks_.size() - 1) * kBlockSize + used_;
    std::memcpy(blocks_.back().get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return offset;
}

std::span<const uint8_t> XlsCellStore::tail(uint64_t offset) const {
    const uint8_t* p = blocks_[offset / kBlockSize].get() + offset % kBlockSize;
    const size_t count = BiffByteWriter::loadU16(p);
    // The length is read from the stored bytes: a count of 5 with flag 1 gives 3 + 10 = 13.
    return {p, 3 + count * (p[2] ? 2 : 1)};
}

uint64_t XlsCellStore::streamSize() const {
    uint64_t size = 0;
    for (const Cell& c : cells_) {
        switch (c.kind) {
            case Kind::Blank:
                // Each record has a 4-byte header, and each body begins with 6 bytes for row,
                // column and format. A number adds 8 for the double; the label "abc" comes to 4 +
                // 6 + 6 = 16.
                size += 4 + 6;
                break;
            case Kind::Number:
                size += 4 + 14;
                break;
            case Kind::Bool:
            case Kind::Error:
                size += 4 + 8;
                break;
            case Kind::LabelSst:
                size += 4 + 10;
                break;
            case Kind::Label:
                size += 4 + 6 + tail(c.payload).size();
                break;
        }
    }
    return size;
}

BiffCellBody XlsCellStore::body(const Cell& c, uint16_t row, uint16_t col, uint16_t* id) const {
    // Bool and Error share a record id but need separate kinds, as their payloads are encoded
    // differently. Blank leaves the switch and sets its id below.
    switch (c.kind) {
        case Kind::Number:
            *id = BiffRecords::kNumber;
            return BiffRecords::number(row, col, c.xf, std::bit_cast<double>(c.payload));
        case Kind::Bool:
            *id = BiffRecords::kBoolErr;
            return BiffRecords::boolErr(row, col, c.xf, c.payload != 0);
        case Kind::Error:
            *id = BiffRecords::kBoolErr;
            return BiffRecords::errorCell(row, col, c.xf, static_cast<uint8_t>(c.payload));
        case Kind::LabelSst:
            *id = BiffRecords::kLabelSst;
            return BiffRecords::labelSst(row, col, c.xf, static_cast<uint32_t>(c.payload));
        case Kind::Label:
            *id = BiffRecords::kLabel;
            return BiffRecords::labelRaw(row, col, c.xf, tail(c.payload));
        case Kind::Blank:
            break;
    }
    *id = BiffRecords::kBlank;
    return BiffRecords::blank(row, col, c.xf);
}

BiffCellBody XlsCellStore::body(int col, int row, uint16_t* id) const {
    return body(at(col, row), static_cast<uint16_t>(row), static_cast<uint16_t>(col), id);
}

void XlsCellStore::write(BiffStreamWriter& out) const {
    size_t i = 0;
    for (int col = 0; col < cols_; ++col) {
        // The running index relies on cells_ holding one column's rows after another. Blank cells
        // are written too, which carries their format into the file.
        for (int row = 0; row < rows_; ++row, ++i) {
            uint16_t id = 0;
            const BiffCellBody b =
                body(cells_[i], static_cast<uint16_t>(row), static_cast<uint16_t>(col), &id);
            out.record(id, b);
        }
    }
}

}  // namespace sqlc::writers

// Bodies of the BIFF8 records written by the workbook writer.
#include "export/writers/BiffRecords.h"

#include <algorithm>
#include <bit>

#include "export/writers/BiffByteWriter.h"

namespace sqlc::writers {
namespace {

// Builds a cell body in place: row, column, XF, then the value bytes.
class CellBuilder {
  public:
    // These six bytes open every cell body, so the value bytes that follow start at offset 6.
    CellBuilder(uint16_t row, uint16_t col, uint16_t xf) {
        u16(row);
        u16(col);
        u16(xf);
    }
    CellBuilder& u8(uint8_t v) {
        body_.bytes[body_.size++] = v;
        return *this;
    }
    CellBuilder& u16(uint32_t v) {
        // Writes at the current end and then moves it. The builder does not compare size with
        // kCapacity, so the functions that use it must bound what they append.
        BiffByteWriter::storeU16(body_.bytes.data() + body_.size, v);
        body_.size += 2;
        return *this;
    }
    CellBuilder& u32(uint32_t v) {
        BiffByteWriter::storeU32(body_.bytes.data() + body_.size, v);
        body_.size += 4;
        return *this;
    }
    CellBuilder& f64(double v) {
        BiffByteWriter::storeU64(body_.bytes.data() + body_.size, std::bit_cast<uint64_t>(v));
        body_.size += 8;
        return *this;
    }
    CellBuilder& raw(std::span<const uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), body_.bytes.data() + body_.size);
        body_.size += static_cast<uint16_t>(bytes.size());
        return *this;
    }
    BiffCellBody done() const { return body_; }

  private:
    // The array starts uninitialised; only the bytes below size have a meaning, and span() exposes
    // no others.
    BiffCellBody body_;
};

}  // namespace

BiffRecords::Body BiffRecords::bof(uint16_t type) {
    BiffByteWriter w(16);
    // Four 16-bit and two 32-bit fields make the 16 bytes reserved. 0x0600 is the BIFF8 version;
    // type tells the globals substream from a worksheet.
    w.u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    return w.take();
}

BiffRecords::Body BiffRecords::tabId() {
    BiffByteWriter w(2);
    w.u16(0);
    return w.take();
}

BiffRecords::Body BiffRecords::window1() {
    BiffByteWriter w(18);
    w.u16(480).u16(105).u16(17100).u16(9855).u16(0x0038).u16(0).u16(0).u16(1).u16(600);
    return w.take();
}

// The height is in twentieths of a point: 200 is 10 points.
BiffRecords::Body BiffRecords::defaultFont() { return font(200, 0, 0x7FFF, 400, 0, 0, u"Arial"); }

BiffRecords::Body BiffRecords::font(uint16_t height, uint16_t flags, uint16_t colour,
                                    uint16_t weight, uint8_t underline, uint8_t charset,
                                    std::u16string_view name) {
    // The character count is stored in one byte, so the name is cut to 255 UTF-16 units; a longer
    // one would make the count disagree with the characters after it.
    const std::u16string_view cut = name.substr(0, 255);
    BiffByteWriter w(16 + 2 * cut.size());
    w.u16(height).u16(flags).u16(colour).u16(weight).u16(0);
    w.u8(underline).u8(0).u8(charset).u8(0);
    // The 1 after the count marks 16-bit characters. For "Arial" the body has 16 + 2 * 5 = 26
    // bytes.
    w.u8(static_cast<uint8_t>(cut.size())).u8(1).utf16(cut);
    return w.take();
}

BiffRecords::Body BiffRecords::xf(uint16_t font, uint16_t format, uint16_t type, uint16_t alignment,
                                  uint16_t attributes, uint32_t borders, uint32_t borderColours,
                                  uint16_t fill) {
    BiffByteWriter w(20);
    w.u16(font)
        .u16(format)
        .u16(type)
        .u16(alignment)
        .u16(attributes)
        .u32(borders)
        .u32(borderColours)
        .u16(fill);
    return w.take();
}

// Starts from the values of a style XF and changes what differs by index: 1 and 2 take font 1, 3
// and 4 take font 2, and 5 to 14 keep the defaults. Since the XFs are referred to by position,
// they must be written in index order.
BiffRecords::Body BiffRecords::fixedXf(int index) {
    uint16_t font = 0, format = 0, type = 0xFFF5, attributes = 0xF400;
    if (index == 0)
        attributes = 0x0000;
    else if (index <= 2)
        font = 1;
    else if (index <= 4)
        font = 2;
    else if (index == 15) {
        // The one cell XF of the set, the others being style XFs; colInfo names it as the format
        // of its column.
        type = 0x0001;
        attributes = 0x0000;
    } else if (index == 16) {
        font = 1;
        format = 43;
        attributes = 0xF800;
    }
    return xf(font, format, type, 0x0020, attributes, 0, 0, 0x20C0);
}

BiffRecords::Body BiffRecords::palette(std::span<const uint32_t> colours) {
    BiffByteWriter w(2 + 4 * colours.size());
    w.u16(static_cast<uint32_t>(colours.size()));
    // The lowest byte of the colour goes first and the fourth byte is always 0: 0x00FF8000 becomes
    // 00 80 FF 00.
    for (uint32_t c : colours) w.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF).u8(0);
    return w.take();
}

BiffRecords::Body BiffRecords::format(uint16_t index, std::string_view code) {
    BiffByteWriter w(5 + code.size());
    // The count takes two bytes here, unlike in font and boundSheet; the 0 after it marks 8-bit
    // characters, which is why the code must be ASCII.
    w.u16(index).u16(static_cast<uint32_t>(code.size())).u8(0).chars8(code);
    return w.take();
}

BiffRecords::Body BiffRecords::style(uint16_t xf, uint8_t builtIn) {
    BiffByteWriter w(4);
    // xf is written as passed, so any flag bits the record needs in that field must already be set
    // by the caller.
    w.u16(xf).u8(builtIn).u8(0xFF);
    return w.take();
}

// position is the offset of the sheet's BOF record in the workbook stream. The body's length
// depends on the name alone, so the sizes of these records can be added up before the positions
// are known.
BiffRecords::Body BiffRecords::boundSheet(uint32_t position, std::u16string_view name) {
    BiffByteWriter w(8 + 2 * name.size());
    w.u32(position).u16(0x0000).u8(static_cast<uint8_t>(name.size())).u8(1).utf16(name);
    return w.take();
}

BiffRecords::Body BiffRecords::supBook() {
    BiffByteWriter w(4);
    // One sheet, and 0x0401 in place of a file name: the entry stands for this workbook itself.
    w.u16(1).u16(0x0401);
    return w.take();
}

BiffRecords::Body BiffRecords::externSheet() {
    BiffByteWriter w(8);
    // One reference: entry 0 of the supBook records, from sheet 0 to sheet 0.
    w.u16(1).u16(0).u16(0).u16(0);
    return w.take();
}

// The record is its header alone, four bytes in the stream.
BiffRecords::Body BiffRecords::eof() { return {}; }

BiffRecords::Body BiffRecords::dimensions(uint32_t rowCount, uint16_t colCount) {
    BiffByteWriter w(14);
    // The record holds the first row and column used and one past the last, so plain counts fit:
    // 10 rows are stored as 0 and 10.
    w.u32(0).u32(rowCount).u16(0).u16(colCount).u16(0);
    return w.take();
}

BiffRecords::Body BiffRecords::window2(bool gridLines) {
    BiffByteWriter w(18);
    // The two values differ only in bit 0x0002, which shows the grid lines.
    w.u16(gridLines ? 0x06B6 : 0x06B4).u16(0).u16(0).u32(64).u16(0).u16(0).u32(0);
    return w.take();
}

BiffRecords::Body BiffRecords::colInfo(uint16_t col, uint16_t width) {
    BiffByteWriter w(11);
    // First and last column are the same, so each record covers a single column. The width counts
    // 1/256 of a character, and 15 is the cell XF made by fixedXf.
    w.u16(col).u16(col).u16(width).u16(15).u16(0).u8(0);
    return w.take();
}

// Pass at most kRangesPerMergedCells ranges: 2 + 8 * 1024 = 8194 bytes, which stays below the 8224
// bytes a BIFF8 record body may have.
BiffRecords::Body BiffRecords::mergedCells(std::span<const BiffRange> ranges) {
    BiffByteWriter w(2 + 8 * ranges.size());
    w.u16(static_cast<uint32_t>(ranges.size()));
    for (const BiffRange& r : ranges)
        w.u16(r.firstRow).u16(r.lastRow).u16(r.firstCol).u16(r.lastCol);
    return w.take();
}

BiffCellBody BiffRecords::blank(uint16_t row, uint16_t col, uint16_t xf) {
    return CellBuilder(row, col, xf).done();
}

BiffCellBody BiffRecords::number(uint16_t row, uint16_t col, uint16_t xf, double value) {
    return CellBuilder(row, col, xf).f64(value).done();
}

BiffCellBody BiffRecords::boolErr(uint16_t row, uint16_t col, uint16_t xf, bool value) {
    // The second byte says what the first one is: 0 for a boolean, 1 for an error code as in
    // errorCell. Both functions make the body of a BOOLERR record.
    return CellBuilder(row, col, xf).u8(value ? 1 : 0).u8(0).done();
}

BiffCellBody BiffRecords::errorCell(uint16_t row, uint16_t col, uint16_t xf, uint8_t code) {
    return CellBuilder(row, col, xf).u8(code).u8(1).done();
}

BiffCellBody BiffRecords::labelSst(uint16_t row, uint16_t col, uint16_t xf, uint32_t index) {
    return CellBuilder(row, col, xf).u32(index).done();
}

BiffCellBody BiffRecords::label8(uint16_t row, uint16_t col, uint16_t xf, std::string_view text) {
    // With 255 characters the body has 6 + 3 + 255 = 264 bytes, exactly kCapacity.
    const std::string_view cut = text.substr(0, 255);
    CellBuilder b(row, col, xf);
    b.u16(static_cast<uint32_t>(cut.size())).u8(0);
    b.raw({reinterpret_cast<const uint8_t*>(cut.data()), cut.size()});
    return b.done();
}

BiffCellBody BiffRecords::label16(uint16_t row, uint16_t col, uint16_t xf,
                                  std::u16string_view text) {
    // 127 units give 6 + 3 + 254 = 263 bytes; one more would need 265 and run past the array.
    const std::u16string_view cut = text.substr(0, 127);
    CellBuilder b(row, col, xf);
    b.u16(static_cast<uint32_t>(cut.size())).u8(1);
    for (char16_t c : cut) b.u16(c);
    return b.done();
}

BiffCellBody BiffRecords::labelRaw(uint16_t row, uint16_t col, uint16_t xf,
                                   std::span<const uint8_t> tail) {
    // The tail brings its own count and flags byte, so it follows the XF directly. Its limit is
    // 264 - 6 = 258 bytes, the size of the longest tail label8 makes.
    return CellBuilder(row, col, xf)
        .raw(tail.first(std::min<size_t>(tail.size(), BiffCellBody::kCapacity - 6)))
        .done();
}

}  // namespace sqlc::writers

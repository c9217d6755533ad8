// One function per BIFF8 record of the workbook, each returning the record's
// body (the data after the id and length); BiffStreamWriter adds the header.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sqlc::writers {

// The body of a cell record, held inline: LABEL, the longest, has at most
// 6 + 3 + 255 bytes.
struct BiffCellBody {
    static constexpr size_t kCapacity = 264;
    std::array<uint8_t, kCapacity> bytes;
    uint16_t size = 0;
    std::span<const uint8_t> span() const { return {bytes.data(), size}; }
};

// A merged range: rows and columns inclusive.
struct BiffRange {
    uint16_t firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
};

class BiffRecords {
  public:
    using Body = std::vector<uint8_t>;

    // Record ids.
    static constexpr uint16_t kBof = 0x0809;
    static constexpr uint16_t kEof = 0x000A;
    static constexpr uint16_t kTabId = 0x013D;
    static constexpr uint16_t kWindow1 = 0x003D;
    static constexpr uint16_t kFont = 0x0031;
    static constexpr uint16_t kXf = 0x00E0;
    static constexpr uint16_t kFormat = 0x041E;
    static constexpr uint16_t kPalette = 0x0092;
    static constexpr uint16_t kStyle = 0x0293;
    static constexpr uint16_t kBoundSheet = 0x0085;
    static constexpr uint16_t kSst = 0x00FC;
    static constexpr uint16_t kContinue = 0x003C;
    static constexpr uint16_t kExtSst = 0x00FF;
    static constexpr uint16_t kSupBook = 0x01AE;
    static constexpr uint16_t kExternSheet = 0x0017;
    static constexpr uint16_t kDimensions = 0x0200;
    static constexpr uint16_t kWindow2 = 0x023E;
    static constexpr uint16_t kColInfo = 0x007D;
    static constexpr uint16_t kRow = 0x0208;
    static constexpr uint16_t kMergedCells = 0x00E5;
    static constexpr uint16_t kBlank = 0x0201;
    static constexpr uint16_t kNumber = 0x0203;
    static constexpr uint16_t kLabel = 0x0204;
    static constexpr uint16_t kBoolErr = 0x0205;
    static constexpr uint16_t kLabelSst = 0x00FD;

    // BOF substream types.
    static constexpr uint16_t kGlobals = 0x0005;
    static constexpr uint16_t kWorksheet = 0x0010;

    // Ranges per MERGEDCELLS record.
    static constexpr size_t kRangesPerMergedCells = 1024;
    // Error code of a BOOLERR cell that holds #NUM!.
    static constexpr uint8_t kErrorNum = 0x24;

    static Body bof(uint16_t type);
    static Body tabId();
    static Body window1();
    // One of the five fixed fonts: Arial 10, automatic colour.
    static Body defaultFont();
    static Body font(uint16_t height, uint16_t flags, uint16_t colour, uint16_t weight,
                     uint8_t underline, uint8_t charset, std::u16string_view name);
    // A number format of the workbook's own: its index (164 and up) and its
    // code in ASCII.
    static Body format(uint16_t index, std::string_view code);
    // XF fields as they lie in the record: bytes 6-7 (alignment, rotation),
    // bytes 8-9 (indent/merge, attribute groups), 10-13, 14-17 (borders and
    // pattern) and 18-19 (fill colours).
    static Body xf(uint16_t font, uint16_t format, uint16_t type, uint16_t alignment,
                   uint16_t attributes, uint32_t borders, uint32_t borderColours, uint16_t fill);
    // Fixed XF record 0..16.
    static Body fixedXf(int index);
    static Body palette(std::span<const uint32_t> colours);
    static Body style(uint16_t xf, uint8_t builtIn);
    static Body boundSheet(uint32_t position, std::u16string_view name);
    static Body supBook();
    static Body externSheet();
    static Body eof();

    static Body dimensions(uint32_t rowCount, uint16_t colCount);
    static Body window2(bool gridLines);
    static Body colInfo(uint16_t col, uint16_t width);
    static Body mergedCells(std::span<const BiffRange> ranges);

    static BiffCellBody blank(uint16_t row, uint16_t col, uint16_t xf);
    static BiffCellBody number(uint16_t row, uint16_t col, uint16_t xf, double value);
    static BiffCellBody boolErr(uint16_t row, uint16_t col, uint16_t xf, bool value);
    static BiffCellBody errorCell(uint16_t row, uint16_t col, uint16_t xf, uint8_t code);
    static BiffCellBody labelSst(uint16_t row, uint16_t col, uint16_t xf, uint32_t index);
    // LABEL with 8-bit characters (at most 255).
    static BiffCellBody label8(uint16_t row, uint16_t col, uint16_t xf, std::string_view text);
    // LABEL with UTF-16 characters (at most 127).
    static BiffCellBody label16(uint16_t row, uint16_t col, uint16_t xf, std::u16string_view text);
    // LABEL from its stored tail: character count, flags byte, characters.
    static BiffCellBody labelRaw(uint16_t row, uint16_t col, uint16_t xf,
                                 std::span<const uint8_t> tail);
};

}  // namespace sqlc::writers

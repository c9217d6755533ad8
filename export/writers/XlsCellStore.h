// The cells of the worksheet, column by column: one 16-byte entry per cell in
// one contiguous array, with the characters of LABEL cells in large shared
// blocks. Each entry yields its finished BIFF8 cell record when written.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "export/writers/BiffRecords.h"

namespace sqlc::writers {

// Number format class of a cell, set with a date/time or currency value. The
// classes with a fraction are for values with a fraction of a second.
enum class XlsFormatClass : uint8_t {
    None = 0,
    DateTime = 1,
    Date = 2,
    Time = 3,
    Currency = 4,
    DateTimeFraction = 5,
    TimeFraction = 6,
};

// The workbook's own number formats: times in the 24-hour form with seconds,
// as the grid shows them, and 1/10,000 s when the value has a fraction.
struct XlsOwnFormat {
    uint16_t index;
    const char* code;
};
inline constexpr XlsOwnFormat kXlsOwnFormats[] = {
    {164, "dd\\.mm\\.yyyy hh:mm:ss"},
    {165, "dd\\.mm\\.yyyy hh:mm:ss.0000"},
    {166, "hh:mm:ss"},
    {167, "hh:mm:ss.0000"},
};

// Number format of a class: 164, 165, 14, 166, 167, 7 or 0 (14, 7 and 0 are
// built in: the locale's short date, currency, general).
uint16_t xlsNumberFormat(XlsFormatClass formatClass);

class XlsCellStore {
  public:
    enum class Kind : uint8_t { Blank, Number, Bool, Error, Label, LabelSst };

    struct Cell {
        uint64_t payload = 0;  // number bits, Boolean, error code, SST index or label offset
        uint32_t style = 0;    // style cache index
        uint16_t xf = 0;
        Kind kind = Kind::Blank;
        uint8_t flags = 0;  // bit 0 merged, bits 1-3 format class
    };
    static_assert(sizeof(Cell) == 16);

    // Creates colCount × rowCount blank cells with XF blankXf.
    void reset(int colCount, int rowCount, uint16_t blankXf);
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    bool contains(int col, int row) const {
        return col >= 0 && row >= 0 && col < cols_ && row < rows_;
    }

    Cell& at(int col, int row) { return cells_[size_t(col) * size_t(rows_) + size_t(row)]; }
    const Cell& at(int col, int row) const {
        return cells_[size_t(col) * size_t(rows_) + size_t(row)];
    }

    static bool merged(const Cell& c) { return (c.flags & 1) != 0; }
    static void setMerged(Cell& c) { c.flags |= 1; }
    static XlsFormatClass formatClass(const Cell& c) {
        return static_cast<XlsFormatClass>((c.flags >> 1) & 7);
    }
    static void setFormatClass(Cell& c, XlsFormatClass f) {
        c.flags = static_cast<uint8_t>((c.flags & ~0x0E) | (static_cast<uint8_t>(f) << 1));
    }

    // Value setters keep the cell's XF, style, merged mark and format class.
    void setNumber(int col, int row, double value);
    void setBool(int col, int row, bool value);
    void setError(int col, int row, uint8_t code);
    void setLabelSst(int col, int row, uint32_t index);
    // LABEL with 8-bit characters (at most 255 kept).
    void setLabel8(int col, int row, std::string_view text);
    // LABEL with UTF-16 characters (at most 127 kept).
    void setLabel16(int col, int row, std::u16string_view text);

    // Bytes the cell records take in the stream (headers included).
    uint64_t streamSize() const;
    // Writes every cell record in store order: column by column, row by row.
    void write(class BiffStreamWriter& out) const;
    // The finished record body of a cell and its record id.
    BiffCellBody body(int col, int row, uint16_t* id) const;

  private:
    static constexpr size_t kBlockSize = 1 << 20;
    // Stores a LABEL tail (count, flags, characters) and returns its offset.
    uint64_t storeTail(std::span<const uint8_t> tail);
    std::span<const uint8_t> tail(uint64_t offset) const;
    BiffCellBody body(const Cell& c, uint16_t row, uint16_t col, uint16_t* id) const;

    int cols_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    size_t used_ = kBlockSize;  // bytes used in the last block
};

}  // namespace sqlc::writers

// The Excel workbook writer: cells, styles, fonts, XF records and shared
// strings collected as the producer fills the table, written by save() as
// container prefix, workbook globals and worksheet in one forward pass.
#include "export/writers/XlsExportProvider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <streambuf>

#include "export/AtomicFile.h"
#include "common/CodePage.h"
#include "common/SerialDate.h"
#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/StyleCache.h"
#include "export/writers/BiffStreamWriter.h"
#include "export/writers/CompoundDocWriter.h"
#include "export/writers/WorksheetName.h"
#include "export/writers/ValueText.h"

namespace sqlc::writers {
namespace {

// Thrown by checkCell while colCount_ is still -1, that is, before the first setTableSize.
constexpr const char* kInvalidCellDimension = "Invalid cell dimension";
// Serves two failures: a second call of save(), and a stream whose length differs from the size
// computed beforehand.
const std::string kWriteError(exports::messages::kWorkbookWriteError);

// An output stream buffer that hands every byte to the temporary file.
class AtomicFileBuf : public std::streambuf {
  public:
    // Keeps a reference, so the file must outlive the buffer. No put area is set up, so nothing
    // waits here for a flush.
    explicit AtomicFileBuf(exports::AtomicFile& file) : file_(file) {}

  protected:
    // Reports the full count, so a failed write can reach the caller only as an exception from the
    // file.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        file_.write(std::string_view(s, static_cast<size_t>(n)));
        return n;
    }
    // Single characters arrive here because there is no put area. not_eof turns an eof argument
    // into another value, since returning eof would signal failure to the stream.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char ch = traits_type::to_char_type(c);
            file_.write(std::string_view(&ch, 1));
        }
        return traits_type::not_eof(c);
    }

  private:
    exports::AtomicFile& file_;
};

// Line breaks inside a cell are a bare line feed, so "a\r\nb" is stored as "a\nb".
std::string withoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r') out.push_back(c);
    }
    return out;
}

// The cast matters where char is signed: byte 0xE9 would compare as -23 and pass for ASCII.
bool hasHighBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 127; });
}

// The negated test also sends NaN to 0, which v <= 0 would let through. hi must not exceed 65535,
// or the cast could overflow.
uint16_t clampU16(double v, double hi) {
    if (!(v > 0)) return 0;
    return static_cast<uint16_t>(std::min(v, hi));
}

// Line style and colour index of one border of an XF.
struct BorderLine {
    uint32_t style = 0;
    uint32_t colour = 0;
};

// Widths 1 and 2 become the thin and medium line, 3 and above the thick one (5). An omitted border
// returns before the palette is asked for its colour. The mask keeps the index within the seven
// bits that buildXf reserves for it.
BorderLine borderLine(const exports::ExportBorder& b, XlsPalette& palette) {
    if (b.omitted || b.width <= 0) return {};
    const uint32_t style = b.width == 1 ? 1 : b.width == 2 ? 2 : 5;
    return {style, palette.paletteIndex(b.color, XlsColourUse::Border) & 0x7Fu};
}

}  // namespace

XlsExportProvider::XlsExportProvider(const std::string& fileName,
                                     const exports::ExportEnvironment& environment)
    : ExportProviderBase(fileName, environment),
      sheetName_(worksheetName(this->fileName())),
      file_(std::make_unique<exports::AtomicFile>(diskFileName())),
      styles_(environment.styleCaches().forFile(diskFileName(), environment.defaultStyle())),
      palette_(environment.defaultStyle().backColor) {}

// Defined here because the header only forward-declares AtomicFile, and unique_ptr needs the
// complete type to delete it.
XlsExportProvider::~XlsExportProvider() = default;

const exports::ProviderClass& XlsExportProvider::providerClass() {
    static const exports::ProviderClass cls{kind(), description(),
                                            &exports::makeProvider<XlsExportProvider>};
    return cls;
}

// The Turkish hint tells the user to save as .xlsx for more rows and names that format's limit of
// 1,048,575.
std::string XlsExportProvider::tooManyRowsMessage(int maxDataRows) const {
    return exports::messages::tooManyRows(
        maxDataRows, "Excel 97-2003 (*.xls)",
        "Daha çok satır için Excel Çalışma Kitabı (*.xlsx) olarak kaydedin; o 1.048.575 satır "
        "alabilir.");
}

// Separates two cases: no table yet is an error of the caller and throws, while a cell outside the
// table gives false and the callers ignore it. A 0 × 0 table counts as set, so every cell is then
// merely outside.
bool XlsExportProvider::checkCell(int col, int row) const {
    if (colCount_ < 0) throw exports::ExportDataError(kInvalidCellDimension);
    return cells_.contains(col, row);
}

// Any negative index stands for the base style, and an index at or past the cache's count throws.
// The result can therefore be stored in the unsigned style field of a cell.
int XlsExportProvider::validStyleIndex(int styleIndex) const {
    if (styleIndex < 0) return baseStyle_;
    if (styleIndex >= styles_->count()) {
        throw exports::ExportDataError(
            exports::messages::withIndex(exports::messages::kInvalidStyleIndex, styleIndex));
    }
    return styleIndex;
}

// ---- table and styles ----

void XlsExportProvider::setTableSize(int colCount, int rowCount, bool gridLines) {
    if (colCount < 0 || rowCount < 0)
        throw exports::ExportDataError(std::string(exports::messages::kInvalidTableSize));
    // These limits also keep row and column numbers within the 16-bit fields that mergeCells and
    // the records use.
    if (colCount > kMaxColumns || rowCount > kMaxRows) {
        throw exports::ExportDataError(
            exports::messages::tableTooLargeForWorkbook(rowCount, colCount, kMaxRows, kMaxColumns));
    }
    colCount_ = colCount;
    rowCount_ = rowCount;
    gridLines_ = gridLines;
    // Replaces the cells, so values and styles put earlier are gone. The merged ranges must go
    // with them, as they could point outside the new table.
    cells_.reset(colCount, rowCount, kBlankXf);
    merged_.clear();
}

int XlsExportProvider::addStyle(exports::ExportCellStyle& style) { return styles_->add(style); }

void XlsExportProvider::setBaseStyle(const exports::ExportCellStyle& style) {
    // The cache gets a modifiable copy because the caller's style is const.
    exports::ExportCellStyle copy = style;
    // Takes effect for negative indices resolved from now on; cells that already hold an index
    // keep it.
    baseStyle_ = styles_->add(copy);
}

std::optional<exports::ExportCellStyle> XlsExportProvider::cellStyle(int col, int row) {
    if (!checkCell(col, row)) return std::nullopt;
    const XlsCellStore::Cell& c = cells_.at(col, row);
    if (static_cast<int>(c.style) >= styles_->count()) return std::nullopt;
    return styles_->item(static_cast<int>(c.style));
}

// Stores just the style index; the XF is chosen in assignXfs, once the cell's format class is
// final. The index is checked before the merged mark, so a bad one throws even for a merged cell,
// whose style otherwise stays that of its area.
void XlsExportProvider::applyStyleIndex(int col, int row, int styleIndex) {
    if (!checkCell(col, row)) return;
    const int index = validStyleIndex(styleIndex);
    XlsCellStore::Cell& c = cells_.at(col, row);
    if (!XlsCellStore::merged(c)) c.style = static_cast<uint32_t>(index);
}

void XlsExportProvider::applyStyle(int col, int row, exports::ExportCellStyle& style) {
    applyStyleIndex(col, row, addStyle(style));
}

// Records the merged range, then gives every cell of the area the same XF, style and merged mark.
// Spans below 1 become 1 and long ones are cut: column 254 of 256 with colSpan 5 leaves 2.
// checkCell has to come first, because std::clamp needs an upper bound of at least 1.
void XlsExportProvider::applyStyleToArea(int col, int row, int rowSpan, int colSpan,
                                         int styleIndex) {
    if (!checkCell(col, row)) return;
    // The area is cut to the table; an area of one cell is not merged.
    colSpan = std::clamp(colSpan, 1, colCount_ - col);
    rowSpan = std::clamp(rowSpan, 1, rowCount_ - row);
    if (rowSpan == 1 && colSpan == 1) {
        applyStyleIndex(col, row, styleIndex);
        return;
    }
    const int index = validStyleIndex(styleIndex);
    mergeCells(col, row, rowSpan, colSpan);
    // The format class comes from the top left cell. A value put into the area later changes a
    // cell's class, and assignXfs then builds the matching XF.
    const uint16_t xf =
        static_cast<uint16_t>(buildXf(index, XlsCellStore::formatClass(cells_.at(col, row)), true));
    for (int c = col; c < col + colSpan; ++c) {
        for (int r = row; r < row + rowSpan; ++r) {
            XlsCellStore::Cell& cell = cells_.at(c, r);
            cell.xf = xf;
            cell.style = static_cast<uint32_t>(index);
            XlsCellStore::setMerged(cell);
        }
    }
}

// Records a range without marking its cells, so cells merged by a direct call keep their own
// styles and still accept new ones; applyStyleToArea adds the marks itself. Before setTableSize
// the store is empty, so the call does nothing instead of throwing.
void XlsExportProvider::mergeCells(int col, int row, int rowSpan, int colSpan) {
    // Only areas of at least two cells inside the table are recorded.
    if (!cells_.contains(col, row) || rowSpan < 1 || colSpan < 1) return;
    colSpan = std::min(colSpan, colCount_ - col);
    rowSpan = std::min(rowSpan, rowCount_ - row);
    if (rowSpan == 1 && colSpan == 1) return;
    // The bounds are zero-based and inclusive, rows first: column 2, row 4 with colSpan 3 and
    // rowSpan 2 gives rows 4 to 5 and columns 2 to 4.
    merged_.push_back({static_cast<uint16_t>(row), static_cast<uint16_t>(row + rowSpan - 1),
                       static_cast<uint16_t>(col & 0xFF),
                       static_cast<uint16_t>((col + colSpan - 1) & 0xFF)});
}

void XlsExportProvider::setColWidth(int col, int width) {
    // Tested against the format's limit and not the table, so widths may be set before
    // setTableSize.
    if (col < 0 || col >= kMaxColumns) return;
    // COLINFO widths count 1/256 of a character: width 100 at screen factor 1 gives 3660, about
    // 14.3 characters. The upper limit 65280 is 255 × 256, and a zero or negative width becomes 0.
    const double units = std::nearbyint(width * 36.6 / environment().screenFactor());
    columns_.add(BiffRecords::colInfo(static_cast<uint16_t>(col), clampU16(units, 65280)));
}

// ---- values ----

void XlsExportProvider::setFloatCell(int col, int row, double value) {
    // A number that is not finite has no NUMBER form; it shows as #NUM!.
    if (std::isfinite(value))
        cells_.setNumber(col, row, value);
    else
        cells_.setError(col, row, BiffRecords::kErrorNum);
}

void XlsExportProvider::putFloat(int col, int row, double value) {
    if (!checkCell(col, row)) return;
    setFloatCell(col, row, value);
}

void XlsExportProvider::putInteger(int col, int row, int32_t value) {
    if (!checkCell(col, row)) return;
    // A double holds every 32-bit integer exactly, so no finiteness or rounding check is needed.
    cells_.setNumber(col, row, static_cast<double>(value));
}

// Does not check the position; callers must have done so with checkCell.
void XlsExportProvider::putSharedString(int col, int row, std::u16string_view text) {
    cells_.setLabelSst(col, row, strings_.add(text));
}

void XlsExportProvider::putText(int col, int row, const std::string& text) {
    // Empty text leaves the cell as it was; it does not clear an earlier value.
    if (!checkCell(col, row) || text.empty()) return;
    const std::string plain = withoutCarriageReturns(text);
    if (hasHighBytes(text)) {
        // Lengths count characters as the workbook stores them: UTF-16 units.
        const size_t n = common::utf8ToUtf16(text).size();
        const std::u16string wide = common::utf8ToUtf16(plain);
        // n still counts the carriage returns, so wide is never longer than n and setLabel16 cuts
        // nothing. With one CR LF, 125 accented letters count 127 and stay a LABEL, while 126
        // count 128 and go to the shared strings.
        if (n <= 127)
            cells_.setLabel16(col, row, wide);
        else
            putSharedString(col, row, wide);
    } else if (text.size() <= 255) {
        // Plain ASCII here, so bytes equal characters and the limit is 255. Removing carriage
        // returns only shortens the text, so setLabel8 cuts nothing.
        cells_.setLabel8(col, row, plain);
    } else {
        putSharedString(col, row, common::utf8ToUtf16(plain));
    }
}

void XlsExportProvider::putWideText(int col, int row, const std::u16string& text) {
    if (!checkCell(col, row) || text.empty()) return;
    std::u16string wide;
    wide.reserve(text.size());
    for (char16_t unit : text) {
        if (unit != u'\r') wide += unit;
    }
    // The length includes carriage returns, as in putText. ASCII text gets no 8-bit form on this
    // path, so 200 plain letters become a shared string here but a LABEL in putText.
    if (text.size() <= 127)
        cells_.setLabel16(col, row, wide);
    else
        putSharedString(col, row, wide);
}

void XlsExportProvider::setCurrencyCell(int col, int row, double value) {
    cells_.setNumber(col, row, value);
    XlsCellStore::setFormatClass(cells_.at(col, row), XlsFormatClass::Currency);
}

void XlsExportProvider::setDateCell(int col, int row, double x) {
    if (!std::isfinite(x)) {
        cells_.setError(col, row, BiffRecords::kErrorNum);
        return;
    }
    // Day numbers up to the end of February 1900 shift by one day, because
    // the workbook's calendar counts a 29 February 1900.
    const double whole = std::trunc(x);
    // Serial 60, 28 February 1900, becomes 59, while 61, 1 March, is the same in both calendars
    // and stays. A shift can also empty the day part: 1.5 becomes 0.5 and gets a time format.
    if (whole >= 1 && whole <= 60) x -= 1;
    const double adjusted = std::trunc(x);
    // A fraction of a second shows in 1/10,000 s, as the grid shows it.
    const bool fraction = common::dayFromSerial(x).timeUnits % 10000 != 0;
    XlsFormatClass f = fraction ? XlsFormatClass::DateTimeFraction : XlsFormatClass::DateTime;
    // Day zero is tested before the whole-day case, so exactly 0 shows as the time 00:00:00 and
    // not as a date.
    if (adjusted == 0)
        f = fraction ? XlsFormatClass::TimeFraction : XlsFormatClass::Time;
    else if (x == adjusted)
        f = XlsFormatClass::Date;
    cells_.setNumber(col, row, x);
    XlsCellStore::setFormatClass(cells_.at(col, row), f);
}

// Sends each kind of value to the setter for its cell type. Text and plain numbers go through the
// public put methods, which repeat the cell check.
void XlsExportProvider::putValue(int col, int row, const common::Value& value) {
    using Kind = common::Value::Kind;
    if (!checkCell(col, row)) return;
    // A number a double would round goes as its exact text.
    if (auto exact = exactTextOfInexactNumber(value, environment().decimalSeparator())) {
        // Such as the Int64 9007199254740993, which lies just above 2^53 and has no double of its
        // own. The conversions below therefore do not have to guard against this.
        putText(col, row, *exact);
        return;
    }
    switch (value.kind()) {
        case Kind::Int32:
            putInteger(col, row, value.asInt32());
            break;
        case Kind::Int64:
            putFloat(col, row, static_cast<double>(value.asInt64()));
            break;
        case Kind::Double:
            putFloat(col, row, value.asDouble());
            break;
        case Kind::Currency:
            // Currency is an integer count of 1/10,000, so a scaled value of 123456 becomes
            // 12.3456.
            setCurrencyCell(col, row,
                            static_cast<double>(value.get<common::Currency>().scaled) / 10000.0);
            break;
        case Kind::Date:
        case Kind::TimeStamp: {
            const double days = value.kind() == Kind::Date
                                    ? value.get<common::Date>().days
                                    : value.get<common::TimeStamp>().toDate().days;
            // A spreadsheet has no dates before its first day; such a date
            // goes as its text rather than as a negative serial.
            if (days < 0)
                putText(col, row, valueToText(value, environment().decimalSeparator()));
            else
                setDateCell(col, row, days);
            break;
        }
        case Kind::Text16:
            putWideText(col, row, value.asText16());
            break;
        case Kind::Text8:
            // Carriage returns are removed before putText measures the length, so here they do not
            // count towards its limits.
            putText(col, row, withoutCarriageReturns(value.asText8()));
            break;
        case Kind::Bool:
            cells_.setBool(col, row, value.asBool());
            break;
        case Kind::Decimal: {
            const common::Decimal& d = value.get<common::Decimal>();
            // A decimal within the currency range gets the currency format; a larger or finer one
            // becomes a plain number.
            if (d.fitsCurrency())
                setCurrencyCell(col, row, static_cast<double>(d.toCurrency().scaled) / 10000.0);
            else
                putFloat(col, row, d.toDouble());
            break;
        }
        // These kinds write nothing, so the cell keeps what it held.
        case Kind::Null:
        case Kind::Empty:
        case Kind::Bytes:
            break;
    }
}

// ---- fonts and cell formats ----

int XlsExportProvider::buildFont(const exports::ExportCellStyle& s) {
    // FONT carries italic and strikeout as flag bits, but bold as a weight (700 against 400) and
    // underline as a field of its own.
    const uint16_t flags = ((s.fontStyle & exports::kFontItalic) ? 0x0002 : 0) |
                           ((s.fontStyle & exports::kFontStrikeOut) ? 0x0008 : 0);
    const uint16_t colour = palette_.paletteIndex(s.fontColor, XlsColourUse::Font);
    const uint16_t weight = (s.fontStyle & exports::kFontBold) ? 700 : 400;
    const uint8_t underline = (s.fontStyle & exports::kFontUnderline) ? 1 : 0;
    // Heights outside 1 to 409 points are not accepted by readers.
    const uint16_t height = static_cast<uint16_t>(std::clamp(s.fontSize, 1, 409) * 20);
    const std::u16string name = common::utf8ToUtf16(exports::fontNameOf(s));
    const BiffRecords::Body body = BiffRecords::font(
        height, flags, colour, weight, underline, static_cast<uint8_t>(s.fontCharset & 0xFF), name);
    // BIFF skips font index 4, so the five default fonts written first hold 0 to 3 and 5, and the
    // first collected font is 6.
    return fonts_.add(body) + kFirstFontIndex;
}

// Builds the XF of one combination of style, format class and merged mark, adding its font on the
// way, and returns the index for cell records. New fonts, colours and XFs change the size of the
// globals, so no call may come between globalsSize and writeGlobals.
int XlsExportProvider::buildXf(int styleIndex, XlsFormatClass formatClass, bool merged) {
    // Bit 0 is the merged mark, the format class starts at bit 1 and the style at bit 8: style 3
    // as Date (2), merged, gives 768 + 4 + 1 = 773.
    const uint64_t key =
        (uint64_t(uint32_t(styleIndex)) << 8) | (uint64_t(formatClass) << 1) | (merged ? 1 : 0);
    // assignXfs asks once for nearly every cell, up to 256 × 65536 of them, so repeated
    // combinations must not rebuild the record.
    if (auto it = xfMemo_.find(key); it != xfMemo_.end()) return it->second;

    exports::ExportCellStyle s =
        styleIndex < styles_->count() ? styles_->item(styleIndex) : environment().defaultStyle();
    const uint16_t font = static_cast<uint16_t>(buildFont(s));
    const uint8_t align = static_cast<uint8_t>(s.alignment);
    // Alignments 0 to 2 become BIFF's left, centre and right (1 to 3), anything else general (0).
    // Bit 0x08 turns on text wrapping, without which line feeds would not break the line.
    const uint16_t alignment = (align <= 2 ? align + 1 : 0) | 0x08;
    // 0x20 is the merged-cell bit. The six bits of 0xFC00 say that number format, font, alignment,
    // borders, fill and protection come from this XF and not from its parent style.
    const uint16_t attributes = (merged ? 0x20 : 0x00) | 0xFC00;

    const BorderLine left = borderLine(s.borders[exports::kBorderLeft], palette_);
    const BorderLine right = borderLine(s.borders[exports::kBorderRight], palette_);
    const BorderLine top = borderLine(s.borders[exports::kBorderTop], palette_);
    const BorderLine bottom = borderLine(s.borders[exports::kBorderBottom], palette_);

    uint32_t pattern = 0, patternColour = XlsPalette::kAutomatic;
    if (s.brushStyle != 0) {
        patternColour = palette_.paletteIndex(s.backColor, XlsColourUse::Fill) & 0x7Fu;
        // When the palette answers with the automatic colour, the pattern is dropped too, so the
        // cell stays unfilled.
        pattern = patternColour == XlsPalette::kAutomatic ? 0 : s.brushStyle;
    }
    // Four line styles of 4 bits, then the left colour from bit 16 and the right from bit 23. Thin
    // lines in colour 8 on all sides give 0x04081111.
    const uint32_t borders = left.style | (right.style << 4) | (top.style << 8) |
                             (bottom.style << 12) | (left.colour << 16) | (right.colour << 23);
    // The top colour starts at bit 0, the bottom at bit 7 and the fill pattern at bit 26; the
    // diagonal fields between them stay zero.
    const uint32_t borderColours = top.colour | (bottom.colour << 7) | ((pattern & 0x3F) << 26);
    // The pattern colour takes the low 7 bits; 65 above it is the system's window background.
    const uint16_t fill = static_cast<uint16_t>(patternColour | (65u << 7));

    const BiffRecords::Body body =
        BiffRecords::xf(font, xlsNumberFormat(formatClass), 0x0001, alignment, attributes, borders,
                        borderColours, fill);
    // Collected XFs follow the 17 fixed ones in the stream, so the first gets index 17.
    // writeGlobals must keep that order.
    const int index = xfs_.add(body) + kFixedXfCount;
    xfMemo_.emplace(key, static_cast<uint16_t>(index));
    return index;
}

// ---- writing ----

void XlsExportProvider::assignXfs() {
    // Runs at save because a cell's style and value may arrive in either order. An unmerged cell
    // gets an XF even when blank, so its borders and fill show.
    for (int col = 0; col < cells_.colCount(); ++col) {
        for (int row = 0; row < cells_.rowCount(); ++row) {
            XlsCellStore::Cell& c = cells_.at(col, row);
            const XlsFormatClass f = XlsCellStore::formatClass(c);
            // A merged cell keeps its area's XF unless its own value needs a number format.
            if (!XlsCellStore::merged(c))
                c.xf = static_cast<uint16_t>(buildXf(static_cast<int>(c.style), f, false));
            else if (f != XlsFormatClass::None)
                c.xf = static_cast<uint16_t>(buildXf(static_cast<int>(c.style), f, true));
        }
    }
}

// Counts, record by record, what writeGlobals will write; a change in one needs the same change in
// the other, or writeWorkbook throws. The numbers are body lengths, to which rec adds the header:
// the format "hh:mm:ss" has 5 + 8 = 13 bytes.
uint64_t XlsExportProvider::globalsSize() const {
    auto rec = [](uint64_t body) { return BiffStreamWriter::recordSize(body); };
    uint64_t formats = 0;
    for (const XlsOwnFormat& f : kXlsOwnFormats) formats += rec(5 + std::strlen(f.code));
    return rec(16) + rec(2) + rec(18) + 5 * rec(26) + fonts_.streamSize() + formats +
           kFixedXfCount * rec(20) + xfs_.streamSize() + rec(2 + 4 * XlsPalette::kSize) +
           6 * rec(4) + rec(8 + 2 * sheetName_.size()) + strings_.streamSize() + rec(4) + rec(8) +
           rec(0);
}

// The counterpart of writeSheet, to be changed along with it.
uint64_t XlsExportProvider::sheetSize() const {
    auto rec = [](uint64_t body) { return BiffStreamWriter::recordSize(body); };
    uint64_t merged = 0;
    // Ranges are split over several records at the same limit as in writeSheet; a body is a 2-byte
    // count plus 8 bytes per range, and no ranges means no record.
    for (size_t i = 0; i < merged_.size(); i += BiffRecords::kRangesPerMergedCells) {
        merged += rec(2 + 8 * std::min(BiffRecords::kRangesPerMergedCells, merged_.size() - i));
    }
    return rec(16) + rec(14) + rec(18) + columns_.streamSize() +
           cells_.streamSize() + merged + rec(0);
}

// sheetPosition is the offset of the worksheet's BOF in the stream, which BOUNDSHEET needs before
// the sheet exists. Fonts and XFs are referred to by their place, so the fixed ones must come
// before the collected ones.
void XlsExportProvider::writeGlobals(BiffStreamWriter& out, uint32_t sheetPosition) const {
    out.record(BiffRecords::kBof, BiffRecords::bof(BiffRecords::kGlobals));
    out.record(BiffRecords::kTabId, BiffRecords::tabId());
    out.record(BiffRecords::kWindow1, BiffRecords::window1());
    for (int i = 0; i < 5; ++i) out.record(BiffRecords::kFont, BiffRecords::defaultFont());
    fonts_.write(out);
    for (const XlsOwnFormat& f : kXlsOwnFormats)
        out.record(BiffRecords::kFormat, BiffRecords::format(f.index, f.code));
    for (int i = 0; i < kFixedXfCount; ++i) out.record(BiffRecords::kXf, BiffRecords::fixedXf(i));
    xfs_.write(out);
    out.record(BiffRecords::kPalette, BiffRecords::palette(palette_.colours()));
    // The high bit marks a built-in style and the low 12 bits are its XF index, so 0x8010 refers
    // to XF 16. The second argument is the number of the built-in style.
    out.record(BiffRecords::kStyle, BiffRecords::style(0x8010, 3));
    out.record(BiffRecords::kStyle, BiffRecords::style(0x8011, 6));
    out.record(BiffRecords::kStyle, BiffRecords::style(0x8010, 4));
    out.record(BiffRecords::kStyle, BiffRecords::style(0x8010, 7));
    out.record(BiffRecords::kStyle, BiffRecords::style(0x8000, 0));
    out.record(BiffRecords::kStyle, BiffRecords::style(0x8010, 5));
    out.record(BiffRecords::kBoundSheet, BiffRecords::boundSheet(sheetPosition, sheetName_));
    strings_.write(out, out.position());
    out.record(BiffRecords::kSupBook, BiffRecords::supBook());
    out.record(BiffRecords::kExternSheet, BiffRecords::externSheet());
    out.record(BiffRecords::kEof, BiffRecords::eof());
}

void XlsExportProvider::writeSheet(BiffStreamWriter& out) const {
    // The counts are -1 if setTableSize was never called; the workbook then gets an empty sheet.
    const int rows = std::max(rowCount_, 0);
    const int cols = std::max(colCount_, 0);
    out.record(BiffRecords::kBof, BiffRecords::bof(BiffRecords::kWorksheet));
    out.record(BiffRecords::kDimensions,
               BiffRecords::dimensions(static_cast<uint32_t>(rows), static_cast<uint16_t>(cols)));
    out.record(BiffRecords::kWindow2, BiffRecords::window2(gridLines_));
    columns_.write(out);
    cells_.write(out);
    for (size_t i = 0; i < merged_.size(); i += BiffRecords::kRangesPerMergedCells) {
        const size_t n = std::min(BiffRecords::kRangesPerMergedCells, merged_.size() - i);
        out.record(BiffRecords::kMergedCells, BiffRecords::mergedCells({merged_.data() + i, n}));
    }
    out.record(BiffRecords::kEof, BiffRecords::eof());
}

// Computes both sizes before writing, because the container prefix needs the stream's length and
// the globals need the sheet's offset, and the output is never rewound.
void XlsExportProvider::writeWorkbook(std::ostream& os) {
    // Must precede globalsSize, since it adds the last fonts, XFs and palette colours.
    assignXfs();
    const uint64_t globals = globalsSize();
    const uint64_t size = globals + sheetSize();
    // Checked before the first byte goes out.
    if (size > static_cast<uint64_t>(CompoundDocWriter::kMaxStreamSize)) {
        throw exports::ExportDataError(exports::messages::workbookTooLarge(
            size, static_cast<uint64_t>(CompoundDocWriter::kMaxStreamSize)));
    }
    CompoundDocWriter container;
    container.writePrefix(static_cast<int64_t>(size), &os);
    BiffStreamWriter out(&os);
    writeGlobals(out, static_cast<uint32_t>(globals));
    // The worksheet must start exactly where BOUNDSHEET says; a difference throws, and save() then
    // never reaches commit.
    if (out.position() != globals) throw exports::ExportDataError(kWriteError);
    writeSheet(out);
    out.flush();
    if (out.position() != size) throw exports::ExportDataError(kWriteError);
    container.writeSuffix(static_cast<int64_t>(size), &os);
}

void XlsExportProvider::save() {
    // One attempt per provider: after a failure the temporary file holds a
    // partial workbook and is discarded with the provider.
    if (saved_) throw exports::ExportDataError(kWriteError);
    // Set before writing, so a failed attempt also counts.
    saved_ = true;
    {
        AtomicFileBuf buf(*file_);
        std::ostream os(&buf);
        // A stream swallows exceptions from its buffer and just sets badbit; with this mask it
        // passes the file's own exception on.
        os.exceptions(std::ios::badbit);
        writeWorkbook(os);
        os.flush();
    }
    // The order protects the existing target: the temporary file is finished, then the environment
    // is told, and commit comes last. An exception in either earlier step leaves the target as it
    // was.
    file_->finish();
    environment().beforeReplace();
    file_->commit();
}

}  // namespace sqlc::writers

// The Office Open XML workbook writer: styles to libxlsxwriter formats,
// values to native cells, rows streamed in constant-memory mode.
#include "export/writers/XlsxExportProvider.h"

#include <xlsxwriter.h>

#include <cmath>

#include "common/CodePage.h"
#include "common/SerialDate.h"
#include "export/AtomicFile.h"
#include "export/ExportDataError.h"
#include "export/ExportEnvironment.h"
#include "export/ExportMessages.h"
#include "export/writers/ValueText.h"
#include "export/writers/WorksheetName.h"

namespace sqlc::writers {
namespace {

// 0x00BBGGRR to the library's 0xRRGGBB; black has a value of its own there
// (0 means "no colour").
lxw_color_t libraryColor(int32_t bgr) {
    const auto c = static_cast<uint32_t>(bgr);
    const uint32_t rgb = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// Widths of 3 and more share the thick line; an omitted border or a width of 0 or less draws none.
uint8_t borderLine(const exports::ExportBorder& b) {
    if (b.omitted || b.width <= 0) return LXW_BORDER_NONE;
    return b.width == 1 ? LXW_BORDER_THIN : b.width == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THICK;
}

// The text cut to the most characters a cell holds, at a character's start.
std::string cutToCellLength(std::string utf8) {
    // Characters are counted by their first byte: UTF-8 continuation bytes have the form 10xxxxxx
    // and are skipped. The cut falls on the first byte of character 32768, so a multi-byte
    // character is not split.
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (++characters > XlsxExportProvider::kMaxTextLength) {
            utf8.resize(i);
            break;
        }
    }
    return utf8;
}

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A date value's serial and number format: days up to the end of February
// 1900 count one less (the spreadsheet's calendar has a 29 February 1900);
// no whole days: a time, no fraction: a date, else both. Fractions of a
// second show when there are any.
std::pair<double, XlsxNumberFormat> dateCell(double days) {
    // Day 60 becomes serial 59 and 60.5 becomes 59.5, while 61 stays as it is. A value below one
    // day has no whole part and is not shifted, otherwise a plain time would turn negative.
    const double whole = std::trunc(days);
    if (whole != 0 && whole <= 60) days -= 1;
    // The flag is about parts of a second, not parts of a day. It picks between the two variants
    // of the time and date-time formats.
    const bool fraction = common::timeStampFromSerial(days).fraction != 0;
    if (std::trunc(days) == 0)
        return {days, fraction ? XlsxNumberFormat::TimeFraction : XlsxNumberFormat::Time};
    if (days == std::trunc(days)) return {days, XlsxNumberFormat::Date};
    return {days, fraction ? XlsxNumberFormat::DateTimeFraction : XlsxNumberFormat::DateTime};
}

}  // namespace

XlsxExportProvider::XlsxExportProvider(const std::string& fileName,
                                       const exports::ExportEnvironment& environment)
    : RowStreamProvider(fileName, environment, kMaxColumns, kMaxRows),
      file_(std::make_unique<exports::AtomicFile>(diskFileName())) {
    // In constant-memory mode the library keeps just the current row, so rows have to arrive in
    // ascending order; a cell of an earlier row can no longer be written.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The library gets the temporary name, so its output does not touch the target file before
    // commit() in finishRows().
    workbook_ = workbook_new_opt(file_->tempName().c_str(), &options);
    if (workbook_ == nullptr)
        throw exports::FileCreateError(ENOMEM, "Cannot create file \"" + diskFileName() + "\"");
    // The constructor's parameter hides the fileName() accessor, hence the this->.
    const std::string sheetName = common::utf16ToUtf8(worksheetName(this->fileName()));
    sheet_ = workbook_add_worksheet(workbook_, sheetName.c_str());
    // The library refuses a sheet name that breaks its rules, such as one that is too long, and
    // returns null. A null name makes it choose a default such as Sheet1.
    if (sheet_ == nullptr) sheet_ = workbook_add_worksheet(workbook_, nullptr);
    // The header row stays in view while the rows scroll.
    worksheet_freeze_panes(sheet_, 1, 0);
}

// finishRows() clears workbook_ before it closes the workbook, so a workbook is not freed twice.
XlsxExportProvider::~XlsxExportProvider() {
    // Not saved: the library's memory and temporary files go, the target
    // stays as it was (the atomic file removes its temporary file).
    if (workbook_ != nullptr) lxw_workbook_free(workbook_);
}

const exports::ProviderClass& XlsxExportProvider::providerClass() {
    // The object is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    static const exports::ProviderClass cls{kind(), description(),
                                            &exports::makeProvider<XlsxExportProvider>};
    return cls;
}

std::string XlsxExportProvider::tooManyRowsMessage(int maxDataRows) const {
    return exports::messages::tooManyRows(maxDataRows, "Excel Çalışma Kitabı (*.xlsx)", {});
}

const char* XlsxExportProvider::numberFormatCode(XlsxNumberFormat format) {
    switch (format) {
        case XlsxNumberFormat::General:
        // Count is no format of its own: it gives the length of the per-style lists in format().
        // Like General it ends at the return below the switch.
        case XlsxNumberFormat::Count:
            break;
        case XlsxNumberFormat::Date:
            // The escaped dots reach the format code as a backslash and a dot, which a spreadsheet
            // shows as a literal dot.
            return "dd\\.mm\\.yyyy";
        case XlsxNumberFormat::Time:
            return "hh:mm:ss";
        case XlsxNumberFormat::TimeFraction:
            return "hh:mm:ss.0000";
        case XlsxNumberFormat::DateTime:
            // The same letters mm mean the month between dd and yyyy, and minutes when they stand
            // next to hh or ss.
            return "dd\\.mm\\.yyyy hh:mm:ss";
        case XlsxNumberFormat::DateTimeFraction:
            return "dd\\.mm\\.yyyy hh:mm:ss.0000";
        case XlsxNumberFormat::Currency:
            return "#,##0.00";
    }
    return "General";
}

// Library calls report failure by return value; passing the result through here turns it into an
// exception that ends the export. The parameter is an int, so the header can do without the
// library's own header.
void XlsxExportProvider::check(int error) const {
    if (error == LXW_NO_ERROR) return;
    throw exports::ExportDataError(
        std::string("Excel Çalışma Kitabı yazılamadı: ") +
        lxw_strerror(static_cast<lxw_error>(error)));
}

void XlsxExportProvider::beginTable(int /*colCount*/, bool gridLines) {
    worksheet_gridlines(sheet_, gridLines ? LXW_SHOW_SCREEN_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
}

// Widths come in scaled by the screen factor and are brought back to plain pixels: with a factor
// of 1.5, a width of 100 gives 67. The null format leaves the column unstyled, as the cells carry
// their own formats.
void XlsxExportProvider::columnWidth(int col, int width) {
    const double pixels = std::round(width / environment().screenFactor());
    check(worksheet_set_column_pixels(sheet_, static_cast<lxw_col_t>(col),
                                      static_cast<lxw_col_t>(col),
                                      static_cast<uint32_t>(pixels), nullptr));
}

// In the library the number format is part of the cell format, so one style needs a separate
// format for each kind of number shown with it. They are made on first use and kept in formats_,
// which stops the workbook from gaining a new format per cell. The workbook owns them, so they are
// not freed here.
lxw_format* XlsxExportProvider::format(int styleIndex, XlsxNumberFormat number) {
    if (formats_.size() <= static_cast<size_t>(styleIndex))
        formats_.resize(static_cast<size_t>(styleIndex) + 1);
    std::vector<lxw_format*>& perNumber = formats_[static_cast<size_t>(styleIndex)];
    if (perNumber.empty()) perNumber.assign(static_cast<size_t>(XlsxNumberFormat::Count), nullptr);
    // f is a reference into the list, so the assignment below also fills the cache.
    lxw_format*& f = perNumber[static_cast<size_t>(number)];
    if (f != nullptr) return f;

    const exports::ExportCellStyle& s = style(styleIndex);
    f = workbook_add_format(workbook_);
    const std::string fontName = exports::fontNameOf(s);
    // An empty font name or a size of 0 leaves the library's default font setting in place.
    if (!fontName.empty()) format_set_font_name(f, fontName.c_str());
    if (s.fontSize > 0) format_set_font_size(f, s.fontSize);
    format_set_font_color(f, libraryColor(s.fontColor));
    if (s.fontStyle & exports::kFontBold) format_set_bold(f);
    if (s.fontStyle & exports::kFontItalic) format_set_italic(f);
    if (s.fontStyle & exports::kFontUnderline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.fontStyle & exports::kFontStrikeOut) format_set_font_strikeout(f);
    switch (s.alignment) {
        case exports::ExportAlignment::Left:
            format_set_align(f, LXW_ALIGN_LEFT);
            break;
        case exports::ExportAlignment::Center:
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case exports::ExportAlignment::Right:
            format_set_align(f, LXW_ALIGN_RIGHT);
            break;
    }
    // This does not undo the horizontal alignment set above: the library keeps the two directions
    // apart and tells them by the constant.
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    // Brush style 0 means no fill. For a solid pattern the library uses the background colour as
    // the fill.
    if (s.brushStyle != 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, libraryColor(s.backColor));
    }
    using SetLine = void (*)(lxw_format*, uint8_t);
    using SetColor = void (*)(lxw_format*, lxw_color_t);
    // Each row ties a border index to the two library functions for that side, so one loop can
    // serve the four sides.
    struct Side {
        int border;
        SetLine line;
        SetColor color;
    };
    const Side sides[] = {{exports::kBorderLeft, format_set_left, format_set_left_color},
                          {exports::kBorderTop, format_set_top, format_set_top_color},
                          {exports::kBorderRight, format_set_right, format_set_right_color},
                          {exports::kBorderBottom, format_set_bottom, format_set_bottom_color}};
    for (const Side& side : sides) {
        const exports::ExportBorder& b = s.borders[static_cast<size_t>(side.border)];
        const uint8_t line = borderLine(b);
        if (line == LXW_BORDER_NONE) continue;
        side.line(f, line);
        side.color(f, libraryColor(b.color));
    }
    // General is what a new format has already, so it needs no call.
    if (number != XlsxNumberFormat::General) format_set_num_format(f, numberFormatCode(number));
    return f;
}

void XlsxExportProvider::writeRow(int row, const std::vector<Cell>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) writeCell(row, static_cast<int>(c), cells[c]);
}

// Carriage returns go first, so they do not count towards the 32767 characters. Without the cut
// the library would refuse a longer text, and check() would end the whole export. For an empty
// text the library writes a blank cell with the format.
void XlsxExportProvider::writeText(int row, int col, std::string utf8, lxw_format* f) {
    utf8 = cutToCellLength(withoutCarriageReturns(std::move(utf8)));
    check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                 utf8.c_str(), f));
}

void XlsxExportProvider::writeCell(int row, int col, const Cell& cell) {
    using Kind = common::Value::Kind;
    const common::Value& value = cell.value;
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(col);
    // NaN and the infinities have no native number cell, so they go as text, still with the format
    // asked for.
    auto number = [&](double x, XlsxNumberFormat kind) {
        if (!std::isfinite(x)) {
            writeText(row, col, valueToText(common::Value(x), '.'), format(cell.style, kind));
            return;
        }
        check(worksheet_write_number(sheet_, r, c, x, format(cell.style, kind)));
    };
    // A number a double would round goes as its exact text.
    if (auto exact = exactTextOfInexactNumber(value, environment().decimalSeparator())) {
        writeText(row, col, *exact, format(cell.style, XlsxNumberFormat::General));
        return;
    }
    switch (value.kind()) {
        case Kind::Int32:
            number(value.asInt32(), XlsxNumberFormat::General);
            return;
        case Kind::Int64:
            number(static_cast<double>(value.asInt64()), XlsxNumberFormat::General);
            return;
        case Kind::Double:
            number(value.asDouble(), XlsxNumberFormat::General);
            return;
        case Kind::Currency:
            // The scaled integer counts ten-thousandths: 123456 is stored as 12.3456 and shown as
            // 12.35.
            number(static_cast<double>(value.get<common::Currency>().scaled) / 10000.0,
                   XlsxNumberFormat::Currency);
            return;
        case Kind::Decimal: {
            const common::Decimal& d = value.get<common::Decimal>();
            // A decimal within the currency range is shown like a currency value; a larger or
            // finer one goes as a double in the General format.
            if (d.fitsCurrency())
                number(static_cast<double>(d.toCurrency().scaled) / 10000.0,
                       XlsxNumberFormat::Currency);
            else
                number(d.toDouble(), XlsxNumberFormat::General);
            return;
        }
        case Kind::Date:
        case Kind::TimeStamp: {
            const double days = value.kind() == Kind::Date
                                    ? value.get<common::Date>().days
                                    : value.get<common::TimeStamp>().toDate().days;
            // A spreadsheet has no dates before its first day; such a date
            // goes as its text.
            if (days < 0) {
                writeText(row, col,
                          valueToText(value, environment().decimalSeparator()),
                          format(cell.style, XlsxNumberFormat::General));
                return;
            }
            const auto [serial, kind] = dateCell(days);
            number(serial, kind);
            return;
        }
        case Kind::Text8:
            writeText(row, col, value.asText8(),
                      format(cell.style, XlsxNumberFormat::General));
            return;
        case Kind::Text16:
            writeText(row, col, common::utf16ToUtf8(value.asText16()),
                      format(cell.style, XlsxNumberFormat::General));
            return;
        case Kind::Bool:
            check(worksheet_write_boolean(sheet_, r, c, value.asBool() ? 1 : 0,
                                          format(cell.style, XlsxNumberFormat::General)));
            return;
        case Kind::Null:
        case Kind::Empty:
        // Binary values share the blank cell, so their content does not appear in the workbook.
        case Kind::Bytes:
            // A blank cell keeps its style (borders and fill).
            check(worksheet_write_blank(sheet_, r, c, format(cell.style, XlsxNumberFormat::General)));
            return;
    }
}

void XlsxExportProvider::finishRows() {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;  // closing frees it, also when it fails
    // Closing is what makes the library assemble the workbook file, so many write errors show up
    // only here.
    check(workbook_close(workbook));
    // The order matters: the file is completed before beforeReplace() runs, and commit() comes
    // last. An exception from an earlier step skips the commit and leaves the target as it was.
    file_->finish();
    environment().beforeReplace();
    file_->commit();
}

}  // namespace sqlc::writers

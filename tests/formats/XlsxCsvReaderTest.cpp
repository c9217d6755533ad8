// The Office Open XML workbook and the spreadsheet CSV read back by
// independent readers (openpyxl, Python's csv module), the numbers a double
// cannot hold in both workbooks, and the row limits of the workbooks met
// before the rows are all read.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/CodePage.h"
#include "export/ExportDataError.h"
#include "export/GridExport.h"
#include "export/ExportTestSupport.h"
#include "export/writers/StandardProviders.h"
#include "support/Process.h"

namespace sqlc::writers {
namespace {

namespace fs = std::filesystem;
using common::Value;
using exporttest::cp;
using exporttest::FakeGridView;

// Exports fake grids to real files with exportGrid, then has external reader scripts print what
// they find, one item a line, and compares those lines exactly. The fixture supplies a temporary
// folder and two environments that differ in their decimal separator, so the same grid can be
// checked in both forms. For the row limits a generated grid stands in for a large result and
// keeps track of how far it was loaded and read, which shows when an export was refused.
std::vector<std::string> readerLines(const std::string& script, const std::string& args) {
    // Error output is merged into the normal output, so a script's error message reaches the
    // failure text below. Anything else it prints there also becomes a line and makes the
    // comparison fail.
    const testsupport::CommandResult r =
        testsupport::runCommand(testsupport::readerCommand(script, args) + " 2>&1");
    // A non-fatal check, because the fatal kind cannot be used in a function that returns a value.
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One column of values handed over natively (a numeric column's editor).
FakeGridView valueColumn(const std::vector<Value>& values) {
    // The grid starts without rows; the loop below adds one entry to values and one to texts for
    // each row, and the two must stay the same length.
    FakeGridView grid = FakeGridView::simple({{"DEGER", 100}}, {});
    grid.columns[0].editorKind = exports::GridEditorKind::Spin;
    for (const Value& v : values) {
        grid.values.push_back({v});
        // A marker: if an export used the displayed text where it should use the value, a "?"
        // would turn up in the reader's lines.
        grid.texts.push_back({"?"});
    }
    return grid;
}

exports::ExportOptions nativeValues() {
    exports::ExportOptions o;
    o.useNativeFormat = true;
    return o;
}

class WorkbookReadBack : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
    // Looks for anything at all in the folder, so a leftover under another name than the target's
    // is noticed too.
    bool anyFileIn() const { return !fs::is_empty(dir_.path()); }

    // The two environments are built alike except for the decimal separator, a point here and a
    // comma in the next.
    const exports::ExportEnvironment c_ = standardExportEnvironment({}, '.', 1.0);
    const exports::ExportEnvironment turkish_ = standardExportEnvironment({}, ',', 1.0);
    exporttest::TempFolder dir_;
};

// The fraction counts ten-thousandths of a second: 5000 is read back as .500000. Fields are stored
// as given, without a range check.
common::TimeStamp stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int f = 0) {
    common::TimeStamp t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.fraction = f;
    return t;
}

TEST_F(WorkbookReadBack, XlsxCellsAreNativeWithTheGridsFormatsAndExactTextForWideNumbers) {
    // The cases sit on both sides of what a double holds exactly. 9007199254740992 is 2 to the
    // 53rd and stays a number, while the lowest 64-bit integer and an 18-digit decimal go out as
    // text. Currency is scaled by 10,000, so 123456 is 12.3456, and a date of 0.75 is three
    // quarters of a day, 18:00. The first day of year 1 is also text, as it lies before the dates
    // a workbook can number.
    const struct {
        Value value;
        const char* read;  // what openpyxl reads: type, number format, value
    } rows[] = {
        {Value(int32_t{42}), "int General 42"},
        {Value(int64_t{9007199254740992}), "int General 9007199254740992"},
        {Value(int64_t{-9223372036854775807 - 1}), "str General -9223372036854775808"},
        {Value(1.5), "float General 1.5"},
        {Value(common::Currency{123456}), "float #,##0.00 12.3456"},
        {Value(common::Decimal{123456789012345678, 4}), "str General 12345678901234.5678"},
        {Value(common::Decimal{12345678901, 0}), "int #,##0.00 12345678901"},
        {Value(stamp(2024, 2, 29).toDate()), "datetime dd\\.mm\\.yyyy 2024-02-29T00:00:00"},
        {Value(common::Date{0.75}), "time hh:mm:ss 18:00:00"},
        {Value(stamp(2024, 12, 31, 23, 59, 59)), "datetime dd\\.mm\\.yyyy_hh:mm:ss 2024-12-31T23:59:59"},
        {Value(stamp(2024, 12, 31, 23, 59, 59, 5000)),
         "datetime dd\\.mm\\.yyyy_hh:mm:ss.0000 2024-12-31T23:59:59.500000"},
        {Value(stamp(1, 1, 1)), "str General 01.01.0001"},
        {Value(true), "bool General True"},
        {Value(cp("Şükrü Öztürk, İĞ")), "str General Şükrü Öztürk, İĞ"},
        {Value(common::utf8ToUtf16("Жук 😀")), "str General Жук 😀"},
        {Value(), nullptr},  // a NULL: an empty cell
    };
    std::vector<Value> values;
    for (const auto& r : rows) values.push_back(r.value);
    FakeGridView grid = valueColumn(values);
    // Letters outside ASCII check the file path and the sheet name together, since the sheet is
    // named after the file.
    const std::string file = path("Müşteriler.xlsx");
    exports::exportGrid(c_, exports::ExportKind::Xlsx, file, &grid, nativeValues());

    // The reader prints three lines about the sheet before the cells. The column width of 100
    // comes back as 14.29, which is 100 / 7.
    std::vector<std::string> expected = {"sheet Müşteriler", "freeze A2", "width A 14.29",
                                         "cell A1 str General DEGER"};
    // Row i of the table lands in cell A(i + 2), because sheet rows count from 1 and the header
    // takes the first. The NULL adds no expected line, so a cell printed for it would fail the
    // comparison.
    for (size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].read)
            expected.push_back("cell A" + std::to_string(i + 2) + " " + rows[i].read);
    EXPECT_EQ(readerLines("read_xlsx.py", "cells '" + file + "'"), expected);
}

TEST_F(WorkbookReadBack, XlsxHeaderAndDataCellsAreStyledAsTheGridPaintsThem) {
    FakeGridView grid = FakeGridView::simple({{"AD", 80}}, {{cp("Gül")}});
    grid.columns[0].headerLook.backColor = 0xF0F0F0;
    // The reader gives red first, so this value is expected as FF0000.
    grid.columns[0].headerLook.textColor = 0x0000FF;  // red, 0x00BBGGRR
    grid.columns[0].headerLook.font.style = exports::kFontBold;
    // Applies to the content cells as a whole, while the look set above belongs to one column's
    // header. A1 and A2 are read separately to show that the two do not mix.
    grid.contentLookAll.backColor = 0xFFFFFF;
    grid.contentLookAll.textColor = 0x202020;
    const std::string file = path("stil.xlsx");
    exports::exportGrid(c_, exports::ExportKind::Xlsx, file, &grid, nativeValues());

    EXPECT_EQ(readerLines("read_xlsx.py", "styled '" + file + "' A1"),
              (std::vector<std::string>{"font Tahoma 8.0 bold FF0000", "fill F0F0F0",
                                        "border thin thin thin thin", "align center"}));
    EXPECT_EQ(readerLines("read_xlsx.py", "styled '" + file + "' A2"),
              (std::vector<std::string>{"font Tahoma 8.0 normal 202020", "fill FFFFFF",
                                        "border thin thin thin thin", "align left"}));
}

TEST_F(WorkbookReadBack, BothWorkbooksWriteWideNumbersAsExactTextInTheLocalesForm) {
    // The first three values are too wide for a double and must become text with the environment's
    // decimal comma. The last, -15 with one decimal place, is -1.5 and stays a number, which has
    // no locale form in the file.
    FakeGridView grid = valueColumn({Value(int64_t{-9223372036854775807 - 1}),
                                     Value(common::Decimal{123456789012345678, 4}),
                                     Value(common::Currency{-9223372036854775807 - 1}),
                                     Value(common::Decimal{-15, 1})});
    const std::string xls = path("sayilar.xls");
    const std::string xlsx = path("sayilar.xlsx");
    exports::exportGrid(turkish_, exports::ExportKind::Excel, xls, &grid, nativeValues());
    exports::exportGrid(turkish_, exports::ExportKind::Xlsx, xlsx, &grid, nativeValues());
    // This reader counts rows and columns from 0, so "1 0" is the first data row; the other one
    // names the same cell A2.
    EXPECT_EQ(readerLines("read_xls.py", "cells '" + xls + "'"),
              (std::vector<std::string>{"0 0 text DEGER", "1 0 text -9223372036854775808",
                                        "2 0 text 12345678901234,5678",
                                        "3 0 text -922337203685477,5808", "4 0 number -1.5"}));
    const std::vector<std::string> cells = readerLines("read_xlsx.py", "cells '" + xlsx + "'");
    // Skips the sheet, freeze and width lines, so at least three lines must have been printed.
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 3, cells.end()),
              (std::vector<std::string>{"cell A1 str General DEGER",
                                        "cell A2 str General -9223372036854775808",
                                        "cell A3 str General 12345678901234,5678",
                                        "cell A4 str General -922337203685477,5808",
                                        "cell A5 float #,##0.00 -1.5"}));
}

TEST_F(WorkbookReadBack, CsvOpensWithTheLocalesSeparatorsAndQuotesAsRfc4180) {
    FakeGridView grid = FakeGridView::simple({{"AD", 80}, {"TUTAR", 80}, {"GUN", 80}, {"AKTIF", 40}},
                                             {});
    grid.columns[1].editorKind = exports::GridEditorKind::Spin;
    grid.columns[2].editorKind = exports::GridEditorKind::Date;
    grid.columns[3].editorKind = exports::GridEditorKind::CheckBox;
    // The first text holds a semicolon, a comma and quotes, so it needs quoting under either
    // separator; the one in the second row holds a line break inside the field. The "?" texts must
    // not appear, not even for the NULL check box, which is expected as an empty field.
    grid.texts = {{cp("Şükrü; \"Öz\", türk"), "?", "29.02.2024", "?"},
                  {cp("İki\r\nsatır"), "?", "", "?"}};
    grid.values = {{Value(), Value(1234.5), Value(stamp(2024, 2, 29).toDate()), Value(true)},
                   {Value(), Value(common::Decimal{123456789012345678, 4}), Value(), Value()}};
    exports::ExportOptions options = nativeValues();
    // The date column then gives its displayed text, 29.02.2024, while the other columns still
    // give their values.
    options.datesAsShown = true;
    const struct {
        // A reference to a member of the fixture, which outlives this table.
        const exports::ExportEnvironment& environment;
        // With a decimal comma the fields are separated by semicolons, so 1234,5 remains one
        // field.
        const char* separator;
        std::vector<std::string> records;
    } cases[] = {
        {turkish_, ";",
         {R"(["AD", "TUTAR", "GUN", "AKTIF"])", R"(["Şükrü; \"Öz\", türk", "1234,5", "29.02.2024", "True"])",
          R"(["İki\r\nsatır", "12345678901234,5678", "", ""])"}},
        {c_, ",",
         {R"(["AD", "TUTAR", "GUN", "AKTIF"])", R"(["Şükrü; \"Öz\", türk", "1234.5", "29.02.2024", "True"])",
          R"(["İki\r\nsatır", "12345678901234.5678", "", ""])"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        // Both passes write to the same name, so the second export has to replace the first file
        // completely.
        const std::string file = path("liste.csv");
        exports::exportGrid(c.environment, exports::ExportKind::Csv, file, &grid, options);
        EXPECT_EQ(readerLines("read_delimited.py",
                              std::string("excel-csv '") + c.separator + "' '" + file + "'"),
                  c.records);
    }
}

// Rows made as they are read, kept a batch at a time when the export streams
// them; counts what was read.
class GeneratedRows : public FakeGridView {
  public:
    GeneratedRows(int rows, bool streams) : rows_(rows), streams_(streams) {
        // Assigns only the base part of the object. It replaces the columns and the other base
        // members, so it has to come before the lines that change them.
        static_cast<FakeGridView&>(*this) = FakeGridView::simple({{"NO", 60}}, {});
        columns[0].editorKind = exports::GridEditorKind::Spin;
        bound = !streams;
        mode = true;
    }
    // Counts the rows loaded so far, not the rows of the source; it is 0 until a load takes place.
    int rowCount() const override { return held_; }
    std::string displayText(int row, int) const override { return std::to_string(row); }
    Value value(int row, int) const override {
        // Keeps the highest row asked for, plus one. Reading a row twice changes nothing, and
        // asking for the display text is not counted.
        read_ = std::max(read_, row + 1);
        return Value(int32_t{row});
    }
    bool canStreamRows() const override { return streams_; }
    // Adds up to 4,096 rows a call and returns false once all are held. For 1,048,575 rows the
    // first 255 calls give 1,044,480 and the next one the last 4,095.
    bool readMoreRows() override {
        if (held_ >= rows_) return false;
        held_ = std::min(rows_, held_ + 4096);
        return true;
    }
    // Only stores the limit. It takes effect when grid mode is switched off, so it has to be set
    // before that.
    void setRowLimit(std::optional<int> rows) override { limit = rows; }
    void setGridMode(bool on) override {
        // Loads up to one row past the limit, as the result grid does.
        if (!on) held_ = limit ? std::min(rows_, *limit + 1) : rows_;
        FakeGridView::setGridMode(on);
    }

    // Empty means that no limit was set, and switching grid mode off then loads every row.
    std::optional<int> limit;
    int read() const { return read_; }

  private:
    int rows_;
    bool streams_;
    int held_ = 0;
    mutable int read_ = 0;
};

TEST_F(WorkbookReadBack, TooManyRowsAreRefusedOnceTheLimitIsPassedAndNoFileIsLeft) {
    // 65,536 is one row more than the older format takes under its header. The two cases with
    // 2,000,000 rows expect the same message whether the rows are streamed or loaded first.
    const struct {
        exports::ExportKind kind;
        bool streams;
        int rows;
        const char* message;
    } cases[] = {
        {exports::ExportKind::Excel, false, 65536,
         "Sonuç 65.535 satırdan fazla; Excel 97-2003 (*.xls) dosyası başlık satırının altında en "
         "çok 65.535 satır alabilir. Dosya yazılmadı. Daha çok satır için Excel Çalışma Kitabı "
         "(*.xlsx) olarak kaydedin; o 1.048.575 satır alabilir."},
        {exports::ExportKind::Xlsx, true, 2000000,
         "Sonuç 1.048.575 satırdan fazla; Excel Çalışma Kitabı (*.xlsx) dosyası başlık satırının "
         "altında en çok 1.048.575 satır alabilir. Dosya yazılmadı."},
        {exports::ExportKind::Xlsx, false, 2000000,
         "Sonuç 1.048.575 satırdan fazla; Excel Çalışma Kitabı (*.xlsx) dosyası başlık satırının "
         "altında en çok 1.048.575 satır alabilir. Dosya yazılmadı."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A new grid for each case, so that the counters start from zero.
        GeneratedRows grid(c.rows, c.streams);
        try {
            exports::exportGrid(c_, c.kind, path("buyuk"), &grid, nativeValues());
            // Reached only when nothing was thrown. The failure is not fatal, so the checks after
            // the catch still run.
            ADD_FAILURE() << "not refused";
        } catch (const exports::ExportDataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_FALSE(anyFileIn());
        if (c.streams) {
            // A streamed source does not tell its length beforehand, so the limit is met only
            // after a full sheet has been read; the empty folder above shows that this partial
            // output was removed.
            EXPECT_EQ(grid.read(), 1048575) << "every row that fits is written, no more";
        } else {
            // The rows of a sheet less the header: 65,536 - 1 or 1,048,576 - 1.
            const int dataRows = c.kind == exports::ExportKind::Excel ? 65535 : 1048575;
            EXPECT_EQ(grid.limit, dataRows);
            EXPECT_EQ(grid.rowCount(), dataRows + 1) << "one row past the limit is fetched";
            EXPECT_EQ(grid.read(), 0) << "refused before any row is written";
        }
    }
}

TEST_F(WorkbookReadBack, XlsxHoldsAFullSheetStreamedFromTheSource) {
    // The largest grid that fits: with the header it fills all 1,048,576 rows. This is the
    // accepting side of the limit tested above.
    GeneratedRows grid(1048575, true);
    const std::string file = path("tam.xlsx");
    exports::exportGrid(c_, exports::ExportKind::Xlsx, file, &grid, nativeValues());
    EXPECT_EQ(readerLines("read_xlsx.py", "rows '" + file + "'"),
              std::vector<std::string>{"rows 1048576 last 1048576 dimension A1:A1048576"});
}

}  // namespace
}  // namespace sqlc::writers

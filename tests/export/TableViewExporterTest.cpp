// The table view export driven by a plain grid source into a recording provider.
#include <gtest/gtest.h>

#include "export/ExportRegistry.h"
#include "export/ExportTestSupport.h"
#include "export/GridExport.h"
#include "export/RecordingProvider.h"
#include "export/TableViewExporter.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;
using sqlc::common::Value;

namespace {

const ProviderClass kRecExcel{kExportExcel, "", &makeProvider<RecordingProvider>};
const ProviderClass kRecHtml{kExportHtml, "", &makeProvider<RecordingProvider>};
// The text kind gets the provider with the delimiter interface, which saveGridAsText fills before
// the table is written.
const ProviderClass kRecText{kExportText, "", &makeProvider<RecordingDelimitedProvider>};

class TableViewExport : public ::testing::Test {
  protected:
    // The environment is new for each test while the recording is not, so it is emptied before any
    // export runs.
    void SetUp() override {
        env_.providers().registerProvider(&kRecHtml);
        env_.providers().registerProvider(&kRecText);
        env_.providers().registerProvider(&kRecExcel);
        recording() = {};
    }
    ExportEnvironment env_;

    // Two columns and two rows, returned by value so that a test can change its own copy freely.
    static FakeGridView idName() {
        return FakeGridView::simple({{"ID", 40}, {"NAME", 80}}, {{"1", "Ali"}, {"2", "Veli"}});
    }
    void exportHtml(FakeGridView& g) { saveGridAsHtml(env_, "/tmp/t.html", &g, true, true); }
    // Reads the shared recording at each call, so helpers built on it see the new list after a
    // reset.
    static const std::vector<std::string>& calls() { return recording().calls; }
    // The first calls of an ID/NAME export with `rows` table rows: base
    // style, size, widths, then the header row, whose style equals the
    // default style; followed by `rest`.
    static std::vector<std::string> idNameCalls(int rows, const std::vector<std::string>& rest) {
        // The table size counts the header row and passes lines as false, seen as 0. Both header
        // cells log addStyle->0: the cache starts empty, the first one adds the style and the
        // second finds it again. Each cell gets its style before its text.
        std::vector<std::string> out = {"setBaseStyle",
                                        "setTableSize(2," + std::to_string(rows) + ",0)",
                                        "setColWidth(0,40)",
                                        "setColWidth(1,80)",
                                        "addStyle->0",
                                        "applyStyleToArea(0,0,1,1,0)",
                                        "putText(0,0,ID)",
                                        "addStyle->0",
                                        "applyStyleToArea(1,0,1,1,0)",
                                        "putText(1,0,NAME)"};
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
};

}  // namespace

TEST_F(TableViewExport, CallsFollowTheTableOrderWithHeaderAndBothGridLines) {
    FakeGridView g = idName();
    exportHtml(g);
    // Two data rows and the header make 3 table rows. The content style differs from the header by
    // its left alignment and so becomes index 1. Both final passes find the lines already drawn,
    // so adding a style again returns its old index. The bottom pass stops at the first cell of
    // the last row, while the right pass visits each row of the last column.
    const std::vector<std::string> expected =
        idNameCalls(3, {
                           // data rows: one left-aligned content style
                           "addStyle->1",
                           "applyStyleToArea(0,1,1,1,1)",
                           "putText(0,1,1)",
                           "addStyle->1",
                           "applyStyleToArea(1,1,1,1,1)",
                           "putText(1,1,Ali)",
                           "addStyle->1",
                           "applyStyleToArea(0,2,1,1,1)",
                           "putText(0,2,2)",
                           "addStyle->1",
                           "applyStyleToArea(1,2,1,1,1)",
                           "putText(1,2,Veli)",
                           // last row already has its bottom line
                           "cellStyle(0,2)",
                           // right line of the last column, row by row
                           "cellStyle(1,0)",
                           "addStyle->0",
                           "applyStyleIndex(1,0,0)",
                           "cellStyle(1,1)",
                           "addStyle->1",
                           "applyStyleIndex(1,1,1)",
                           "cellStyle(1,2)",
                           "addStyle->1",
                           "applyStyleIndex(1,2,1)",
                           "save",
                       });
    EXPECT_EQ(calls(), expected);
    ASSERT_EQ(recording().styles.size(), 2u);
    EXPECT_EQ(styleBlock(recording().styles[0]), styleBlock(defaultCellStyle()));
    EXPECT_EQ(recording().styles[1].alignment, ExportAlignment::Left);
}

TEST_F(TableViewExport, TextEntryHandsTheThreeDelimitersFirst) {
    FakeGridView g = idName();
    // The delimiters arrive in argument order before any table call. The empty third one is handed
    // over too, so the receiver can rely on getting three.
    saveGridAsText(env_, "/tmp/t.txt", &g, true, true, ";", "\"", "");
    ASSERT_GE(calls().size(), 4u);
    EXPECT_EQ(calls()[0], "addDelimiter(;)");
    EXPECT_EQ(calls()[1], "addDelimiter(\")");
    EXPECT_EQ(calls()[2], "addDelimiter()");
    EXPECT_EQ(calls()[3], "setBaseStyle");
}

TEST_F(TableViewExport, MovedAndHiddenColumnsFollowTheScreen) {
    FakeGridView g = FakeGridView::simple({{"A", 10}, {"B", 20}, {"C", 30}}, {{"a1", "b1", "c1"}});
    // A header entry is the column's index in the list and its width, and its place gives the
    // table column. Column 2 therefore becomes table column 0 with width 30, and column 0 becomes
    // table column 1 with width 50.
    g.headers = {{2, 30}, {0, 50}};  // C moved to the front, B hidden, A widened
    exportHtml(g);
    auto has = [&](const std::string& call) {
        return std::find(calls().begin(), calls().end(), call) != calls().end();
    };
    // Two visible columns, and two rows: the header and the single data row.
    EXPECT_TRUE(has("setTableSize(2,2,0)"));
    EXPECT_TRUE(has("setColWidth(0,30)"));
    EXPECT_TRUE(has("setColWidth(1,50)"));
    EXPECT_TRUE(has("putText(0,0,C)"));
    EXPECT_TRUE(has("putText(1,0,A)"));
    EXPECT_TRUE(has("putText(0,1,c1)"));
    EXPECT_TRUE(has("putText(1,1,a1)"));
    // The hidden column leaves no trace, and its index does not leave a gap in the table either.
    EXPECT_FALSE(has("putText(1,0,B)"));
    EXPECT_FALSE(has("setColWidth(2,20)"));
}

TEST_F(TableViewExport, HeaderAndContentStylesComeFromTheGrid) {
    FakeGridView g = idName();
    g.columns[0].headerAlignment = GridAlignment::Right;
    // Back colour, font colour, then the font's name, style, size and character set. The checks on
    // h below read them back one by one.
    g.columns[0].headerLook = GridCellLook{0x112233, 0x445566, {"Verdana", 3, 11, 162}};
    g.columns[1].editorAlignment = GridAlignment::Other;
    g.columns[0].editorAlignment = GridAlignment::Center;
    // This key is (view row, view column). In the table the cell is (1, 2) in (column, row) order,
    // since the header takes row 0.
    g.contentLookAt[{1, 1}] = GridCellLook{0x00FF00, 0x0000FF, {"Courier New", 4, 9, 0}};
    exportHtml(g);

    // The styles are taken at save, after the final border passes, so they are what a writer would
    // put into the file.
    const auto& at = recording().finalStyles;
    const ExportCellStyle& h = at.at({0, 0});
    EXPECT_EQ(h.alignment, ExportAlignment::Right);
    EXPECT_EQ(h.backColor, 0x112233);
    EXPECT_EQ(h.fontColor, 0x445566);
    EXPECT_EQ(fontNameOf(h), "Verdana");
    EXPECT_EQ(h.fontStyle, 3);
    EXPECT_EQ(h.fontSize, 11);
    EXPECT_EQ(h.fontCharset, 162);
    // The header look carries no borders; the exporter gives header cells all their lines itself.
    for (const ExportBorder& b : h.borders) EXPECT_EQ(b.width, 1);

    EXPECT_EQ(at.at({0, 1}).alignment, ExportAlignment::Center);
    EXPECT_EQ(at.at({1, 1}).alignment, ExportAlignment::Left);  // any other value: left
    const ExportCellStyle& odd = at.at({1, 2});                 // view row 1, column 1
    EXPECT_EQ(odd.backColor, 0x00FF00);
    EXPECT_EQ(odd.fontColor, 0x0000FF);
    EXPECT_EQ(fontNameOf(odd), "Courier New");
    EXPECT_EQ(odd.fontStyle, 4);
    EXPECT_EQ(odd.fontSize, 9);

    // header 0; header 1, which equals the centred content of column 0 with all
    // lines drawn (both are the default style); content of column 1; the odd cell
    EXPECT_EQ(recording().styles.size(), 4u);
    // Column 0 has centred content here, which together with full grid lines gives the default
    // style, the same as the plain header of column 1. The equal blocks explain why four styles
    // are enough.
    EXPECT_EQ(styleBlock(at.at({1, 0})), styleBlock(at.at({0, 1})));
}

TEST_F(TableViewExport, GridLinesSetTheContentBordersAndTheFinalPasses) {
    struct Case {
        GridLines lines;
        int horizontal, vertical;
        bool rightPass;
    };
    // The numbers are the expected line widths. The right pass depends on vertical lines only, so
    // it runs for Both and Vertical, while the bottom line of the last row is wanted in each case.
    for (Case c :
         {Case{GridLines::Both, 1, 1, true}, Case{GridLines::None, 0, 0, false},
          Case{GridLines::Vertical, 0, 1, true}, Case{GridLines::Horizontal, 1, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.lines));
        // All cases run in one test, so without this the calls and final styles of an earlier case
        // would satisfy the checks of a later one.
        recording() = {};
        FakeGridView g = idName();
        g.lines = c.lines;
        exportHtml(g);
        const auto& at = recording().finalStyles;
        // The first data cell lies in neither the last row nor the last column, so the final
        // passes leave it alone and its borders show the grid line setting itself.
        const ExportCellStyle& inner = at.at({0, 1});
        EXPECT_EQ(inner.borders[kBorderTop].width, c.horizontal);
        EXPECT_EQ(inner.borders[kBorderBottom].width, c.horizontal);
        EXPECT_EQ(inner.borders[kBorderLeft].width, c.vertical);
        EXPECT_EQ(inner.borders[kBorderRight].width, c.vertical);
        for (int col = 0; col < 2; ++col) {
            // the last row always ends with a bottom line
            EXPECT_EQ(at.at({col, 2}).borders[kBorderBottom].width, 1) << col;
            // Header cells keep lines on all four sides whatever the grid line setting is.
            for (const ExportBorder& b : at.at({col, 0}).borders) EXPECT_EQ(b.width, 1);
        }
        // Row 1 is not the last row, so the bottom pass never asks for cell (1,1). A query for it
        // can only come from the right pass.
        const bool pass =
            std::find(calls().begin(), calls().end(), "cellStyle(1,1)") != calls().end();
        EXPECT_EQ(pass, c.rightPass);
    }
}

TEST_F(TableViewExport, LastRowWithoutLinesGetsBottomLinesUpToTheFirstDrawnOne) {
    FakeGridView g = idName();
    g.lines = GridLines::None;
    exportHtml(g);
    // Two cells with three calls each and the save make 7. Index 0 is the header style and 1 the
    // content without lines; adding the bottom line makes style 2, which both cells share. No
    // right pass follows because vertical lines are off.
    const std::vector<std::string> tail(calls().end() - 7, calls().end());
    const std::vector<std::string> expected = {
        "cellStyle(0,2)", "addStyle->2", "applyStyleIndex(0,2,2)",
        "cellStyle(1,2)", "addStyle->2", "applyStyleIndex(1,2,2)",
        "save",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(TableViewExport, ResultWithoutRowsWritesTheHeaderRowOnly) {
    FakeGridView g = FakeGridView::simple({{"ID", 40}, {"NAME", 80}}, {});
    exportHtml(g);
    // With no data rows the header is also the last row. Cell (0,0) already has a bottom line, so
    // that pass ends after one query. The right pass then handles the one cell of column 1, and
    // its style stays 0.
    EXPECT_EQ(calls(), idNameCalls(1, {"cellStyle(0,0)", "cellStyle(1,0)", "addStyle->0",
                                       "applyStyleIndex(1,0,0)", "save"}));
}

TEST_F(TableViewExport, ViewsWithoutCellsStillSave) {
    FakeGridView noColumns = FakeGridView::simple({}, {});
    exportHtml(noColumns);
    // Without columns no size is set, but the base style and the save still happen, so an export
    // with nothing to show ends like any other.
    EXPECT_EQ(calls(), (std::vector<std::string>{"setBaseStyle", "save"}));

    // Hidden header and no rows: no table can be sized, so nothing is put in it.
    recording() = {};
    // A column exists here, but there are no rows at all once the header is hidden, so the table
    // is as empty as one without columns.
    FakeGridView empty = FakeGridView::simple({{"ID", 40}}, {});
    empty.header = false;
    exportHtml(empty);
    EXPECT_EQ(calls(), (std::vector<std::string>{"setBaseStyle", "save"}));
}

TEST_F(TableViewExport, NativeFormatHandsStoredValuesOfValueEditorsOnly) {
    FakeGridView g = FakeGridView::simple({{"TARIH", 60}, {"AD", 60}, {"TUTAR", 60}},
                                          {{"01.02.2023", "Ali", ""}});
    g.columns[0].editorKind = GridEditorKind::Date;
    g.columns[1].editorKind = GridEditorKind::Text;
    g.columns[2].editorKind = GridEditorKind::Currency;
    // The stored values differ from the shown texts on purpose. The text column holds the integer
    // 7 under the text "Ali", so the result shows which of the two was used.
    g.values = {{Value(sqlc::common::Date{44958.0}), Value(int32_t{7}), Value::null()}};
    // The last argument asks for native values; the same grid is exported with false further down.
    saveGridAsExcel(env_, "/tmp/t.xls", &g, true, true, true);

    ASSERT_EQ(recording().values.size(), 3u);
    // Serial 44958 is 1 February 2023, the date in the shown text, and it arrives as a date rather
    // than as that text.
    EXPECT_EQ(recording().values[0].second, Value(sqlc::common::Date{44958.0}));
    // A text editor hands over what the grid shows, so the stored 7 never reaches the provider.
    EXPECT_EQ(recording().values[1].second, Value(std::string("Ali")));
    // A stored null stays null and is not replaced by the empty text on the screen.
    EXPECT_TRUE(recording().values[2].second.isNull());
    auto has = [&](const std::string& call) {
        return std::find(calls().begin(), calls().end(), call) != calls().end();
    };
    EXPECT_TRUE(has("putText(0,0,TARIH)"));  // captions stay texts
    EXPECT_TRUE(has("putValue(0,1)"));

    recording() = {};
    saveGridAsExcel(env_, "/tmp/t.xls", &g, true, true, false);
    // Without native values every cell goes through putText, so nothing is recorded as a value.
    // The lambda above still works, since it reads the call list anew.
    EXPECT_TRUE(recording().values.empty());
    EXPECT_TRUE(has("putText(0,1,01.02.2023)"));
}

// Check boxes hand over their Boolean; a date a spreadsheet cannot show
// (before 1900-01-01, serial 2) goes as the text the grid shows, while a time
// of day, whose serial is below 1 as well, stays a value.
TEST_F(TableViewExport, NativeFormatBooleansAndDatesBefore1900) {
    FakeGridView g = FakeGridView::simple({{"AKTIF", 40}, {"TARIH", 60}, {"SAAT", 60}},
                                          {{"True", "01.01.0001", "06:00:00"},
                                           {"False", "01.01.1900", "12:00:00"},
                                           {"True", "31.12.1899 18:00:00", "00:00:00"}});
    g.columns[0].editorKind = GridEditorKind::CheckBox;
    g.columns[1].editorKind = GridEditorKind::Date;
    g.columns[2].editorKind = GridEditorKind::Time;
    // Each row pairs one date with one time of day. -693593 is far below the limit, 2 is exactly
    // the first date a spreadsheet shows, and 31 December 1899 at 18:00 is serial 1.75, just under
    // it. The times 0.25, 0.5 and 0 are 06:00, 12:00 and midnight.
    g.values = {
        {Value(true), Value(sqlc::common::Date{-693593.0}), Value(sqlc::common::Date{0.25})},
        {Value(false), Value(sqlc::common::Date{2.0}), Value(sqlc::common::Date{0.5})},
        {Value(true), Value(sqlc::common::TimeStamp{1899, 12, 31, 18, 0, 0, 0}),
         Value(sqlc::common::Date{0.0})}};
    saveGridAsExcel(env_, "/tmp/t.xls", &g, true, true, true);

    // Values arrive row by row from left to right. Only the two dates below serial 2 turn into
    // their shown texts; 2.0 itself stays a date, and so does the zero for midnight.
    std::vector<Value> expected = {Value(true),
                                   Value(std::string("01.01.0001")),
                                   Value(sqlc::common::Date{0.25}),
                                   Value(false),
                                   Value(sqlc::common::Date{2.0}),
                                   Value(sqlc::common::Date{0.5}),
                                   Value(true),
                                   Value(std::string("31.12.1899 18:00:00")),
                                   Value(sqlc::common::Date{0.0})};
    // Stops the test when the counts differ, because the loop would otherwise read past the end of
    // the shorter list.
    ASSERT_EQ(recording().values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recording().values[i].second, expected[i]) << "value " << i;
    }
}

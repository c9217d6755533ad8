// The export command: the dialog's set-up per button, a cancelled dialog, and
// the file written under the chosen name with the button's extension.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/CodePage.h"
#include "core/ExportCommand.h"
#include "export/writers/StandardProviders.h"
#include "support/Files.h"
#include "support/Recorders.h"

using namespace sqlc;
namespace fs = std::filesystem;

namespace {

// Two columns (ID, AD) and two rows, as a grid would show them.
class SmallGrid : public exports::GridViewSource {
  public:
    std::vector<exports::GridHeaderCell> headerCells() const override { return {{0, 40}, {1, 80}}; }
    // The methods tell the columns apart by c: 0 is ID, and any other index counts as AD.
    std::string caption(int c) const override { return c == 0 ? "ID" : "AD"; }
    exports::GridAlignment headerAlignment(int) const override {
        return exports::GridAlignment::Left;
    }
    exports::GridAlignment editorAlignment(int c) const override {
        return c == 0 ? exports::GridAlignment::Right : exports::GridAlignment::Left;
    }
    exports::GridEditorKind editorKind(int c) const override {
        return c == 0 ? exports::GridEditorKind::Spin : exports::GridEditorKind::Text;
    }
    // Empty looks here and in contentLook leave the style at its defaults, so the exports are
    // checked for content and not for appearance.
    exports::GridCellLook headerLook(int) const override { return {}; }
    bool headerShown() const override { return true; }
    exports::GridLines gridLines() const override { return exports::GridLines::Both; }
    int rowCount() const override { return 2; }
    // Rows count from 0 but the ID shown counts from 1, so row 0 reads 1 and Ali, row 1 reads 2
    // and Gül. The ü is there to bring out the encoding of the written file.
    std::string displayText(int r, int c) const override {
        return c == 0 ? std::to_string(r + 1) : (r == 0 ? "Ali" : std::string("Gül"));
    }
    // Must agree with displayText: the ID is the same number as an int32_t, and the name is taken
    // from displayText itself.
    common::Value value(int r, int c) const override {
        return c == 0 ? common::Value(int32_t(r + 1)) : common::Value(displayText(r, c));
    }
    exports::GridCellLook contentLook(int, int) const override { return {}; }
};

class ExportCommandTest : public ::testing::Test {
  protected:
    // Tests compare this list as a whole, order included, so a stray or missing file fails them.
    std::vector<std::string> filesInFolder() const { return temp_.entries(); }

    const exports::ExportEnvironment exportEnvironment_ = writers::standardExportEnvironment();
    testsupport::TempFolder temp_;
    // Refers into temp_, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    const fs::path& folder_ = temp_.path();
    SmallGrid grid_;
    // Works in both directions. A test sets answer, accept and chosenFilter before the export, and
    // afterwards reads what the command asked for in extension, description, pattern and filters,
    // with shown counting the dialogs.
    testsupport::ScriptedSaveDialog dialog_;
};

TEST_F(ExportCommandTest, EachButtonSetsItsExtensionAndFilterAndReplacesTheExtension) {
    const struct {
        core::ExportButton button;
        const char* extension;
        const char* description;  // UTF-8
        const char* pattern;
    } rows[] = {
        {core::ExportButton::Html, "html", "HTML Dosyaları", "*.html"},
        {core::ExportButton::Xml, "xml", "XML Dosyaları", "*.xml"},
        {core::ExportButton::Excel, "xls", "Excel 97-2003", "*.xls"},
        {core::ExportButton::Text, "txt", "Text Dosyaları", "*.txt"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.extension);
        // The name carries an extension that belongs to no button, so each pass has to replace it:
        // rapor.dat becomes rapor.html, then rapor.xml and so on.
        dialog_.answer = (folder_ / "rapor.dat").string();
        EXPECT_EQ(core::exportGrid(exportEnvironment_, r.button, dialog_, &grid_),
                  core::Outcome::done);
        EXPECT_EQ(dialog_.extension, r.extension);
        EXPECT_EQ(std::string(dialog_.description), r.description);
        EXPECT_EQ(dialog_.pattern, r.pattern);
        const fs::path written = folder_ / (std::string("rapor.") + r.extension);
        // Stops the test when the file is missing, because file_size would throw on it.
        ASSERT_TRUE(fs::exists(written));
        EXPECT_GT(fs::file_size(written), 0u);
    }
    EXPECT_FALSE(fs::exists(folder_ / "rapor.dat"));
    // Four exports leave five files: rapor.xsl is written in addition to the four files named
    // after the buttons.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"rapor.html", "rapor.txt", "rapor.xls",
                                                         "rapor.xml", "rapor.xsl"}));
}

TEST_F(ExportCommandTest, TheChosenFileTypeOrTheNamesExtensionDecidesTheFormat) {
    // A known extension in the name wins over the chosen filter: d.xls stays xls although filter 1
    // is xlsx, and c.XLSX gives xlsx under filter 0. With an unknown extension or none the filter
    // decides, so b.dat under filter 1 becomes b.xlsx. The extension is written in lower case.
    const struct {
        core::ExportButton button;
        int filter;
        const char* answer;
        const char* written;
        // Shows that the content follows the extension too, since a wrong format could still carry
        // the right file name.
        const char* starts;  // the file's first bytes
    } rows[] = {
        {core::ExportButton::Excel, 0, "a", "a.xls", "\xD0\xCF\x11\xE0"},
        {core::ExportButton::Excel, 1, "b.dat", "b.xlsx", "PK\x03\x04"},
        {core::ExportButton::Excel, 0, "c.XLSX", "c.xlsx", "PK\x03\x04"},
        {core::ExportButton::Excel, 1, "d.xls", "d.xls", "\xD0\xCF\x11\xE0"},
        {core::ExportButton::Text, 1, "e", "e.csv", "\xEF\xBB\xBFID;AD\r\n1;Ali"},
        {core::ExportButton::Text, 0, "f.csv", "f.csv", "\xEF\xBB\xBFID;AD\r\n1;Ali"},
    };
    // With the ',' handed in here, the CSV rows expect a semicolon between the fields, as in
    // ID;AD.
    const exports::ExportEnvironment turkish = writers::standardExportEnvironment({}, ',', 1.0);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer);
        dialog_.answer = (folder_ / r.answer).string();
        dialog_.chosenFilter = r.filter;
        EXPECT_EQ(core::exportGrid(turkish, r.button, dialog_, &grid_), core::Outcome::done);
        const std::string bytes = testsupport::readFile(folder_ / r.written);
        // A file shorter than the expected start gives a shorter substring and a plain mismatch,
        // not an exception.
        EXPECT_EQ(bytes.substr(0, std::string(r.starts).size()), r.starts);
    }
    // The dialog offers the button's types, the default first.
    ASSERT_EQ(dialog_.filters.size(), 2u);
    // The dialog still holds the filters of the loop's last pass, which used the Text button.
    EXPECT_EQ(dialog_.filters[1].description, "CSV");
    EXPECT_EQ(dialog_.filters[1].pattern, "*.csv");
    // Run again only to have the dialog filled with Excel's filters; the outcome is not looked at.
    core::exportGrid(turkish, core::ExportButton::Excel, dialog_, &grid_);
    ASSERT_EQ(dialog_.filters.size(), 2u);
    EXPECT_EQ(std::string(dialog_.filters[1].description), "Excel Çalışma Kitabı");
    EXPECT_EQ(dialog_.filters[1].pattern, "*.xlsx");
}

TEST_F(ExportCommandTest, TextExportHoldsHeaderAndRowsInCodePage1254) {
    // The name has no extension, so the Text button's default adds .txt.
    dialog_.answer = (folder_ / "liste").string();
    core::exportGrid(exportEnvironment_, core::ExportButton::Text, dialog_, &grid_);
    const std::string text = testsupport::readFile(folder_ / "liste.txt");
    EXPECT_NE(text.find("ID"), std::string::npos);
    EXPECT_NE(text.find("AD"), std::string::npos);
    // The expected name is converted first: in code page 1254 the ü is one byte, in UTF-8 two, so
    // the UTF-8 literal would not be found.
    EXPECT_NE(text.find(common::Charset::legacy().fromUtf8("Gül")), std::string::npos);
}

TEST_F(ExportCommandTest, CancelledDialogWritesNothing) {
    dialog_.accept = false;
    // A usable path is set all the same, so an export that ignored the cancelling would leave a
    // file behind.
    dialog_.answer = (folder_ / "rapor.html").string();
    for (auto b : {core::ExportButton::Html, core::ExportButton::Xml, core::ExportButton::Excel,
                   core::ExportButton::Text})
        EXPECT_EQ(core::exportGrid(exportEnvironment_, b, dialog_, &grid_),
                  core::Outcome::cancelled);
    // One dialog for each of the four buttons, so every cancelled outcome came from the dialog
    // itself.
    EXPECT_EQ(dialog_.shown, 4);
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(ExportCommandTest, FailuresPassOnToTheCaller) {
    // The folder yok does not exist in the fresh temporary folder, so the file cannot be created.
    dialog_.answer = (folder_ / "yok" / "rapor.html").string();
    EXPECT_ANY_THROW(
        core::exportGrid(exportEnvironment_, core::ExportButton::Html, dialog_, &grid_));
    // Neither a part of the file nor the missing folder may be left behind.
    EXPECT_TRUE(filesInFolder().empty());
}

TEST(ExportKinds, ChosenByExtensionIgnoringCase) {
    using exports::ExportKind;
    EXPECT_EQ(core::exportKindForExtension("html"), ExportKind::Html);
    // A leading dot is accepted, so an extension taken from a file path can be passed on as it is.
    EXPECT_EQ(core::exportKindForExtension(".XML"), ExportKind::Xml);
    EXPECT_EQ(core::exportKindForExtension("Xls"), ExportKind::Excel);
    EXPECT_EQ(core::exportKindForExtension("xlsx"), ExportKind::Xlsx);
    EXPECT_EQ(core::exportKindForExtension("txt"), ExportKind::Text);
    EXPECT_EQ(core::exportKindForExtension("csv"), ExportKind::Csv);
    // An unknown or empty extension gives no kind, which leaves the choice to the caller.
    EXPECT_EQ(core::exportKindForExtension("tsv"), std::nullopt);
    EXPECT_EQ(core::exportKindForExtension(""), std::nullopt);
}

}  // namespace

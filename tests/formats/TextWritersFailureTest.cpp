// A failed export leaves an existing file untouched and no partial file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "export/AtomicFile.h"
#include "export/ExportDataError.h"
#include "export/ExportRegistry.h"
#include "export/ExportTestSupport.h"
#include "export/GridExport.h"
#include "export/writers/HtmlExportProvider.h"
#include "export/writers/StandardProviders.h"
#include "export/writers/TextExportProvider.h"
#include "export/writers/XmlExportProvider.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;

namespace {
class TextWritersFailure : public ::testing::Test {
  protected:
    const ExportEnvironment env_ = sqlc::writers::standardExportEnvironment();
    // Two rows matter: one test lets the first be read and fails on the second.
    FakeGridView grid = FakeGridView::simple({{"ID", 40}}, {{"1"}, {"2"}});
    TempFolder dir;
};
}  // namespace

TEST_F(TextWritersFailure, StyleSheetThatCannotBeWrittenKeepsTheOldXml) {
    writeFile(dir.file("rapor.xml"), "OLD XML");
    // A folder holding the style sheet's name makes that file impossible to put in place, while
    // the XML file itself could still be written. The export has to fail as a whole, so that the
    // XML never refers to a style sheet that was not written.
    std::filesystem::create_directory(dir.path() / "rapor.xsl");  // blocks the style sheet
    EXPECT_THROW(saveGridAsXml(env_, dir.file("rapor"), &grid, true, true, "xml"),
                 std::system_error);
    EXPECT_EQ(readFile(dir.file("rapor.xml")), "OLD XML");
    // Comparing the whole folder listing also catches a temporary file left behind under any name.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"rapor.xml", "rapor.xsl"}));
}

TEST_F(TextWritersFailure, MissingFolderFailsWithTheFileNameAndWritesNothing) {
    try {
        // The folder "yok" does not exist and must not be created by the export. The message has
        // to carry the final name, with the extension the export added.
        saveGridAsHtml(env_, dir.file("yok/rapor"), &grid, true, true, "html");
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("yok/rapor.html"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(TextWritersFailure, GridFailingHalfWayLeavesTheOldFile) {
    writeFile(dir.file("rapor.txt"), "OLD TEXT");
    // Row 0 is delivered normally and the error comes at row 1, when part of the table has already
    // been taken from the grid. The grid's own exception must reach the caller.
    grid.onDisplayText = [](int row) {
        if (row == 1) throw std::runtime_error("grid failed");
    };
    EXPECT_THROW(saveGridAsText(env_, dir.file("rapor"), &grid, true, true, "", "", "", "txt"),
                 std::runtime_error);
    EXPECT_EQ(readFile(dir.file("rapor.txt")), "OLD TEXT");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"rapor.txt"}));
}

TEST_F(TextWritersFailure, StopBeforeTheFileReplacesTheTargetKeepsTheOldFile) {
    // The last point a stop (a signal, "İptal") is heard is right before
    // the rename: every writer asks there, and a stop keeps the old file.
    ExportEnvironment env = sqlc::writers::standardExportEnvironment();
    int asked = 0;
    env.setBeforeReplace([&asked] {
        // Counts before throwing, so that a writer that never asks shows up in the total below.
        ++asked;
        throw std::runtime_error("stopped");
    });
    const std::pair<ExportKind, const char*> kinds[] = {
        {ExportKind::Text, "txt"},   {ExportKind::Html, "html"}, {ExportKind::Xml, "xml"},
        {ExportKind::Excel, "xls"}, {ExportKind::Xlsx, "xlsx"}, {ExportKind::Csv, "csv"}};
    std::vector<std::string> old;
    for (const auto& [kind, extension] : kinds) {
        SCOPED_TRACE(extension);
        const std::string name = std::string("rapor.") + extension;
        writeFile(dir.file(name), "OLD");
        old.push_back(name);
        EXPECT_THROW(exportGrid(env, kind, dir.file("rapor"), &grid, ExportOptions{}),
                     std::runtime_error);
        EXPECT_EQ(readFile(dir.file(name)), "OLD");
    }
    // One question for each of the six kinds. XML also writes a style sheet, but the first stop
    // ends its export, so it too asks once.
    EXPECT_EQ(asked, 6);
    // The kinds are not in alphabetical order, so the names are sorted to match the folder
    // listing.
    std::sort(old.begin(), old.end());
    EXPECT_EQ(dir.entries(), old);  // no temporary file, no style sheet
}

TEST(StandardProviders, RegisterHtmlTextXmlInThatOrderOnce) {
    ExportEnvironment env;
    sqlc::writers::registerStandardProviders(env.providers());
    // The second call is deliberate: registering again must leave the first three classes in their
    // places.
    sqlc::writers::registerStandardProviders(env.providers());
    const auto& classes = env.providers().classes();
    // Stops the test before the indexing below could run past the end; further providers may
    // follow the first three.
    ASSERT_GE(classes.size(), 3u);
    EXPECT_EQ(classes[0]->kind, kExportHtml);
    EXPECT_EQ(classes[1]->kind, kExportText);
    EXPECT_EQ(classes[2]->kind, kExportXml);
    EXPECT_EQ(classes[0]->description, "Export to Web page (*.html)");
    EXPECT_EQ(classes[1]->description, "Export to text format (*.txt)");
    EXPECT_EQ(classes[2]->description, "Export to XML document (*.xml)");
    auto text = env.createProvider(kExportText, "/tmp/r.txt");
    EXPECT_NE(dynamic_cast<sqlc::writers::TextExportProvider*>(text.get()), nullptr);
    // The text writer offers a delimiter list and the HTML writer gives null, so a caller has to
    // check the pointer before adding delimiters.
    EXPECT_NE(text->delimiters(), nullptr);
    auto html = env.createProvider(kExportHtml, "/tmp/r.html");
    EXPECT_EQ(html->delimiters(), nullptr);
    EXPECT_EQ(sqlc::writers::XmlExportProvider::kind(), 3);
}

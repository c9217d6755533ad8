// The export fuzzers' seed grids through every entry point, and each workbook
// read back by independent readers (olefile and xlrd): it must open, and every
// cell whose content the grid fixes must hold it. This also runs the seeds
// under the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "export/ExportCellStyle.h"
#include "export/ExportDataError.h"
#include "export/ExportTestSupport.h"
#include "export/writers/StandardProviders.h"
#include "fuzz/support/FuzzGrid.h"
#include "support/Process.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;
using sqlc::fuzz::FuzzGrid;
using sqlc::fuzz::FuzzInput;

namespace {

using sqlc::testsupport::readerCommand;
using sqlc::testsupport::shellOutput;

std::string hexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        s.push_back(digits[c >> 4]);
        s.push_back(digits[c & 15]);
    }
    return s.empty() ? "-" : s;
}

std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

bool nativeEditor(GridEditorKind kind) {
    return kind == GridEditorKind::Date || kind == GridEditorKind::Currency ||
           kind == GridEditorKind::Spin || kind == GridEditorKind::Calc ||
           kind == GridEditorKind::Time;
}

// What the readers must find in the workbook of `grid`, one fact a line:
// "table <rows> <columns>" and, where the grid fixes a cell's content,
// "text <row> <col> <charset> <hex bytes>" (8-bit text in the code page of the
// cell's font) or "number <row> <col> <value>". A shown column's cell column
// is its on-screen position while every column left of it has a positive
// width and no later column edge falls left of its right edge; those are the
// columns listed.
std::string expectations(const FuzzGrid& grid) {
    const auto headers = grid.headerCells();
    const int rows = grid.rowCount() + (grid.headerShown() ? 1 : 0);
    std::string out;
    const bool sized = !headers.empty() && rows > 0;
    out += "table " + std::to_string(sized ? rows : 0) + " " +
           std::to_string(sized ? headers.size() : 0) + "\n";
    size_t fixed = 0;  // columns [0, fixed) have known cell columns
    int64_t edge = 0;
    while (fixed < headers.size() && headers[fixed].width > 0) edge += headers[fixed++].width;
    int64_t sum = edge;
    for (size_t c = fixed; c < headers.size(); ++c) {
        sum += headers[c].width;
        if (sum < INT32_MIN || sum > INT32_MAX) return out;  // beyond any real grid
        while (fixed > 0 && std::max<int64_t>(sum, 0) < edge) edge -= headers[--fixed].width;
    }
    if (edge > INT32_MAX) return out;
    for (size_t c = 0; c < fixed; ++c) {
        const int column = headers[c].column;
        const std::string col = std::to_string(c);
        int r = 0;
        auto text = [&](const std::string& t, int charset) {
            const std::string plain = withoutCarriageReturns(t);
            if (!plain.empty())
                out += "text " + std::to_string(r) + " " + col + " " + std::to_string(charset) +
                       " " + hexOf(plain) + "\n";
        };
        if (grid.headerShown()) {
            text(grid.caption(column), grid.headerLook(column).font.charset);
            ++r;
        }
        for (int i = 0; i < grid.rowCount(); ++i, ++r) {
            const int charset = grid.contentLook(i, column).font.charset;
            if (!grid.nativeFormat || !nativeEditor(grid.editorKind(column))) {
                text(grid.displayText(i, column), charset);
                continue;
            }
            const sqlc::common::Value v = grid.value(i, column);
            using K = sqlc::common::Value::Kind;
            if (v.kind() == K::Text8) text(v.asText8(), charset);
            if (v.kind() == K::Int32)
                out += "number " + std::to_string(r) + " " + col + " " +
                       std::to_string(v.asInt32()) + "\n";
        }
    }
    return out;
}

std::vector<std::filesystem::path> seeds() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(SQLC_SOURCE_DIR "/fuzz/corpus/export"))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(FuzzSeedWorkbooks, EverySeedExportsAndItsWorkbookReadsBack) {
    const ExportEnvironment env = sqlc::writers::standardExportEnvironment();
    const auto files = seeds();
    ASSERT_FALSE(files.empty());
    TempFolder dir;
    std::string workbooks;  // arguments of the reader: workbook and facts, in pairs
    std::string expected;   // its verdicts
    long cellFacts = 0;
    for (const auto& file : files) {
        const std::string seed = file.filename().string();
        SCOPED_TRACE(seed);
        const std::string bytes = readFile(file.string());
        FuzzInput in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        FuzzGrid grid(in);
        for (int kind = 1; kind <= 4; ++kind) {
            const std::string name = dir.file(seed);
            const std::string written = name + "." + sqlc::fuzz::exportExtension(kind);
            try {
                sqlc::fuzz::exportGrid(env, kind, name, grid);
            } catch (const ExportDataError& e) {
                // A table the writer refuses leaves no file behind.
                EXPECT_FALSE(std::filesystem::exists(written)) << e.what();
                continue;
            }
            EXPECT_TRUE(std::filesystem::exists(written));
            if (kind != 1) {
                std::filesystem::remove(written);
                continue;
            }
            const std::string facts = expectations(grid);
            writeFile(name + ".expect", facts);
            workbooks += " '" + written + "' '" + name + ".expect'";
            const auto count = std::count(facts.begin(), facts.end(), '\n');
            expected += written + ": ok, " + std::to_string(count) + " facts\n";
            cellFacts += count - 1;
        }
        std::filesystem::remove(dir.file(seed + ".xsl"));
    }
    ASSERT_FALSE(workbooks.empty()) << "no seed gave a workbook";
    EXPECT_EQ(shellOutput(readerCommand("read_xls.py", "facts" + workbooks) + " 2>&1"), expected);
    // The seeds must fix enough cells for the comparison to mean something.
    EXPECT_GT(cellFacts, 1000);
}

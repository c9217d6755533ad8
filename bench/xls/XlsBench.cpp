// Fills and saves a workbook the way the grid export does and prints the time
// of each phase; peak memory is read with /usr/bin/time -v around it.
//   xls_bench mixed <rows> <file>   4 integer, 2 decimal, 3 Turkish text, 1 date column
//   xls_bench ints <rows> <file>    256 columns of small integers
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/CodePage.h"
#include "export/ExportCellStyle.h"
#include "export/writers/XlsExportProvider.h"

using namespace sqlc;

namespace {

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: xls_bench mixed|ints <rows> <file>\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int rows = std::atoi(argv[2]);
    const std::string file = argv[3];
    const bool mixed = mode == "mixed";
    // A mode other than "mixed" runs as ints. The 10 columns are the 4 + 2 + 3 + 1 of the mixed
    // layout, and 256 is the most columns an .xls sheet can hold.
    const int cols = mixed ? 10 : 256;

    const std::string names[] = {std::string("Çağlar Şükrü Işıkoğlu"),
                                 std::string("İzmir Ödemiş"),
                                 std::string("Ğ harfli güzel açıklama")};
    const exports::ExportEnvironment environment;
    // Started before the provider is built, so the fill time includes its construction, the table
    // size, the column widths and the header.
    const auto start = std::chrono::steady_clock::now();
    {
        writers::XlsExportProvider p(file, environment);
        p.setBaseStyle(exports::defaultCellStyle());
        // One row more than asked for, because row 0 is the header and the data occupy rows 1 to
        // rows.
        p.setTableSize(cols, rows + 1, false);
        for (int c = 0; c < cols; ++c) p.setColWidth(c, 80);
        exports::ExportCellStyle header = exports::defaultCellStyle();
        header.fontStyle = exports::kFontBold;
        for (int c = 0; c < cols; ++c) {
            const int idx = p.addStyle(header);
            p.applyStyleToArea(c, 0, 1, 1, idx);
            p.putText(c, 0, "KOLON" + std::to_string(c));
        }
        exports::ExportCellStyle content = exports::defaultCellStyle();
        content.alignment = exports::ExportAlignment::Left;
        for (int r = 1; r <= rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // The style is registered again for each cell instead of once outside the loops,
                // so the cost of addStyle is part of the fill time.
                const int idx = p.addStyle(content);
                p.applyStyleToArea(c, r, 1, 1, idx);
                if (!mixed) {
                    // Values stay within 0 to 99 and repeat: row 98, column 5 gives 103 % 100 = 3.
                    p.putValue(c, r, common::Value(int32_t((r + c) % 100)));
                } else if (c < 4) {
                    // Row 7 gives 70 to 73 in the four columns, so no integer occurs twice.
                    p.putValue(c, r, common::Value(int32_t(r * 10 + c)));
                } else if (c < 6) {
                    p.putValue(c, r, common::Value(double(r) + 0.25 * c));
                } else if (c < 9) {
                    // Columns 6 to 8 map to names 0 to 2. The row number at the end makes the
                    // texts of a column differ, so few strings can be shared.
                    p.putValue(c, r, common::Value(names[c - 6] + " " + std::to_string(r)));
                } else {
                    // The day number cycles through 45000 to 47999, so dates repeat after 3000
                    // rows.
                    p.putValue(c, r, common::Value(common::Date{45000.0 + r % 3000}));
                }
            }
        }
        const double fill = secondsSince(start);
        const auto saveStart = std::chrono::steady_clock::now();
        p.save();
        // The cast widens the column count before the multiplication, which keeps the product out
        // of int range limits.
        std::printf("cells %lld fill %.3f s save %.3f s\n", (long long)cols * (rows + 1), fill,
                    secondsSince(saveStart));
    }
    // Read after the block has closed, so the total also covers the provider's destruction, and
    // the file size is taken once the provider is gone.
    std::printf("total %.3f s file %lld bytes\n", secondsSince(start),
                (long long)std::filesystem::file_size(file));
    return 0;
}

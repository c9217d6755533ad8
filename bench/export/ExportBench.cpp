// Exports a prepared grid of 100,000 rows x 10 columns (integers, decimals,
// dates, Turkish texts of 10-30 characters) to text, HTML and XML, and reports
// time, peak memory and output size against one large sequential write of the
// same size.
//
// Usage: bench_export [folder] [rows] [format: txt, html or xml; all when omitted]
// Each format runs in a process of its own (forked after the grid is
// prepared), so that its peak memory is its own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "export/ExportCellStyle.h"
#include "export/GridExport.h"
#include "export/writers/StandardProviders.h"

using namespace sqlc::exports;

namespace {

// The constructor must append exactly this many cells per row: 1 row number, 1 integer, 2
// decimals, 2 dates and 4 texts. Otherwise the index in displayText() drifts further with each
// row.
constexpr int kColumns = 10;

// All cells are built in the constructor and only read afterwards, so a forked child can use the
// parent's grid without preparing it again.
class PreparedGrid : public GridViewSource {
  public:
    explicit PreparedGrid(int rows) : rows_(rows) {
        const char* words[] = {"çalışan",  "müdürlüğü", "İstanbul", "ağaç",     "şeker", "ılık",
                               "öğretmen", "Gümüşhane", "yazılım",  "değişken", "kuş",   "Iğdır"};
        unsigned seed = 12345;
        // The seed is fixed and unsigned arithmetic wraps by definition, so repeated runs of one
        // build export the same data. Results lie in 0..32767.
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        cells_.reserve(static_cast<size_t>(rows) * kColumns);
        for (int r = 0; r < rows; ++r) {
            cells_.push_back(std::to_string(r + 1));
            // The cast to int comes first because the result can be negative: 0 gives -500000 and
            // 32767 gives 712379.
            cells_.push_back(std::to_string(static_cast<int>(next()) * 37 - 500000));
            // Decimals are stored as text with a comma. The fraction is drawn from 10..99, so it
            // has two digits without padding.
            for (int d = 0; d < 2; ++d) {
                cells_.push_back(std::to_string(next() % 100000) + "," +
                                 std::to_string(10 + next() % 90));
            }
            for (int d = 0; d < 2; ++d) {
                // Days stop at 28, so each date exists in whichever month is drawn. The ten
                // characters and the terminator fit the buffer.
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02u.%02u.%04u", 1 + next() % 28, 1 + next() % 12,
                              1990 + next() % 35);
                cells_.push_back(buf);
            }
            for (int t = 0; t < 4; ++t) {
                // The target of 10 to 30 is in bytes; a letter such as "ş" takes two of them in
                // UTF-8.
                size_t length = 10 + next() % 21;
                std::string text;
                while (text.size() < length) {
                    if (!text.empty()) text += ' ';
                    text += words[next() % 12];
                }
                // The loop above may overshoot the target by part of a word. The length is read
                // again after the cut because the prefix may be shorter than asked.
                text.resize(sqlc::common::utf8Prefix(text, length).size());
                length = text.size();
                // Only the four text columns are counted here, not the numbers and dates.
                textBytes_ += length;
                cells_.push_back(std::move(text));
            }
        }
    }

    std::vector<GridHeaderCell> headerCells() const override {
        std::vector<GridHeaderCell> h;
        // The six number and date columns get width 80, the four text columns 200.
        for (int c = 0; c < kColumns; ++c) h.push_back({c, c < 6 ? 80 : 200});
        return h;
    }
    std::string caption(int c) const override { return "KOLON" + std::to_string(c); }
    GridAlignment headerAlignment(int) const override { return GridAlignment::Center; }
    GridAlignment editorAlignment(int c) const override {
        return c < 4 ? GridAlignment::Right : GridAlignment::Left;
    }
    GridEditorKind editorKind(int) const override { return GridEditorKind::Text; }
    GridCellLook headerLook(int) const override { return GridCellLook{0xC0C0C0, 0, {}}; }
    bool headerShown() const override { return true; }
    GridLines gridLines() const override { return GridLines::Both; }
    int rowCount() const override { return rows_; }
    std::string displayText(int row, int column) const override {
        // Cells lie row after row: row 2, column 3 is element 23. Nothing checks the range, so
        // callers must stay within rowCount() and kColumns.
        return cells_[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)];
    }
    sqlc::common::Value value(int row, int column) const override {
        // Numbers and dates are handed over as strings too, not as typed values.
        return sqlc::common::Value(displayText(row, column));
    }
    GridCellLook contentLook(int, int) const override { return GridCellLook{}; }

    size_t textBytes() const { return textBytes_; }

  private:
    int rows_;
    std::vector<std::string> cells_;
    size_t textBytes_ = 0;
};

long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The key carries its colon, so atol starts at the padding, skips it and stops before the
        // unit.
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    }
    return -1;
}

// Writing 5 makes Linux lower VmHWM to the current resident size. The temporary stream closes
// within the statement, so the reset is done on return.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// User and system processor time of this process so far.
double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Timing {
    double wall;
    double cpu;
};

Timing rawWrite(const std::string& file, size_t size) {
    // Filled before the clocks start, so that only open, write and close are timed.
    const std::string buffer(size, 'x');
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < size) {
        // write() may accept fewer bytes than offered, hence the loop and the moving offset.
        const ssize_t n = ::write(fd, buffer.data() + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    return Timing{seconds(std::chrono::steady_clock::now() - start), cpuSeconds() - cpuStart};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
    const std::string only = argc > 3 ? argv[3] : "";
    // Static, so the lambdas below can use it without a capture; a capturing lambda would not
    // convert to the plain function pointer in Format.
    static const ExportEnvironment environment = sqlc::writers::standardExportEnvironment();

    PreparedGrid grid(rows);
    // The extra row is the header: 100,000 rows give 1,000,010 cells.
    const double cells = static_cast<double>(rows + 1) * kColumns;
    std::printf("%d rows x %d columns, %zu bytes of cell text\n", rows, kColumns, grid.textBytes());
    std::printf("%-6s %8s %8s %11s %9s %9s %7s %7s %8s %12s\n", "format", "time s", "cpu s",
                "size bytes", "raw s", "raw cpu s", "ratio", "cpu rt", "peak MB", "bytes/cell*");

    struct Format {
        const char* name;
        void (*run)(const std::string&, GridViewSource*);
    };
    const Format formats[] = {
        {"txt",
         [](const std::string& f, GridViewSource* g) {
             saveGridAsText(environment, f, g, true, true, "", "", "", "txt");
         }},
        {"html", [](const std::string& f,
                    GridViewSource* g) { saveGridAsHtml(environment, f, g, true, true); }},
        {"xml", [](const std::string& f,
                   GridViewSource* g) { saveGridAsXml(environment, f, g, true, true); }},
    };
    for (const Format& format : formats) {
        if (!only.empty() && only != format.name) continue;
        // Text still buffered at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child > 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
            continue;
        }
        const std::string file = folder + "/bench_export." + format.name;
        resetPeak();
        const long before = statusKb("VmRSS:");
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        format.run(file, &grid);
        const double time = seconds(std::chrono::steady_clock::now() - start);
        const double cpu = cpuSeconds() - cpuStart;
        // Read before rawWrite(), whose buffer is as large as the output and would raise the peak.
        const long peak = statusKb("VmHWM:");
        const size_t size = std::filesystem::file_size(file);
        const Timing raw = rawWrite(folder + "/bench_export.raw", size);
        // With 40,000 kB of growth and 8,000,000 bytes of text, 32,960,000 bytes remain, about 33
        // per cell.
        const double extra =
            (static_cast<double>(peak - before) * 1024.0 - static_cast<double>(grid.textBytes())) /
            cells;
        std::printf("%-6s %8.3f %8.3f %11zu %9.4f %9.4f %7.1f %7.1f %8.1f %12.1f\n", format.name,
                    time, cpu, size, raw.wall, raw.cpu, time / raw.wall, cpu / raw.cpu,
                    static_cast<double>(peak - before) / 1024.0, extra);
        std::filesystem::remove(file);
        std::filesystem::remove(folder + "/bench_export.raw");
        // remove() merely returns false for an absent file, so formats that leave no .xsl pass
        // through here as well.
        std::filesystem::remove(folder + "/bench_export.xsl");
        std::fflush(stdout);
        // _exit() does not flush stdio, hence the flush just before. It also keeps the child from
        // going on to the next format.
        if (child == 0) ::_exit(0);
    }
    std::printf("* peak memory growth during the export less the cell texts, per cell\n");
    return 0;
}

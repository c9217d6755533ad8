// The table, CSV/TSV and export routes of query.
#include "cli/QueryOutput.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/OutputSink.h"
#include "common/CodePage.h"
#include "core/DelimitedText.h"
#include "core/ExportCommand.h"
#include "core/RunControl.h"
#include "export/AtomicFile.h"

namespace sqlc::cli {

namespace {

constexpr std::size_t kFetchBatch = 4096;
constexpr std::size_t kFileChunk = 256 * 1024;

// Fetches every row into the dataset, batch by batch; after each batch
// `seen` gets the rows fetched by it. False when a signal stopped it.
template <class Seen>
bool fetchAll(db::DbDataSet& query, const SignalWatch& signals, Seen seen) {
    while (!query.allFetched()) {
        if (signals.signal()) return false;
        const std::size_t from = query.rowCount();
        query.fetchMore(kFetchBatch);
        seen(from, query.rowCount());
    }
    return !signals.signal();
}

// The padded text layout of the text export: a header of captions, every
// cell padded with spaces to its column's width plus two; widths are the
// longest texts in characters. Lines end in LF; text goes out as UTF-8.
QueryOutputResult writeTable(core::ResultGrid& grid, const SignalWatch& signals, int fd) {
    QueryOutputResult result;
    std::vector<int> shown;  // visible columns in order
    for (std::size_t c = 0; c < grid.columns().size(); ++c)
        if (grid.columns()[c].visible) shown.push_back(static_cast<int>(c));
    std::vector<std::size_t> widths;
    for (int c : shown) widths.push_back(common::utf8Length(grid.caption(c)));
    const bool complete = fetchAll(grid.query(), signals, [&](std::size_t from, std::size_t to) {
        for (std::size_t r = from; r < to; ++r)
            for (std::size_t i = 0; i < shown.size(); ++i)
                widths[i] = std::max(
                    widths[i], common::utf8Length(grid.displayText(static_cast<int>(r), shown[i])));
    });
    if (!complete) {
        result.stopped = true;
        return result;
    }
    OutputSink sink(fd);
    auto cell = [&](const std::string& text, std::size_t width) {
        sink.buffer() += text;
        sink.buffer().append(width - common::utf8Length(text) + 2, ' ');
    };
    for (std::size_t i = 0; i < shown.size(); ++i) cell(grid.caption(shown[i]), widths[i]);
    sink.buffer() += '\n';
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        if (signals.signal()) {
            result.stopped = true;
            return result;
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            cell(grid.displayText(r, shown[i]), widths[i]);
        sink.buffer() += '\n';
        if (!sink.written()) break;
        ++result.rows;
    }
    sink.flush();
    result.readerGone = sink.readerGone();
    return result;
}

// Rows as CSV or TSV, each written as it is fetched; nothing is kept.
template <class Write>
QueryOutputResult streamDelimited(const CommandLine& line, core::DelimitedFormat format,
                                  db::DbDataSet& query, const SignalWatch& signals,
                                  std::string& buffer, Write write) {
    QueryOutputResult result;
    core::DelimitedText text(format, query.fields(), line.nullText);
    if (line.header) text.appendHeader(buffer);
    std::vector<common::Value> row;
    while (query.fetchNext(row)) {
        text.appendRow(buffer, row);
        ++result.rows;
        if (!write()) {
            result.readerGone = true;
            return result;
        }
        if (signals.signal()) {
            result.stopped = true;
            return result;
        }
    }
    return result;
}

core::DelimitedFormat delimitedFormat(OutputFormat format) {
    return format == OutputFormat::Csv ? core::DelimitedFormat::csv : core::DelimitedFormat::tsv;
}

}  // namespace

QueryOutputResult writeQueryOutput(const CommandLine& line, core::ResultGrid& grid,
                                   const exports::ExportEnvironment& environment,
                                   const SignalWatch& signals, int resultFd) {
    if (grid.columns().empty()) return {};
    db::DbDataSet& query = grid.query();
    if (line.exportDelimited) {
        // Written under a temporary name; a stop or a failure leaves the
        // previous file as it was.
        exports::AtomicFile file(*line.exportFile);
        std::string buffer;
        QueryOutputResult result =
            streamDelimited(line, *line.exportDelimited, query, signals, buffer, [&] {
                if (buffer.size() >= kFileChunk) {
                    file.write(buffer);
                    buffer.clear();
                }
                return true;
            });
        if (result.stopped) return result;
        file.write(buffer);
        file.finish();
        if (signals.signal()) {
            result.stopped = true;
            return result;
        }
        file.commit();
        result.fileReplaced = true;
        return result;
    }
    if (line.exportFormat) {
        // The export fetches the rows itself: a workbook writer that writes
        // rows in order gets them batch by batch, the others get them all,
        // or one past the most their file holds. A signal stops it between
        // batches.
        QueryOutputResult result;
        grid.allowStreaming([&signals] {
            if (signals.signal()) throw core::CommandCancelled();
        });
        core::exportGridToFile(environment, *line.exportFormat, *line.exportFile, &grid);
        result.rows = static_cast<std::size_t>(grid.rowCount());
        result.fileReplaced = true;
        return result;
    }
    if (line.format == OutputFormat::Table) return writeTable(grid, signals, resultFd);
    OutputSink sink(resultFd);
    QueryOutputResult result = streamDelimited(line, delimitedFormat(line.format), query, signals,
                                               sink.buffer(), [&] { return sink.written(); });
    if (!result.readerGone && !result.stopped) result.readerGone = !sink.flush();
    return result;
}

}  // namespace sqlc::cli

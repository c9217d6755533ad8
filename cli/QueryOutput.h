// Where query sends a select's rows: standard output as a padded table, CSV
// or TSV, or a file through --export. CSV and TSV are written row by row as
// they are fetched; the table keeps the rows in the dataset's compact form
// until every column's width is known. Between rows a caught signal stops
// the work.
#pragma once

#include <cstddef>

#include "cli/CommandLine.h"
#include "cli/SignalWatch.h"
#include "core/ResultGrid.h"
#include "export/ExportEnvironment.h"

namespace sqlc::cli {

struct QueryOutputResult {
    std::size_t rows = 0;     // rows written
    bool stopped = false;     // a signal stopped the work
    bool readerGone = false;  // standard output's reader closed the pipe
    // The export file replaced its target: the export has happened, also
    // when a signal came after that.
    bool fileReplaced = false;
};

// Writes the rows of the grid's open select; a statement without a result
// writes nothing. resultFd is standard output. Failures of files and of the
// database pass on.
// The workbook, HTML, XML and text exports take the program's environment;
// every export raises core::CommandCancelled when a signal came before its
// file would replace the target.
QueryOutputResult writeQueryOutput(const CommandLine& line, core::ResultGrid& grid,
                                   const exports::ExportEnvironment& environment,
                                   const SignalWatch& signals, int resultFd);

}  // namespace sqlc::cli

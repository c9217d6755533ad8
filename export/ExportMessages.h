// The message texts of the export framework, the table view export and the
// text-based writers, kept together. "%d" marks where an index is formatted in.
#pragma once

#include <string>
#include <string_view>

namespace sqlc::exports::messages {

inline constexpr std::string_view kUnsupportedExportType = "Unsupported export type: ";

inline constexpr std::string_view kNoActiveLevel = "Active grid level does not exist";
inline constexpr std::string_view kNoGridView = "Grid view does not exist";
inline constexpr std::string_view kCantCreateOutput = "Can't create the export output file";
// The workbook's stream could not be written to its file.
inline constexpr std::string_view kWorkbookWriteError = "Error write XLS file";

inline constexpr std::string_view kColumnOutOfBounds = "The column index %d out of bounds";
inline constexpr std::string_view kRowOutOfBounds = "The row index %d out of bounds";
inline constexpr std::string_view kInvalidStyleIndex = "Invalid style index %d";
inline constexpr std::string_view kInvalidTableSize = "Invalid column or row count";
inline constexpr std::string_view kIllegalColumnWidth = "Illegal width of the column";

// The message with its "%d" replaced by the number in decimal.
std::string withIndex(std::string_view message, long long index);

// Refusals of the workbook writer, in Turkish: a table with
// more rows or columns than a worksheet has, and a workbook whose stream
// would pass the largest size the file format can hold.
std::string tableTooLargeForWorkbook(long long rows, long long columns, long long maxRows,
                                     long long maxColumns);
std::string workbookTooLarge(unsigned long long bytes, unsigned long long maxBytes);
// A result with more data rows than the file holds below its header:
// fileKind names the file ("Excel 97-2003 (*.xls)"), advice (may be empty)
// says what to do instead; both UTF-8.
std::string tooManyRows(long long maxDataRows, std::string_view fileKind, std::string_view advice);

}  // namespace sqlc::exports::messages

// The provider contract: a table of styled cells, addressed column first and
// then row (both from 0), filled by a producer and written to a file by save().
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/Value.h"
#include "export/ExportCellStyle.h"

namespace sqlc::exports {

// Delimiter strings of a provider that has them (the text writer). A producer
// asks the provider for it (ExportProvider::delimiters()) and calls
// addDelimiter once per string: separator, begin string, end string.
class ExportDelimiters {
  public:
    virtual ~ExportDelimiters() = default;
    virtual void addDelimiter(const std::string& text) = 0;
};

// The operations of the contract. A row span is a number of rows, a
// column span a number of columns. Texts are UTF-8.
class ExportProvider {
  public:
    virtual ~ExportProvider() = default;

    // Write the whole table to the provider's file.
    virtual void save() = 0;
    // The style the cell has now, or none.
    virtual std::optional<ExportCellStyle> cellStyle(int col, int row) = 0;
    // Adds the style to the cache (or finds an equal one) and returns its
    // index; the caller's record gets its hash.
    virtual int addStyle(ExportCellStyle& style) = 0;
    // Store a value.
    virtual void putFloat(int col, int row, double value) = 0;
    virtual void putInteger(int col, int row, int32_t value) = 0;
    virtual void putText(int col, int row, const std::string& text) = 0;
    virtual void putWideText(int col, int row, const std::u16string& text) = 0;
    // Give the cell the style with that index (negative: the base style).
    virtual void applyStyleIndex(int col, int row, int styleIndex) = 0;
    // addStyle followed by applyStyleIndex.
    virtual void applyStyle(int col, int row, ExportCellStyle& style) = 0;
    // applyStyleIndex on the cell, then mergeCells over the spans.
    virtual void applyStyleToArea(int col, int row, int rowSpan, int colSpan, int styleIndex) = 0;
    // The cell becomes the top-left cell of a merged block.
    virtual void mergeCells(int col, int row, int rowSpan, int colSpan) = 0;
    // Store a typed value; each writer decides how it represents it.
    virtual void putValue(int col, int row, const common::Value& value) = 0;
    // Column width in pixels.
    virtual void setColWidth(int col, int width) = 0;
    // The style of every cell that never gets one of its own.
    virtual void setBaseStyle(const ExportCellStyle& style) = 0;
    // Create the empty table.
    virtual void setTableSize(int colCount, int rowCount, bool gridLines) = 0;

    // The provider's delimiter interface, or null when it has none (only the
    // text writer has one).
    virtual ExportDelimiters* delimiters() { return nullptr; }

    // The most table rows (header row included) the file format holds; none
    // when it has no such limit.
    virtual std::optional<int> maxRows() const { return std::nullopt; }
    // The refusal of a table with more than maxDataRows data rows below its
    // header (code page 1254).
    virtual std::string tooManyRowsMessage(int /*maxDataRows*/) const { return {}; }
    // True when the provider writes each row out as the next one begins and
    // keeps none of them: the rows may then come from a source that reads
    // them as the export goes. Such a provider takes a table sized at
    // maxRows() and writes only the rows that were given cells; a row it has
    // written keeps its style.
    virtual bool writesRowsInOrder() const { return false; }
};

}  // namespace sqlc::exports

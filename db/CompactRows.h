// The fetched rows of a select in a compact form: each row is one run of
// bytes in large shared blocks, a null bitmap followed by its values in the
// width of their column's type (a SMALLINT in two bytes, a DATE in four) and
// the texts with their lengths. No value gets a heap allocation of its own;
// values come back as the Values the statement fetched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Value.h"
#include "db/FieldInfo.h"

namespace sqlc::db {

class CompactRows {
  public:
    // Sets the columns (drops every row). The values appended later must be
    // of the kinds DbStatement fetches for these fields, or null.
    void reset(const std::vector<FieldInfo>& fields);
    // Drops every row; the columns stay.
    void clear();

    // Appends one row, one value per column; a value of another kind than its
    // column holds raises DatabaseError.
    void append(const std::vector<common::Value>& row);

    std::size_t size() const { return rows_.size(); }
    std::size_t columnCount() const { return columns_.size(); }
    common::Value value(std::size_t row, std::size_t column) const;
    bool isNull(std::size_t row, std::size_t column) const;
    // Every value of the row, into `out` (resized to the column count).
    void readRow(std::size_t row, std::vector<common::Value>& out) const;

    // Bytes held by the rows: the blocks in use and the row index.
    std::size_t bytesUsed() const;

    // How a column's values are stored.
    enum class Slot : uint8_t {
        Int16,
        Int32,
        Int64,
        Decimal,
        Float,
        Double,
        Day,       // a date without time: whole days
        DateTime,  // a time or time stamp: days with the fraction
        Bool,
        Text,
        Bytes,
    };

  private:
    struct Column {
        Slot slot = Slot::Text;
        int scale = 0;          // Decimal
        uint32_t offset = 0;    // fixed slots: from the start of the row
        bool variable = false;  // Text, Bytes: a length and the bytes after the fixed part
    };

    const unsigned char* rowStart(std::size_t row) const { return rows_[row]; }
    // The start of a variable column's length in the row.
    const unsigned char* variablePart(const unsigned char* row, std::size_t column) const;
    void encodeFixed(const Column& c, const common::Value& v, unsigned char* at) const;
    unsigned char* reserve(std::size_t bytes);

    std::vector<Column> columns_;
    std::size_t bitmapBytes_ = 0;
    std::size_t fixedEnd_ = 0;  // bitmap and fixed slots
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t blockBytes_ = 0;  // bytes of all blocks
    unsigned char* free_ = nullptr;
    std::size_t freeBytes_ = 0;
    std::vector<const unsigned char*> rows_;
    std::string scratch_;  // the row being encoded
};

}  // namespace sqlc::db

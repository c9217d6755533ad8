// One cell of the text-based writers' cell matrix.
#pragma once

#include <cstdint>

#include "export/writers/CellDataArena.h"

namespace sqlc::writers {

// Kinds of a cell's value.
enum CellDataKind : uint8_t {
    kDataNone = 0,
    kDataText = 1,      // UTF-8 text, the bytes without terminator
    kDataWideText = 2,  // UTF-16 code units, two bytes each, little-endian
    kDataFloat = 3,     // the 8 bytes of an IEEE double
    kDataInteger = 4,   // the 4 bytes of a 32-bit signed integer
};

// A cell's nested table, when it has one, is kept beside the matrix (see
// CellTableWriter::nestedCache), so that the many plain cells stay small.
struct CacheItem {
    CellDataArena::Ref data;  // the value's bytes in the table's arena; size 0: none
    int32_t styleIndex = -1;  // index into the style cache; negative: base style
    int32_t colSpan = 1;
    int32_t rowSpan = 1;
    uint8_t dataKind = kDataNone;
    bool covered = false;   // inside a merged area, not its top-left cell
    bool merged = false;    // top-left cell of an area set by mergeCells or applyStyleToArea
    bool hasCache = false;  // a nested table is placed in this cell

    int32_t dataSize() const { return static_cast<int32_t>(data.size); }
    bool hasData() const { return data.size > 0; }
};

}  // namespace sqlc::writers

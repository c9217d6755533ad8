// The order of two cell values of one result column for sorting the grid:
// numbers by their value (exact for fixed point), dates and times by the
// moment, Booleans false before true, bytes byte by byte; NULL comes before
// everything. Texts are ordered by the caller's collation (isText tells
// which values those are); here they compare by their UTF-8 bytes.
#pragma once

#include "common/Value.h"

namespace sqlc::core {

// Whether the value is a text the caller orders by a collation.
bool isText(const common::Value& value);

// <0, 0 or >0 as a sorts before, with or after b.
int compareValues(const common::Value& a, const common::Value& b);

}  // namespace sqlc::core

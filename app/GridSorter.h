// Sorting the result grid's fetched rows by one column, on the worker thread:
// texts by the Turkish alphabet (ç after c, ı before i, case after letter),
// everything else by value (core/ValueOrder.h); NULL first when ascending,
// last when descending, equal values in the order they came.
#pragma once

#include <vector>

#include "core/ResultGrid.h"
#include "core/RunControl.h"

namespace sqlc::app {

// The new row order (fetched row numbers) for ResultGrid::setRowOrder. Only
// reads the grid's rows, so the window may go on showing them meanwhile; a
// cancel is noticed now and then (CommandCancelled).
std::vector<int> sortedRowOrder(const core::ResultGrid& grid, int column, bool descending,
                                const core::RunControl& control);

}  // namespace sqlc::app

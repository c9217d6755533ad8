// Column boundaries and item placement of the export map.
#include "export/ExportMap.h"

#include <algorithm>
#include <climits>

namespace sqlc::exports {

// Keeps column boundaries as a list of widths, so a boundary's position is the running sum up to
// it. Boundaries are added first; items are then placed by turning their pixel edges into boundary
// numbers, and a later split would leave the cell numbers already stored in items out of date.
int ExportMap::toPosition(int64_t p) {
    return static_cast<int>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

void ExportMap::addBoundary(int p) {
    if (p < 0) p = 0;
    if (widths_.empty()) {
        widths_.push_back(p);
        return;
    }
    int left = 0;
    for (size_t i = 0; i < widths_.size(); ++i) {
        const int right = left + widths_[i];
        if (right == p) return;
        if (right > p) {
            // With widths {100}, p = 40 turns the entry into 60 and inserts 40 before it, giving
            // {40, 60}; the total stays 100, so later boundaries don't move.
            widths_[i] = right - p;
            widths_.insert(widths_.begin() + static_cast<std::ptrdiff_t>(i), p - left);
            return;
        }
        left = right;
    }
    widths_.push_back(p - left);
}

int ExportMap::columnAt(int p) const {
    if (p <= 0) return 0;
    int sum = 0;
    for (size_t k = 0; k < widths_.size(); ++k) {
        sum += widths_[k];
        if (sum >= p) return static_cast<int>(k + 1);
    }
    return columnCount() - 1;
}

ExportMap::CellRange ExportMap::toCells(int x, int width) const {
    const int first = columnAt(x);
    // The span is the difference of two boundary numbers: with widths {40, 60}, x = 40 and width =
    // 60 give boundaries 1 and 2, so cell column 1 with span 1.
    return CellRange{first, columnAt(toPosition(int64_t{x} + width)) - first};
}

const ExportMapItem& ExportMap::addItem(int line, int x, int width, int columnIndex,
                                        std::string text) {
    if (line >= static_cast<int>(lines_.size())) lines_.resize(static_cast<size_t>(line) + 1);
    const CellRange cells = toCells(x, width);
    ExportMapLine& target = lines_[static_cast<size_t>(line)];
    target.push_back(ExportMapItem{columnIndex, cells.cellColumn, std::move(text), cells.cellSpan});
    return target.back();
}

}  // namespace sqlc::exports

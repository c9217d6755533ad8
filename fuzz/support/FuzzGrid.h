// A grid view decoded from a fuzzer's input: up to 300 columns, shown or
// hidden and in any on-screen order, any widths, looks and editor kinds, and
// cells whose display texts run from 0 to 40,000 bytes (control bytes, bytes
// that no code page defines) and whose values include NaN, infinities and the
// extremes of every integer type. Also the export options that go with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Value.h"
#include "export/ExportEnvironment.h"
#include "export/StoredGridLayout.h"
#include "fuzz/support/FuzzInput.h"

namespace sqlc::fuzz {

using FuzzColumn = exports::StoredColumn;

class FuzzGrid : public exports::StoredGridLayout {
  public:
    static constexpr int kMaxColumns = 300;
    static constexpr size_t kMaxTextBytes = 40000;

    explicit FuzzGrid(FuzzInput& in);

    int rowCount() const override { return static_cast<int>(texts_.size()); }
    std::string displayText(int row, int c) const override { return texts_.at(row).at(c); }
    common::Value value(int row, int c) const override { return values_.at(row).at(c); }

    // Options of the export: native values for the workbook, and the text
    // writer's separator, begin and end strings.
    bool nativeFormat = false;
    std::string separator, beginString, endString;

  private:
    std::vector<std::vector<std::string>> texts_;
    std::vector<std::vector<common::Value>> values_;
};

// A text for a cell or caption: short raw input, a long repeated pattern of
// up to maxBytes, or one of a list of awkward texts.
std::string fuzzText(FuzzInput& in, size_t maxBytes);
// A value of any kind the grid can hold, with the edge values of each.
common::Value fuzzValue(FuzzInput& in);

// The file extension of an export kind (1 Excel, 2 HTML, 3 XML, 4 text).
std::string exportExtension(int kind);
// Exports the grid through the entry point of that kind to `fileName`
// (whose extension the entry point sets) with the environment's writers.
void exportGrid(const exports::ExportEnvironment& environment, int kind,
                const std::string& fileName, FuzzGrid& grid);

}  // namespace sqlc::fuzz

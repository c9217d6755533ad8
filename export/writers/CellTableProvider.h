// The cell matrix behind the text, HTML and XML writers: every provider
// operation on a table held in memory until save().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/ExportEnvironment.h"
#include "export/ExportProviderBase.h"
#include "export/StyleCache.h"
#include "export/writers/CacheItem.h"
#include "export/writers/LargeBlockAllocator.h"

namespace sqlc::writers {

class CellTableProvider : public exports::ExportProviderBase {
  public:
    // The environment must outlive the provider.
    CellTableProvider(const std::string& fileName, const exports::ExportEnvironment& environment);
    ~CellTableProvider() override;
    CellTableProvider(const CellTableProvider&) = delete;
    CellTableProvider& operator=(const CellTableProvider&) = delete;

    std::optional<exports::ExportCellStyle> cellStyle(int col, int row) override;
    int addStyle(exports::ExportCellStyle& style) override;
    void putFloat(int col, int row, double value) override;
    void putInteger(int col, int row, int32_t value) override;
    void putText(int col, int row, const std::string& text) override;
    void putWideText(int col, int row, const std::u16string& text) override;
    void applyStyleIndex(int col, int row, int styleIndex) override;
    void applyStyle(int col, int row, exports::ExportCellStyle& style) override;
    void applyStyleToArea(int col, int row, int rowSpan, int colSpan, int styleIndex) override;
    void mergeCells(int col, int row, int rowSpan, int colSpan) override;
    void putValue(int col, int row, const common::Value& value) override;
    void setColWidth(int col, int width) override;
    void setBaseStyle(const exports::ExportCellStyle& style) override;
    void setTableSize(int colCount, int rowCount, bool gridLines) override;

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    const CacheItem& item(int col, int row) const;
    // The bytes of a cell's value.
    std::string_view dataOf(const CacheItem& item) const { return data_.view(item.data); }
    int colWidth(int col) const { return colWidths_[static_cast<size_t>(col)]; }
    const exports::ExportCellStyle& baseStyle() const { return baseStyle_; }
    exports::StyleCache& styles() const { return *styles_; }
    // The style a cell shows: the base style for a negative index.
    const exports::ExportCellStyle& styleOf(const CacheItem& item) const;

    // The cell's text for writers that render cells as text: UTF-8 text as it
    // is, UTF-16 text as UTF-8, numbers in their text forms;
    // empty for every other cell.
    std::string cellText(const CacheItem& item) const;


  protected:
    CacheItem& itemAt(int col, int row);
    // The cell without a bounds check, for loops that stay inside the table.
    const CacheItem& cellAt(int col, int row) const {
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) +
                      static_cast<size_t>(col)];
    }
    // Throws ExportDataError for a cell outside the table.
    void checkCell(int col, int row) const {
        if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) throwOutOfBounds(col, row);
    }
    void putData(int col, int row, CellDataKind kind, std::string_view bytes);

  private:
    [[noreturn]] void throwOutOfBounds(int col, int row) const;

    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<CacheItem, LargeBlockAllocator<CacheItem>>
        cells_;  // row by row, as tables are filled and written
    CellDataArena data_;
    std::vector<int> colWidths_;
    exports::ExportCellStyle baseStyle_;
    std::shared_ptr<exports::StyleCache> styles_;
};

}  // namespace sqlc::writers

// A provider that records every call it gets as a line of text, keeps cell
// styles so that cellStyle answers like a writer, and can be registered under
// any kind.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/ExportEnvironment.h"
#include "export/ExportProviderBase.h"
#include "export/ExportRegistry.h"
#include "export/StyleCache.h"

namespace sqlc::exporttest {

// What the providers leave behind. Exports create and destroy their provider internally, so tests
// read the results here and assign an empty Recording to start over.
struct Recording {
    std::vector<std::string> calls;
    std::vector<std::string> fileNames;                 // of every provider created
    std::vector<std::pair<int, common::Value>> values;  // (column, value) of putValue
    // The key is (column, row) with the header as row 0, the reverse of the (row, column) key of
    // FakeGridView::contentLookAt.
    std::map<std::pair<int, int>, exports::ExportCellStyle> finalStyles;  // (col,row) at save
    std::vector<exports::ExportCellStyle> styles;                         // cache at save
    bool failOnSave = false;
};

// A static local of an inline function is one object for the whole program, so every test file
// that includes this header shares it.
inline Recording& recording() {
    static Recording r;
    return r;
}

class RecordingProvider : public exports::ExportProviderBase {
  public:
    // The cache is taken from the environment's directory by file name, as shared ownership. It is
    // released with the provider, which lets tests count live caches to see whether a provider is
    // gone.
    RecordingProvider(const std::string& fileName, const exports::ExportEnvironment& environment)
        : ExportProviderBase(fileName, environment),
          cache_(environment.styleCaches().forFile(diskFileName(), environment.defaultStyle())) {
        recording().fileNames.push_back(diskFileName());
    }
    ~RecordingProvider() override = default;

    // Copies the cache and the style of each styled cell out, since both are gone once the
    // provider is destroyed. The requested failure is thrown last, so the recording is complete
    // even for a failed save. Styles are appended, so a second save without a reset would add to
    // the first.
    void save() override {
        log("save");
        for (int i = 0; i < cache_->count(); ++i) recording().styles.push_back(cache_->item(i));
        // A negative index stands for the base style, which is not looked up in the cache.
        for (const auto& [cell, index] : styleOfCell_)
            recording().finalStyles[cell] = index < 0 ? base_ : cache_->item(index);
        if (recording().failOnSave) throw std::runtime_error("save failed");
    }
    // Answers from the indices applied so far; a cell that was never styled gives no value. The
    // query is logged too, so tests can see which cells the final border passes visit.
    std::optional<exports::ExportCellStyle> cellStyle(int col, int row) override {
        log("cellStyle(" + n(col) + "," + n(row) + ")");
        auto it = styleOfCell_.find({col, row});
        if (it == styleOfCell_.end()) return std::nullopt;
        return it->second < 0 ? base_ : cache_->item(it->second);
    }
    // The parameter is not const because the cache writes the hash into the caller's style.
    // Logging the returned index shows whether a style was new or already known.
    int addStyle(exports::ExportCellStyle& style) override {
        const int index = cache_->add(style);
        log("addStyle->" + n(index));
        return index;
    }
    void putFloat(int, int, double) override { log("putFloat"); }
    void putInteger(int, int, int32_t) override { log("putInteger"); }
    void putText(int col, int row, const std::string& text) override {
        log("putText(" + n(col) + "," + n(row) + "," + text + ")");
    }
    void putWideText(int, int, const std::u16string&) override { log("putWideText"); }
    void applyStyleIndex(int col, int row, int index) override {
        log("applyStyleIndex(" + n(col) + "," + n(row) + "," + n(index) + ")");
        styleOfCell_[{col, row}] = index;
    }
    void applyStyle(int, int, exports::ExportCellStyle&) override { log("applyStyle"); }
    // Only the top left cell of the area remembers the index, so cellStyle has no value for the
    // other cells of a larger area.
    void applyStyleToArea(int col, int row, int rowSpan, int colSpan, int index) override {
        log("applyStyleToArea(" + n(col) + "," + n(row) + "," + n(rowSpan) + "," + n(colSpan) +
            "," + n(index) + ")");
        styleOfCell_[{col, row}] = index;
    }
    void mergeCells(int, int, int, int) override { log("mergeCells"); }
    // The log line names only the cell. The value itself goes to Recording::values, where tests
    // can compare its type as well as its content.
    void putValue(int col, int row, const common::Value& value) override {
        log("putValue(" + n(col) + "," + n(row) + ")");
        recording().values.emplace_back(col, value);
    }
    void setColWidth(int col, int width) override {
        log("setColWidth(" + n(col) + "," + n(width) + ")");
    }
    void setBaseStyle(const exports::ExportCellStyle& style) override {
        log("setBaseStyle");
        base_ = style;
    }
    void setTableSize(int cols, int rows, bool lines) override {
        log("setTableSize(" + n(cols) + "," + n(rows) + "," + (lines ? "1" : "0") + ")");
    }

  protected:
    static void log(const std::string& call) { recording().calls.push_back(call); }
    static std::string n(int v) { return std::to_string(v); }

  private:
    std::shared_ptr<exports::StyleCache> cache_;
    exports::ExportCellStyle base_;
    // Style index by (column, row). A later call for the same cell replaces the earlier one, so
    // save sees the final state.
    std::map<std::pair<int, int>, int> styleOfCell_;
};

// The same with the delimiter interface of the text writer.
class RecordingDelimitedProvider : public RecordingProvider, public exports::ExportDelimiters {
  public:
    using RecordingProvider::RecordingProvider;
    void addDelimiter(const std::string& text) override { log("addDelimiter(" + text + ")"); }
    // Exporters find the delimiter interface through this call; returning the object itself puts
    // the delimiters in the same call log as the cells.
    exports::ExportDelimiters* delimiters() override { return this; }
};

}  // namespace sqlc::exporttest

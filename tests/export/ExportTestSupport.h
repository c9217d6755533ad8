// Test helpers of the export tests: a grid view source made of plain data and
// UTF-8 to code page 1254 for expectations; the temporary folder and file
// reading of tests/support.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/CodePage.h"
#include "export/GridViewSource.h"
#include "support/Files.h"

namespace sqlc::exporttest {

using exports::GridAlignment;
using exports::GridCellLook;
using exports::GridEditorKind;
using exports::GridHeaderCell;
using exports::GridLines;

inline std::string cp(std::string_view utf8) { return std::string(utf8); }
// The bytes of a text in code page 1254, as the text and HTML files hold it.
inline std::string win1254(std::string_view utf8) {
    return common::Charset::legacy().fromUtf8(utf8);
}

struct FakeColumn {
    std::string caption;
    GridAlignment headerAlignment = GridAlignment::Center;
    GridAlignment editorAlignment = GridAlignment::Left;
    GridEditorKind editorKind = GridEditorKind::Text;
    GridCellLook headerLook;
};

// A grid view over vectors: columns in list order, visible headers in visual
// order, texts and values per [row][column].
class FakeGridView : public exports::GridViewSource {
  public:
    std::vector<FakeColumn> columns;
    std::vector<GridHeaderCell> headers;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<common::Value>> values;
    GridCellLook contentLookAll;
    std::map<std::pair<int, int>, GridCellLook> contentLookAt;  // (row, column)
    bool header = true;
    GridLines lines = GridLines::Both;
    bool level = true;
    bool view = true;
    bool bound = false;
    bool mode = false;
    std::vector<bool> modeChanges;
    std::function<void(int row)> onDisplayText;

    // Columns shown in list order with the given captions and widths, and
    // the given rows of texts.
    static FakeGridView simple(const std::vector<std::pair<std::string, int>>& cols,
                               const std::vector<std::vector<std::string>>& rows) {
        FakeGridView g;
        for (size_t i = 0; i < cols.size(); ++i) {
            FakeColumn column;
            column.caption = cols[i].first;
            g.columns.push_back(column);
            g.headers.push_back(GridHeaderCell{static_cast<int>(i), cols[i].second});
        }
        g.texts = rows;
        return g;
    }

    std::vector<GridHeaderCell> headerCells() const override { return headers; }
    std::string caption(int c) const override { return columns.at(c).caption; }
    GridAlignment headerAlignment(int c) const override { return columns.at(c).headerAlignment; }
    GridAlignment editorAlignment(int c) const override { return columns.at(c).editorAlignment; }
    GridEditorKind editorKind(int c) const override { return columns.at(c).editorKind; }
    GridCellLook headerLook(int c) const override { return columns.at(c).headerLook; }
    bool headerShown() const override { return header; }
    GridLines gridLines() const override { return lines; }
    int rowCount() const override { return static_cast<int>(texts.size()); }
    std::string displayText(int row, int column) const override {
        if (onDisplayText) onDisplayText(row);
        return texts.at(row).at(column);
    }
    common::Value value(int row, int column) const override {
        if (values.empty()) return common::Value(texts.at(row).at(column));
        return values.at(row).at(column);
    }
    GridCellLook contentLook(int row, int column) const override {
        auto it = contentLookAt.find({row, column});
        return it == contentLookAt.end() ? contentLookAll : it->second;
    }
    bool hasActiveLevel() const override { return level; }
    bool hasView() const override { return view; }
    bool isDataSetBound() const override { return bound; }
    bool gridMode() const override { return mode; }
    void setGridMode(bool on) override {
        mode = on;
        modeChanges.push_back(on);
    }
};

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

}  // namespace sqlc::exporttest

// Test helpers of the export tests: a grid view source made of plain data, a
// temporary folder, file reading and UTF-8 to code page 1254 for expectations.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/CodePage.h"
#include "export/GridViewSource.h"

namespace sqlc::exporttest {

using exports::GridAlignment;
using exports::GridCellLook;
using exports::GridEditorKind;
using exports::GridHeaderCell;
using exports::GridLines;

inline std::string cp(std::string_view utf8) { return common::utf8ToCp1254(utf8); }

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

// A fresh folder below the temporary folder, removed with its contents.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sqlc-export-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

}  // namespace sqlc::exporttest

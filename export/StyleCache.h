// Per-file style cache: hands out a small, stable index for every distinct
// cell style. A process-wide directory maps file names (compared without
// regard to letter case) to the live caches.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "export/ExportCellStyle.h"

namespace sqlc::exports {

class StyleCache {
  public:
    // The live cache of that file name with one more reference and the default
    // style added to it, or a new empty cache with one reference.
    static StyleCache* forFile(const std::string& fileName);
    // Counts one reference down; at zero the cache leaves the directory and is destroyed.
    void release();
    // Destroys the cache; refused with ExportDataError while references exist.
    void destroy();

    // Sets style.hash, then returns the index of an equal entry or appends a copy.
    int add(ExportCellStyle& style);
    // Entry by index; ExportDataError "Invalid style index %d" outside 0..count-1.
    const ExportCellStyle& item(int index) const;
    int count() const { return static_cast<int>(entries_.size()); }

    int refCount() const { return refCount_; }
    const std::string& fileName() const { return fileName_; }
    // Number of live caches in the directory.
    static int liveCount();

  private:
    struct Entry {
        ExportCellStyle style;
        StyleBlock block;
    };
    explicit StyleCache(std::string fileName);
    int addSearching(ExportCellStyle& style);
    ~StyleCache() = default;

    int refCount_ = 1;
    // The entries add() returned most recently, latest first: a table row
    // repeats a few styles cell after cell, and these are found without hashing.
    std::array<int, 4> recent_{-1, -1, -1, -1};
    std::string fileName_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace sqlc::exports

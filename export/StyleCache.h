// Per-file style cache: hands out a small, stable index for every distinct
// cell style. A directory, held by the export environment, maps file names
// (compared without regard to letter case) to the live caches; a cache lives
// as long as a writer holds it and leaves the directory with its last holder.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "export/ExportCellStyle.h"

namespace sqlc::exports {

class StyleCache {
  public:
    // Sets style.hash, then returns the index of an equal entry or appends a copy.
    int add(ExportCellStyle& style);
    // Entry by index; ExportDataError "Invalid style index %d" outside 0..count-1.
    const ExportCellStyle& item(int index) const;
    int count() const { return static_cast<int>(entries_.size()); }

    const std::string& fileName() const { return fileName_; }

  private:
    friend class StyleCacheDirectory;
    struct Entry {
        ExportCellStyle style;
        StyleBlock block;
    };
    explicit StyleCache(std::string fileName);
    int addSearching(ExportCellStyle& style);

    // The entries add() returned most recently, latest first: a table row
    // repeats a few styles cell after cell, and these are found without hashing.
    std::array<int, 4> recent_{-1, -1, -1, -1};
    std::string fileName_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

// The live caches by file name. Writers of the same file share one cache.
class StyleCacheDirectory {
  public:
    // The live cache of that file name with the default style added to it,
    // or a new empty cache.
    std::shared_ptr<StyleCache> forFile(const std::string& fileName,
                                        const ExportCellStyle& defaultStyle);
    // Number of live caches.
    int liveCount() const { return static_cast<int>(caches_->size()); }

  private:
    using Caches = std::map<std::u16string, std::weak_ptr<StyleCache>>;
    // Shared with the caches' deleters, which take their entry out.
    std::shared_ptr<Caches> caches_ = std::make_shared<Caches>();
};

}  // namespace sqlc::exports

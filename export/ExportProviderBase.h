// Base of every provider: holds the output file name as UTF-16.
#pragma once

#include <string>

#include "export/ExportProvider.h"

namespace sqlc::exports {

class ExportProviderBase : public ExportProvider {
  public:
    // fileName: UTF-8 (or code page 1254 when not valid UTF-8), see ExportFileName.h.
    // Folder separators stay "/", the separator of this platform.
    explicit ExportProviderBase(const std::string& fileName);

    // Class-level kind and description; every provider class hides these.
    static int kind() { return -1; }
    static std::string description() { return {}; }

    const std::u16string& fileName() const { return fileName_; }
    // The file name in UTF-8, as opened on disk and as the style cache key.
    std::string diskFileName() const;

  private:
    std::u16string fileName_;
};

}  // namespace sqlc::exports

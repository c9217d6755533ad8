// Base of every provider: holds the output file name as UTF-16 and the
// environment the provider works with.
#pragma once

#include <string>

#include "export/ExportProvider.h"

namespace sqlc::exports {

class ExportEnvironment;

class ExportProviderBase : public ExportProvider {
  public:
    // fileName: UTF-8 (or code page 1254 when not valid UTF-8), see ExportFileName.h.
    // Folder separators stay "/", the separator of this platform. The
    // environment must outlive the provider.
    ExportProviderBase(const std::string& fileName, const ExportEnvironment& environment);

    // Class-level kind and description; every provider class hides these.
    static int kind() { return -1; }
    static std::string description() { return {}; }

    const std::u16string& fileName() const { return fileName_; }
    // The file name in UTF-8, as opened on disk and as the style cache key.
    std::string diskFileName() const;
    const ExportEnvironment& environment() const { return environment_; }

  private:
    std::u16string fileName_;
    const ExportEnvironment& environment_;
};

}  // namespace sqlc::exports

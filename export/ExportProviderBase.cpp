// The base provider: keeps the file name as UTF-16.
#include "export/ExportProviderBase.h"

#include "export/ExportFileName.h"

namespace sqlc::exports {

ExportProviderBase::ExportProviderBase(const std::string& fileName)
    : fileName_(fileNameToUtf16(fileName)) {}

std::string ExportProviderBase::diskFileName() const { return fileNameToDisk(fileName_); }

}  // namespace sqlc::exports

// The base provider: keeps the file name as UTF-16 and the environment.
#include "export/ExportProviderBase.h"

#include "export/ExportFileName.h"

namespace sqlc::exports {

ExportProviderBase::ExportProviderBase(const std::string& fileName,
                                       const ExportEnvironment& environment)
    : fileName_(fileNameToUtf16(fileName)), environment_(environment) {}

std::string ExportProviderBase::diskFileName() const { return fileNameToDisk(fileName_); }

}  // namespace sqlc::exports

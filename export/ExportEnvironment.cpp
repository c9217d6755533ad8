// The export environment: settings fixed when it is built, and providers made
// by kind.
#include "export/ExportEnvironment.h"

namespace sqlc::exports {

ExportEnvironment::ExportEnvironment(const SystemColors& colors, char decimalSeparator,
                                     double screenFactor)
    : defaultStyle_(defaultCellStyle(colors)),
      decimalSeparator_(decimalSeparator),
      screenFactor_(screenFactor >= 1.0 ? screenFactor : 1.0) {}

std::unique_ptr<ExportProvider> ExportEnvironment::createProvider(
    int kind, const std::string& fileName) const {
    return providers_.providerClassOf(kind).create(fileName, *this);
}

}  // namespace sqlc::exports

// Registers the writers of this program with a provider registry, in the
// order HTML, text, XML, Excel, and builds export environments with them.
// Each program builds its environment once, where it is assembled.
#pragma once

#include "export/ExportEnvironment.h"
#include "export/ExportRegistry.h"

namespace sqlc::writers {

void registerStandardProviders(exports::ExportRegistry& registry);

// An environment of these settings with the writers registered.
exports::ExportEnvironment standardExportEnvironment(const exports::SystemColors& colors = {},
                                                     char decimalSeparator = '.',
                                                     double screenFactor = 1.0);

}  // namespace sqlc::writers

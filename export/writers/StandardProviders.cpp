// Registration of the writers of this program in their fixed order, and
// environments that hold them.
#include "export/writers/StandardProviders.h"

#include "export/ExportRegistry.h"
#include "export/writers/CsvExportProvider.h"
#include "export/writers/HtmlExportProvider.h"
#include "export/writers/TextExportProvider.h"
#include "export/writers/XlsExportProvider.h"
#include "export/writers/XlsxExportProvider.h"
#include "export/writers/XmlExportProvider.h"

namespace sqlc::writers {

// Hands the registry one provider class per output format, by pointer, so the class objects have
// to outlive it. The sequence of the calls is the registration order: HTML, text, XML, XLS, XLSX,
// CSV. standardExportEnvironment() runs this on the registry inside a new environment.
void registerStandardProviders(exports::ExportRegistry& registry) {
    registry.registerProvider(&HtmlExportProvider::providerClass());
    registry.registerProvider(&TextExportProvider::providerClass());
    registry.registerProvider(&XmlExportProvider::providerClass());
    registry.registerProvider(&XlsExportProvider::providerClass());
    registry.registerProvider(&XlsxExportProvider::providerClass());
    registry.registerProvider(&CsvExportProvider::providerClass());
}

exports::ExportEnvironment standardExportEnvironment(const exports::SystemColors& colors,
                                                     char decimalSeparator, double screenFactor) {
    exports::ExportEnvironment environment(colors, decimalSeparator, screenFactor);
    // Registration fills the registry owned by this environment, so each call yields an
    // independent set, complete before the caller receives it.
    registerStandardProviders(environment.providers());
    return environment;
}

}  // namespace sqlc::writers

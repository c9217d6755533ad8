// Registration of the writers of this program in their fixed order.
#include "export/writers/StandardProviders.h"

#include "export/ExportRegistry.h"
#include "export/writers/HtmlExportProvider.h"
#include "export/writers/TextExportProvider.h"
#include "export/writers/XlsExportProvider.h"
#include "export/writers/XmlExportProvider.h"

namespace sqlc::writers {

void registerStandardProviders() {
    using exports::ExportRegistry;
    ExportRegistry::registerProvider(&HtmlExportProvider::providerClass());
    ExportRegistry::registerProvider(&TextExportProvider::providerClass());
    ExportRegistry::registerProvider(&XmlExportProvider::providerClass());
    ExportRegistry::registerProvider(&XlsExportProvider::providerClass());
}

}  // namespace sqlc::writers

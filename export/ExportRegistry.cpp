// The provider registry: a list of provider classes in registration order.
#include "export/ExportRegistry.h"

#include <algorithm>

#include "export/ExportDataError.h"
#include "export/ExportMessages.h"

namespace sqlc::exports {
namespace {
std::vector<const ProviderClass*>& registry() {
    static std::vector<const ProviderClass*> classes;
    return classes;
}
}  // namespace

bool ExportRegistry::registerProvider(const ProviderClass* providerClass) {
    if (providerClass == nullptr) return false;
    auto& classes = registry();
    for (const ProviderClass* c : classes) {
        if (c == providerClass || c->kind == providerClass->kind) return false;
    }
    classes.push_back(providerClass);
    return true;
}

const ProviderClass& ExportRegistry::providerClassOf(int kind) {
    for (const ProviderClass* c : registry()) {
        if (c->kind == kind) return *c;
    }
    throw ExportDataError(std::string(messages::kUnsupportedExportType) + std::to_string(kind));
}

std::unique_ptr<ExportProvider> ExportRegistry::createProvider(int kind,
                                                               const std::string& fileName) {
    return providerClassOf(kind).create(fileName);
}

const std::vector<const ProviderClass*>& ExportRegistry::classes() { return registry(); }

void ExportRegistry::clear() { registry().clear(); }

}  // namespace sqlc::exports

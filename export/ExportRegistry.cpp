// The provider registry: a list of provider classes in registration order.
#include "export/ExportRegistry.h"

#include "export/ExportDataError.h"
#include "export/ExportMessages.h"

namespace sqlc::exports {

// Keeps an ordered list of pointers to provider classes and finds them by linear search on kind.
// The registry doesn't own the classes, so each must outlive it. Refusing a duplicate kind at
// registration is what makes the later lookup unambiguous.
bool ExportRegistry::registerProvider(const ProviderClass* providerClass) {
    if (providerClass == nullptr) return false;
    for (const ProviderClass* c : classes_) {
        if (c == providerClass || c->kind == providerClass->kind) return false;
    }
    classes_.push_back(providerClass);
    return true;
}

const ProviderClass& ExportRegistry::providerClassOf(int kind) const {
    for (const ProviderClass* c : classes_) {
        if (c->kind == kind) return *c;
    }
    throw ExportDataError(std::string(messages::kUnsupportedExportType) + std::to_string(kind));
}

}  // namespace sqlc::exports
